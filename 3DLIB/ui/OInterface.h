#pragma once

#include "core/OWindowInput.h"
#include "ui/OGroupControl.h"

#include <array>

// The root of a control tree: the window hands it every mouse and keyboard
// event, its client size and one update per frame. It keeps the control
// under the mouse, the focused and the captured control (at most one each),
// turns releases into clicks and moves the focus with the keyboard.
//
// Key codes are virtual-key numbers 0..255; the mouse buttons arrive as keys
// 1 (left), 2 (right) and 4 (middle). Positions are viewport pixels with y
// growing upward from the bottom (see FlipY).
class OInterface : public OGroupControl, public OWindowInput {
public:
    static constexpr int KEY_COUNT = 256;
    static constexpr int KEY_LEFT_BUTTON = 1;
    static constexpr int KEY_RIGHT_BUTTON = 2;
    static constexpr int KEY_MIDDLE_BUTTON = 4;
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_TAB = 9;
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_SPACE = 32;
    static constexpr int KEY_LEFT = 37;
    static constexpr int KEY_UP = 38;
    static constexpr int KEY_RIGHT = 39;
    static constexpr int KEY_DOWN = 40;
    // The convention of every control: y counted up from the bottom edge.
    static constexpr int Y_UP_CONVENTION = 1;

    OInterface() = default;
    // Cloned children; no hover, focus or capture, no keys down.
    OInterface(const OInterface& other);
    OInterface& operator=(const OInterface&) = delete;

    std::unique_ptr<OControl> Clone() const override;
    void Update(float dt) override { OGroupControl::Update(dt); }
    void OnMouseMove(int x, int y, bool* allow) override;
    // Codes whose low 16 bits lie outside 0..255 are ignored.
    void OnKeyDown(int key, bool* allow) override;
    void OnKeyUp(int key, bool* allow) override;
    void OnChar(int character, bool* allow) override;
    // Direct children only; the hit cache starts afresh, whatever it named.
    void RemoveChild(OControl* child) override;
    void OnChildStateChanging(OControl* child, unsigned* set, unsigned* clear) override;
    void OnChildStateChanged(OControl* child, unsigned set, unsigned clear) override;

    // The first child, front first, that (x, y) truncated hits; no cache.
    virtual OControl* HitTestF(float x, float y);
    void SetViewportSize(unsigned width, unsigned height) override;

    // Focus by the keyboard: a walk of the whole tree in insertion order
    // from the focused control, wrapping at the end, until a control
    // accepts or the walk is back where it began. True when one accepted.
    bool FocusNext();
    bool FocusPrevious();
    // A convention other than Y_UP_CONVENTION counts y down from the top:
    // y becomes height - y - 1. x never changes.
    void FlipY(float* x, float* y, int convention) const override;
    // Lifts every key still down, releases the capture and drops the hover:
    // the window calls it when the interface is replaced or loses the focus.
    // Nothing is clicked and the focus does not move.
    void ReleaseAllKeys() override;

    // Insertion-order neighbours; null at the ends and for leaves.
    static OControl* FirstChild(const OControl* control);
    static OControl* LastChild(const OControl* control);
    static OControl* NextSibling(const OControl* control);
    static OControl* PreviousSibling(const OControl* control);

    OControl* GetMouseOverControl() const { return mouseOver; }
    OControl* GetFocusedControl() const { return focused; }
    OControl* GetCaptureControl() const { return captured; }
    float GetMouseX() const { return mouseX; }
    float GetMouseY() const { return mouseY; }
    float GetPreviousMouseX() const { return previousMouseX; }
    float GetPreviousMouseY() const { return previousMouseY; }
    [[nodiscard]] bool IsKeyDown(int key) const;
    // The press counter's value at the key's last key-down; 0 when never.
    int GetKeyPressOrder(int key) const;
    int GetKeysHeld() const { return keysHeld; }
    // 0 after ReleaseAllKeys.
    int GetLastReleasedKey() const { return lastReleasedKey; }
    unsigned GetViewportWidth() const { return viewportWidth; }
    unsigned GetViewportHeight() const { return viewportHeight; }

protected:
    void ForgetSubtree(const OControl* subtree) override;

private:
    struct KeyEntry {
        bool down = false;
        int pressOrder = 0;
    };

    static bool IsMouseKey(int key);
    // The table entry of a key code, or null for a code outside the table.
    KeyEntry* Entry(int key);
    const KeyEntry* Entry(int key) const;
    bool Focus(bool forward);
    // Tries to give control the focus; true when it took it.
    static bool TryFocus(OControl* control);

    OControl* mouseOver = nullptr;
    OControl* focused = nullptr;
    OControl* captured = nullptr;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float previousMouseX = 0.0f;
    float previousMouseY = 0.0f;
    std::array<KeyEntry, KEY_COUNT> keys{};
    int keysHeld = 0;
    int pressCounter = 0;
    int lastReleasedKey = 0;
    unsigned viewportWidth = 0;
    unsigned viewportHeight = 0;
    // Set while ReleaseAllKeys lifts the keys: releases then neither click
    // nor move the focus.
    bool releasingAll = false;
};
