/*
 * Routes window input into a control tree. A mouse move finds the control under the pointer, which
 * then receives button events, while other keys and characters go to the focused control. The
 * pointers focused and captured are set in OnChildStateChanged, after OnChildStateChanging has
 * made the former holder let go, so a state change on a control is what moves them. Handlers may
 * remove controls during a call; ForgetSubtree then nulls the pointers, and for that reason they
 * are tested again after each handler. Key releases, not presses, produce clicks and keyboard
 * focus moves.
 */
#include "ui/OInterface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr int KEY_CODE_MASK = 0xFFFF;
// Far outside any viewport: moving there drops the hover.
constexpr int NOWHERE = -10000;

// Counts the control itself plus everything below it, so a leaf gives 1. Focus uses the total as
// its step limit.
std::size_t CountNodes(const OControl* control)
{
    std::size_t count = 1;
    if (const auto* group = dynamic_cast<const OGroupControl*>(control)) {
        for (const OControl* child : group->GetChildren()) {
            count += CountNodes(child);
        }
    }
    return count;
}

// A float that converts to int without overflow.
bool FitsInt(float v)
{
    // Both bounds are powers of two and exact as floats. The largest float below the upper one is
    // 2147483520, which still fits an int.
    return std::isfinite(v) && v > -2147483648.0f && v < 2147483648.0f;
}
}

// The members not listed take their in-class initialisers. Copying the hover, focus or capture
// pointers would leave the clone pointing into the source's tree.
OInterface::OInterface(const OInterface& other)
    : OGroupControl(other)
    , viewportWidth(other.viewportWidth)
    , viewportHeight(other.viewportHeight)
{
}

std::unique_ptr<OControl> OInterface::Clone() const
{
    return std::make_unique<OInterface>(*this);
}

bool OInterface::IsMouseKey(int key)
{
    return key == KEY_LEFT_BUTTON || key == KEY_RIGHT_BUTTON || key == KEY_MIDDLE_BUTTON;
}

OInterface::KeyEntry* OInterface::Entry(int key)
{
    // The mask drops the high bits and makes the index non-negative, so one upper check is enough:
    // 0x10009 gives 9, the Tab entry, while -1 gives 65535 and null. Handlers still receive the
    // unmasked key.
    const int k = key & KEY_CODE_MASK;
    return k < KEY_COUNT ? &keys[static_cast<std::size_t>(k)] : nullptr;
}

const OInterface::KeyEntry* OInterface::Entry(int key) const
{
    const int k = key & KEY_CODE_MASK;
    return k < KEY_COUNT ? &keys[static_cast<std::size_t>(k)] : nullptr;
}

void OInterface::OnMouseMove(int x, int y, bool* allow)
{
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    // The result may also be the interface itself, when the point is inside its own area but on no
    // child.
    OControl* hit = OGroupControl::HitTest(x, y);
    // A captured control follows the mouse wherever it goes: every move
    // once, also the one that leaves it, where the control under the mouse
    // gets it below.
    if (captured != nullptr && captured != hit) {
        captured->OnMouseMove(x, y, allow);
    }
    if (mouseOver != nullptr && mouseOver == hit) {
        mouseOver->OnMouseMove(x, y, allow);
        return;
    }
    // The old control loses its hover before mouseOver changes, so two controls are not hovered at
    // once.
    if (mouseOver != nullptr) {
        mouseOver->SetState(CTRL_HOVER, false);
    }
    mouseOver = hit;
    // The flag is set back to true because the captured control may have cleared it above, and
    // that refusal must not deny the hover to the control newly under the mouse. The pointer is
    // tested again after the call, since the handler may have removed the control.
    if (mouseOver != nullptr) {
        *allow = true;
        mouseOver->OnMouseMove(x, y, allow);
        // A control that clears the flag stays under the mouse unhovered.
        if (*allow && mouseOver != nullptr) {
            mouseOver->SetState(CTRL_HOVER, true);
        }
    }
}

