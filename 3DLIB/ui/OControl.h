#pragma once

#include <cstdint>
#include <memory>
#include <string>

class OGroupControl;

// The state word, one set of bits for every control class.
inline constexpr unsigned CTRL_FOCUS = 0x1u;
inline constexpr unsigned CTRL_ENABLED = 0x4u;
inline constexpr unsigned CTRL_HITTABLE = 0x8u;
inline constexpr unsigned CTRL_HOVER = 0x80u;
inline constexpr unsigned CTRL_CAPTURE = 0x100u;
inline constexpr unsigned CTRL_PRESSED = 0x200u;
// Set, notified and cleared again within one SetState.
inline constexpr unsigned CTRL_CLICK = 0x400u;
inline constexpr unsigned BTN_NORMAL = 0x10000u;
inline constexpr unsigned BTN_ACTIVE = 0x20000u;
inline constexpr unsigned BTN_PRESSED = 0x40000u;
inline constexpr unsigned EDIT_EDITABLE = 0x80000u;
inline constexpr unsigned EDIT_EDITING = 0x100000u;
// All four are needed for a hit; 0x10 and 0x20 are set at construction and
// have no other use.
inline constexpr unsigned CTRL_HIT_MASK = 0x3Cu;
// What a disabled control loses; 0x2 is never set by anything.
inline constexpr unsigned CTRL_INPUT_MASK = 0x383u;

// The base of every element of the user interface: a hit area with a depth,
// an id and a name, the state word, and a parent that hears every
// notification and event the control does not consume. Coordinates are
// viewport pixels, y counted up from the bottom edge.
//
// The allow flag of the input handlers starts true for each window event; a
// handler that clears it stops what its callers would do next (press, click,
// focus move, hover). Handlers never set it back to true.
class OControl {
public:
    static constexpr uint8_t SHAPE_CIRCLE = 0;
    static constexpr uint8_t SHAPE_RECTANGLE = 1;

    OControl();
    // A fresh id and name, the source's shape and geometry, only its hit bits.
    OControl(const OControl& other);
    OControl& operator=(const OControl&) = delete;

    virtual void Refresh();
    // This control when (x, y) lies in its area, else null.
    virtual OControl* HitTest(int x, int y);
    virtual float GetDepth() const { return depth; }
    // Leaves the parent first, so no group keeps a pointer to it.
    virtual ~OControl();
    virtual std::unique_ptr<OControl> Clone() const;
    virtual void Draw();
    // dt in milliseconds.
    virtual void Update(float dt);
    virtual void SetState(unsigned bits, bool on);
    virtual unsigned GetState() const { return state; }
    // Locked bits are left alone by SetState.
    virtual void LockState(unsigned bits, bool on);
    // The veto point: handlers may remove bits from either mask, or add some.
    virtual void OnStateChanging(unsigned* set, unsigned* clear);
    virtual void OnStateChanged(unsigned set, unsigned clear);
    virtual void OnMouseMove(int x, int y, bool* allow);
    virtual void OnKeyDown(int key, bool* allow);
    virtual void OnKeyUp(int key, bool* allow);
    virtual void OnChar(int character, bool* allow);
    // key: 13 or 32 for the keyboard, 1 for the left mouse button.
    virtual void OnClick(int key, bool* allow);

    // Empty or null leaves the control without a name.
    void SetName(const char* newName);
    // At most 2047 characters are kept.
    void SetNameF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::string& GetName() const { return name; }
    int GetId() const { return id; }
    unsigned GetLockedState() const { return locked; }
    OGroupControl* GetParent() const { return parent; }

    // Ids count from 1 in the order controls are made; tests start afresh.
    static void ResetIdCounter();

    // Written directly by the owners (a 3D control's Refresh, a screen's
    // set-up). A rectangle spans [x0, x1) x [y0, y1); a circle has its centre
    // at (x0, y0) and the radius x1. A smaller depth lies in front.
    uint8_t shape = SHAPE_RECTANGLE;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float depth = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    // The parent's Draw skips the control while this is clear.
    bool drawn = true;

private:
    friend class OGroupControl;

    int id;
    OGroupControl* parent = nullptr;
    std::string name;
    unsigned state = CTRL_HIT_MASK;
    unsigned locked = 0;
};
