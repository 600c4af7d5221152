#pragma once

#include "core/OWindowInput.h"

#include <array>
#include <cstddef>

// The root of a control tree: the window hands it every mouse and keyboard
// event and one update per frame. Key codes are virtual-key numbers 0..255;
// the mouse buttons arrive as keys 1 (left) and 2 (right). Positions are in
// viewport pixels with y growing upward from the bottom.
class OInterface : public OWindowInput {
public:
    static constexpr int KEY_COUNT = 256;
    static constexpr int NO_KEY = -1;

    OInterface() = default;
    ~OInterface() override = default;

    OInterface(const OInterface&) = delete;
    OInterface& operator=(const OInterface&) = delete;

    // dt in milliseconds, unlimited.
    void Update(float dt) override;
    void OnMouseMove(int x, int y, bool* handled) override;
    void OnKeyDown(int key, bool* handled) override;
    void OnKeyUp(int key, bool* handled) override;
    // character 0..255
    void OnChar(int character, bool* handled) override;
    void SetViewportSize(int width, int height) override;

    // Convention 0 counts y down from the top; the engine counts it up from
    // the bottom, so y becomes height - y - 1. x is unchanged.
    void FlipY(float* x, float* y, int convention) const override;

    // Lifts every key still down, in ascending order, and leaves no control
    // pressed or hovered: the window calls it when the interface is replaced
    // or the window loses the focus.
    void ReleaseAllKeys() override;

    [[nodiscard]] bool IsKeyDown(int key) const;
    int GetLastReleasedKey() const { return lastReleasedKey; }
    int GetViewportWidth() const { return viewportWidth; }
    int GetViewportHeight() const { return viewportHeight; }

protected:
    // The control tree answers these once it exists; the bare root has none.
    virtual bool HasCaptureControl() const { return false; }
    virtual bool HasMouseOverControl() const { return false; }

    static bool IsValidKey(int key) { return key >= 0 && key < KEY_COUNT; }

    std::array<bool, KEY_COUNT> keys{};
    int lastReleasedKey = NO_KEY;
    int viewportWidth = 0;
    int viewportHeight = 0;
};