void OInterface::OnKeyDown(int key, bool* allow)
{
    KeyEntry* entry = Entry(key);
    if (entry == nullptr) {
        return;
    }
    // The window repeats the key-down of a held key; it is held once.
    if (!entry->down) {
        entry->down = true;
        ++keysHeld;
    }
    // Unlike the held count, the order also advances on repeats: if a press gets 5, the next
    // repeat of that key makes it 6.
    entry->pressOrder = ++pressCounter;
    const int k = key & KEY_CODE_MASK;
    if (IsMouseKey(k)) {
        if (mouseOver != nullptr) {
            mouseOver->OnKeyDown(key, allow);
        }
        // The left button also asks for the capture, so later moves reach this control after the
        // pointer has left it. A handler that clears the flag prevents both states.
        if (*allow && mouseOver != nullptr) {
            mouseOver->SetState(k == KEY_LEFT_BUTTON ? CTRL_PRESSED | CTRL_CAPTURE : CTRL_PRESSED, true);
        }
        return;
    }
    if (focused != nullptr) {
        focused->OnKeyDown(key, allow);
    }
    if (*allow && focused != nullptr) {
        focused->SetState(CTRL_PRESSED, true);
    }
}

void OInterface::OnKeyUp(int key, bool* allow)
{
    KeyEntry* entry = Entry(key);
    if (entry == nullptr) {
        return;
    }
    // The test keeps keysHeld from going negative when a release arrives for a key that was not
    // down, as ReleaseAllKeys can cause for the left button.
    if (entry->down) {
        entry->down = false;
        --keysHeld;
    }
    const int k = key & KEY_CODE_MASK;
    lastReleasedKey = k;
    if (IsMouseKey(k)) {
        if (mouseOver != nullptr) {
            mouseOver->OnKeyUp(key, allow);
        }
        // Pressed is cleared even when the handler cleared the flag; the flag only governs the
        // click and the focus move below.
        if (mouseOver != nullptr) {
            mouseOver->SetState(CTRL_PRESSED, false);
        }
    } else {
        if (focused != nullptr) {
            focused->OnKeyUp(key, allow);
        }
        // Pressed lasts while any key is held.
        if (focused != nullptr && keysHeld == 0) {
            focused->SetState(CTRL_PRESSED, false);
        }
    }

    // Releases of ReleaseAllKeys are no user's doing: they neither click
    // nor move the focus.
    const bool react = *allow && !releasingAll;
    if (react && focused != nullptr && (k == KEY_ENTER || k == KEY_SPACE)) {
        // Like the mouse, the keyboard clicks only enabled controls.
        if ((focused->GetState() & CTRL_ENABLED) != 0) {
            focused->OnClick(key, allow);
            if (*allow && focused != nullptr) {
                focused->SetState(CTRL_CLICK, true);
            }
        }
    } else if (react && k == KEY_LEFT_BUTTON && mouseOver != nullptr) {
        // The control under the mouse at the release is clicked, wherever
        // the button went down.
        OControl* clicked = mouseOver;
        // The local pointer is used again only while it still equals mouseOver. If the click
        // handler removes the control, ForgetSubtree nulls mouseOver and the comparison fails.
        // Taking the focus can run handlers as well, hence the second comparison before the click
        // state.
        clicked->OnClick(key, allow);
        if (*allow && mouseOver == clicked) {
            clicked->SetState(CTRL_FOCUS, true);
            if (mouseOver == clicked) {
                clicked->SetState(CTRL_CLICK, true);
            }
        }
    }

    // Whatever the handlers said, the capture ends with the button.
    if (k == KEY_LEFT_BUTTON && captured != nullptr) {
        captured->SetState(CTRL_CAPTURE, false);
        return;
    }
    // A cleared flag stops the focus move as well. OSlider relies on this: its OnChildKeyUp clears
    // the flag for Left and Right, so stepping the value does not leave the slider.
    if (!react) {
        return;
    }
    if (k == KEY_TAB || k == KEY_RIGHT || k == KEY_DOWN) {
        FocusNext();
    } else if (k == KEY_BACKSPACE || k == KEY_LEFT || k == KEY_UP) {
        FocusPrevious();
    }
}

void OInterface::OnChar(int character, bool* allow)
{
    if (focused != nullptr) {
        focused->OnChar(character, allow);
    }
}

