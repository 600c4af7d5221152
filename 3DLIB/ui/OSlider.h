#pragma once

#include "core/OVector2.h"
#include "ui/OGroupControl.h"

#include <algorithm>
#include <cmath>

// A group of a track and a thumb button whose value in [0, 1] places the
// thumb along a path from p0 (value 0) to p1 (value 1), both in window
// coordinates. Dragging the captured thumb projects the mouse onto the path;
// Left and Right step the value by 0.1 and never move the focus out.
// The form that shows the thumb measures the path (MeasurePath).
template <class T>
class OSlider : public OGroupControl {
public:
    static constexpr int KEY_LEFT = 37;
    static constexpr int KEY_RIGHT = 39;
    static constexpr float KEY_STEP = 0.1f;
    // Squared path lengths below this count as not measured.
    static constexpr float MIN_SQUARED_LENGTH = 1e-5f;

    void OnChildMouseMove(OControl* child, int x, int y, bool* allow) override
    {
        OGroupControl::OnChildMouseMove(child, x, y, allow);
        if (!*allow || child == nullptr || child != thumb || (child->GetState() & CTRL_CAPTURE) == 0
            || squaredLength <= MIN_SQUARED_LENGTH) {
            return;
        }
        const OVector2 path = p1 - p0;
        const float along = (static_cast<float>(x) - p0.x) * path.x + (static_cast<float>(y) - p0.y) * path.y;
        SetValue(along / squaredLength);
    }
    // The screen sees Left and Right with the flag cleared; setting it back
    // to true keeps the value.
    void OnChildKeyDown(OControl* child, int key, bool* allow) override
    {
        *allow = !IsStepKey(key);
        OGroupControl::OnChildKeyDown(child, key, allow);
        if (key == KEY_LEFT && !*allow) {
            SetValue(GetValue() - KEY_STEP);
        } else if (key == KEY_RIGHT && !*allow) {
            SetValue(GetValue() + KEY_STEP);
        }
    }
    void OnChildKeyUp(OControl* child, int key, bool* allow) override
    {
        *allow = !IsStepKey(key);
        OGroupControl::OnChildKeyUp(child, key, allow);
    }

    // -1 until the first SetValue.
    virtual float GetValue() const { return value; }
    // Clamped to [0, 1]; NaN counts as 0.
    virtual void SetValue(float v) { value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

    T* GetTrack() const { return track; }
    T* GetThumb() const { return thumb; }
    const OVector2& GetStart() const { return p0; }
    const OVector2& GetEnd() const { return p1; }
    float GetSquaredLength() const { return squaredLength; }

protected:
    // Both become children, the track first.
    void SetButtons(T* newTrack, T* newThumb)
    {
        track = newTrack;
        thumb = newThumb;
        AddChild(track);
        AddChild(thumb);
    }
    // pose(t) places the thumb's models at value t; the thumb's rectangle
    // centre there gives the end of the path.
    template <class Pose>
    void MeasurePath(Pose pose)
    {
        if (thumb == nullptr) {
            return;
        }
        thumb->shape = OControl::SHAPE_RECTANGLE;
        pose(0.0f);
        thumb->Refresh();
        p0 = Centre(*thumb);
        pose(1.0f);
        thumb->Refresh();
        p1 = Centre(*thumb);
        const OVector2 path = p1 - p0;
        squaredLength = path.x * path.x + path.y * path.y;
    }
    void ForgetSubtree(const OControl* subtree) override
    {
        OGroupControl::ForgetSubtree(subtree);
        if (thumb != nullptr && IsInSubtree(thumb, subtree)) {
            thumb = nullptr;
        }
        if (track != nullptr && IsInSubtree(track, subtree)) {
            track = nullptr;
        }
    }

private:
    static bool IsStepKey(int key) { return key == KEY_LEFT || key == KEY_RIGHT; }
    static OVector2 Centre(const OControl& c) { return {(c.x0 + c.x1) * 0.5f, (c.y0 + c.y1) * 0.5f}; }

    T* thumb = nullptr;
    T* track = nullptr;
    float value = -1.0f;
    OVector2 p0;
    OVector2 p1;
    float squaredLength = 0.0f;
};
