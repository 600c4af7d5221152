#pragma once

// What the window hands its current interface: every mouse and keyboard
// event and one update per frame. The root interface, a layer up, implements
// it, so that core never includes the interface's headers. Key codes are
// virtual-key numbers 0..255; the mouse buttons arrive as keys 1 (left) and
// 2 (right). Positions are in viewport pixels with y growing upward.
class OWindowInput {
public:
    virtual ~OWindowInput() = default;

    // dt in milliseconds, unlimited.
    virtual void Update(float dt) = 0;
    virtual void OnMouseMove(int x, int y, bool* handled) = 0;
    virtual void OnKeyDown(int key, bool* handled) = 0;
    virtual void OnKeyUp(int key, bool* handled) = 0;
    // character 0..255
    virtual void OnChar(int character, bool* handled) = 0;
    virtual void SetViewportSize(unsigned width, unsigned height) = 0;
    // Convention 0 counts y down from the top; the engine counts it up from
    // the bottom.
    virtual void FlipY(float* x, float* y, int convention) const = 0;
    // Lifts every key still down and leaves no control pressed or hovered.
    virtual void ReleaseAllKeys() = 0;
};