void OInterface::OnChildStateChanging(OControl* child, unsigned* set, unsigned* clear)
{
    OGroupControl::OnChildStateChanging(child, set, clear);
    // Focus and capture are exclusive: the holder gives them up first, and
    // a holder that refuses keeps them.
    if ((*set & CTRL_FOCUS) != 0) {
        // Letting go arrives in OnChildStateChanged, which nulls focused. If focused still names
        // another control afterwards, the holder refused, and the focus bit is struck from the
        // pending change.
        if (focused != nullptr && focused != child) {
            focused->SetState(CTRL_FOCUS, false);
        }
        if (focused != nullptr && focused != child) {
            *set &= ~CTRL_FOCUS;
        }
    }
    if ((*set & CTRL_CAPTURE) != 0) {
        if (captured != nullptr && captured != child) {
            captured->SetState(CTRL_CAPTURE, false);
        }
        if (captured != nullptr && captured != child) {
            *set &= ~CTRL_CAPTURE;
        }
    }
    // Disabling a control takes its input states along. Only the bits it has now are added, so the
    // mask names no state that was not set.
    if ((*clear & CTRL_ENABLED) != 0) {
        *clear |= child->GetState() & CTRL_INPUT_MASK;
    }
}

void OInterface::OnChildStateChanged(OControl* child, unsigned set, unsigned clear)
{
    OGroupControl::OnChildStateChanged(child, set, clear);
    if ((set & CTRL_FOCUS) != 0) {
        focused = child;
    }
    if ((set & CTRL_CAPTURE) != 0) {
        captured = child;
    }
    // The comparison with child matters: a control that no longer holds the focus must not wipe
    // out the new holder when its own bit is cleared.
    if ((clear & CTRL_FOCUS) != 0 && focused == child) {
        focused = nullptr;
    }
    if ((clear & CTRL_CAPTURE) != 0 && captured == child) {
        captured = nullptr;
    }
    // Disabling also drops mouseOver, which the focus and capture branches above leave alone.
    if ((clear & CTRL_ENABLED) != 0) {
        for (OControl** held : {&focused, &mouseOver, &captured}) {
            if (*held == child) {
                *held = nullptr;
            }
        }
    }
}

void OInterface::RemoveChild(OControl* child)
{
    if (child == nullptr || child->GetParent() != this) {
        return;
    }
    OGroupControl::RemoveChild(child);
    ClearLastHit();
}

// Reached from OGroupControl::RemoveChild at whatever depth the removal happens. The pointers are
// nulled directly, without SetState, so no state handler runs in the middle of a removal.
void OInterface::ForgetSubtree(const OControl* subtree)
{
    OGroupControl::ForgetSubtree(subtree);
    for (OControl** held : {&focused, &mouseOver, &captured}) {
        if (*held != nullptr && IsInSubtree(*held, subtree)) {
            *held = nullptr;
        }
    }
}

OControl* OInterface::HitTestF(float x, float y)
{
    // Converting a float outside the int range is undefined behaviour, so such values and NaN
    // count as a miss. Others are cut toward zero: 3.9 becomes 3 and -0.5 becomes 0. Unlike
    // HitTest, a miss gives null and not the interface itself.
    if (!FitsInt(x) || !FitsInt(y)) {
        return nullptr;
    }
    for (OControl* child : GetDepthOrder()) {
        if (OControl* hit = child->HitTest(static_cast<int>(x), static_cast<int>(y))) {
            return hit;
        }
    }
    return nullptr;
}

void OInterface::SetViewportSize(unsigned width, unsigned height)
{
    viewportWidth = width;
    viewportHeight = height;
}

bool OInterface::FocusNext()
{
    return Focus(true);
}

bool OInterface::FocusPrevious()
{
    return Focus(false);
}

bool OInterface::TryFocus(OControl* control)
{
    // The state is read back because the request can be refused: groups lock the bit, and
    // OnChildStateChanging strikes it when the present holder will not let go.
    control->SetState(CTRL_FOCUS, true);
    return (control->GetState() & CTRL_FOCUS) != 0;
}

