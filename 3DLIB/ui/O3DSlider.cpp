/*
 * Drives the thumb by posing the animated group that its shown model hangs in. Refresh measures
 * the path by handing MeasurePath a callback that poses the group at time t; SetValue poses the
 * group at the value and then refreshes.
 */
#include "ui/O3DSlider.h"

#include "scene/OGroupModel.h"
#include "scene/OModel.h"

namespace {
// A button that cannot show the focus does not take it.
void LockFocusWithoutActiveLook(O3DButton* button)
{
    OPtr<OModel> normal, active, pressed, anchor;
    button->GetStateModels(normal, active, pressed, anchor);
    // Without an active model, or with the normal one doubling as it, the focus bit is locked and
    // SetState leaves it alone.
    button->LockState(CTRL_FOCUS, !active || active.Get() == normal.Get());
}
}

O3DSlider::O3DSlider(OGroupModel* scene, const char* trackNormal, const char* trackActive, const char* trackPressed,
    const char* thumbNormal, const char* thumbActive, const char* thumbPressed)
{
    if (scene != nullptr) {
        auto* track = new O3DButton(scene, trackNormal, trackActive, trackPressed, nullptr);
        auto* thumb = new O3DButton(scene, thumbNormal, thumbActive, thumbPressed, nullptr);
        SetButtons(track, thumb);
        LockFocusWithoutActiveLook(track);
        LockFocusWithoutActiveLook(thumb);
    }
    Refresh();
    SetValue(0.0f);
}

OModel* O3DSlider::ThumbGroup() const
{
    O3DButton* thumb = GetThumb();
    OModel* shown = thumb != nullptr ? thumb->GetShownModel() : nullptr;
    return shown != nullptr ? dynamic_cast<OGroupModel*>(shown->parent) : nullptr;
}

void O3DSlider::Refresh()
{
    OGroupControl::Refresh();
    // Each refresh tries again until the path is long enough; later ones leave the pose alone.
    if (GetThumb() != nullptr && GetSquaredLength() < MIN_SQUARED_LENGTH) {
        if (OModel* group = ThumbGroup()) {
            const float timeScale = group->GetMaxTimeScale();
            MeasurePath([group, timeScale](float t) { group->PlayRange(t, t, timeScale); });
        }
    }
    // SetValue calls Refresh in turn; the calls end because only a negative value leads back here.
    if (GetValue() < 0.0f) {
        SetValue(0.0f);
    }
}

void O3DSlider::SetValue(float v)
{
    OSlider<O3DButton>::SetValue(v);
    if (GetThumb() != nullptr && GetSquaredLength() < MIN_SQUARED_LENGTH) {
        Refresh();
    }
    if (OModel* group = ThumbGroup()) {
        const float value = GetValue();
        // Equal start and end hold one pose: value 0.25 shows the group at time 0.25.
        group->PlayRange(value, value, group->GetMaxTimeScale());
        Refresh();
    }
}