// A pre-order walk of the tree in insertion order (children last to first
// going back), wrapping from the end to the interface itself, which never
// takes the focus. It tries every control once and stops at its start.
bool OInterface::Focus(bool forward)
{
    // Without a focused control the walk begins at the interface, so going forward tries its first
    // child first.
    OControl* start = focused != nullptr && IsInSubtree(focused, this) ? focused : this;
    // A handler that grows the tree while it is walked cannot make it endless.
    const std::size_t steps = CountNodes(this);
    OControl* cur = start;
    for (std::size_t i = 0; i < steps; ++i) {
        OControl* next = forward ? FirstChild(cur) : LastChild(cur);
        // Without children: the next sibling of the nearest ancestor that has one.
        const OControl* node = cur;
        // Take children A and B, where A holds a1 and a2. Forward from a2 there is no child and no
        // next sibling, so the climb reaches A and finds B. From B the climb ends at the
        // interface, and the next step enters A again. Backward from B the order is A, a2, a1,
        // then the interface.
        while (next == nullptr) {
            if (node == this || node == nullptr) {
                next = this;
            } else {
                next = forward ? NextSibling(node) : PreviousSibling(node);
                node = node->GetParent();
            }
        }
        cur = next;
        if (cur == start) {
            return false;
        }
        if (TryFocus(cur)) {
            return true;
        }
    }
    return false;
}

void OInterface::FlipY(float*, float* y, int convention) const
{
    // The 1 keeps the result on a pixel row: at height 600, y = 0 becomes 599 and 599 becomes 0.
    // Applying it twice gives the first value back.
    if (convention != Y_UP_CONVENTION) {
        *y = static_cast<float>(viewportHeight) - *y - 1.0f;
    }
}

void OInterface::ReleaseAllKeys()
{
    releasingAll = true;
    bool allow = true;
    // Each release goes through OnKeyUp, so the controls see it and keysHeld falls with the table.
    // The flag set above makes react false there, which suppresses clicks and focus moves.
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (keys[static_cast<std::size_t>(key)].down) {
            OnKeyUp(key, &allow);
        }
    }
    lastReleasedKey = 0;
    // A capture can outlast the loop, since CTRL_CAPTURE may be set on a control without the left
    // button being down. A made-up release ends it.
    if (captured != nullptr) {
        allow = true;
        OnKeyUp(KEY_LEFT_BUTTON, &allow);
    }
    // Sent after the capture has been released, so a control that held it does not get this move
    // as a captured one. The stored mouse position becomes -10000 too.
    if (mouseOver != nullptr) {
        allow = true;
        OnMouseMove(NOWHERE, NOWHERE, &allow);
    }
    releasingAll = false;
}

OControl* OInterface::FirstChild(const OControl* control)
{
    const auto* group = dynamic_cast<const OGroupControl*>(control);
    return group != nullptr && !group->GetChildren().empty() ? group->GetChildren().front() : nullptr;
}

OControl* OInterface::LastChild(const OControl* control)
{
    const auto* group = dynamic_cast<const OGroupControl*>(control);
    return group != nullptr && !group->GetChildren().empty() ? group->GetChildren().back() : nullptr;
}

OControl* OInterface::NextSibling(const OControl* control)
{
    // Neighbours come from the owner's insertion order, so SortChildren does not change the order
    // in which the keyboard visits controls. The place is searched on each call, which leaves no
    // stored index to go stale.
    const OGroupControl* owner = control->GetParent();
    if (owner == nullptr) {
        return nullptr;
    }
    const auto& children = owner->GetChildren();
    const auto found = std::find(children.begin(), children.end(), control);
    return found != children.end() && found + 1 != children.end() ? *(found + 1) : nullptr;
}

OControl* OInterface::PreviousSibling(const OControl* control)
{
    const OGroupControl* owner = control->GetParent();
    if (owner == nullptr) {
        return nullptr;
    }
    const auto& children = owner->GetChildren();
    const auto found = std::find(children.begin(), children.end(), control);
    return found != children.end() && found != children.begin() ? *(found - 1) : nullptr;
}

bool OInterface::IsKeyDown(int key) const
{
    const KeyEntry* entry = Entry(key);
    return entry != nullptr && entry->down;
}

int OInterface::GetKeyPressOrder(int key) const
{
    // A higher number means a later key-down, so two keys can be compared to see which came last.
    // A code outside the table gives 0, like a key never pressed.
    const KeyEntry* entry = Entry(key);
    return entry != nullptr ? entry->pressOrder : 0;
}
