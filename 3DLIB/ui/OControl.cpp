/*
 * Carries a control's state changes, its hit test and the default handlers, which pass each event
 * to the parent if there is one. A change runs from SetState to OnStateChanging, where handlers
 * may edit the masks, then into the state word and on to OnStateChanged.
 */
#include "ui/OControl.h"

#include "ui/OGroupControl.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {
// Controls live on the window's thread only.
int lastId = 0;

int NextId()
{
    return ++lastId;
}
}

OControl::OControl()
    : id(NextId())
{
    SetNameF("%s%d", "Control", id);
}

OControl::OControl(const OControl& other)
    : shape(other.shape)
    , x0(other.x0)
    , y0(other.y0)
    , depth(other.depth)
    , x1(other.x1)
    , y1(other.y1)
    , id(NextId())
    , state(other.state & CTRL_HIT_MASK)
{
    SetNameF("%s%d", "Control", id);
}

OControl::~OControl()
{
    if (parent != nullptr) {
        parent->RemoveChild(this);
    }
}

void OControl::ResetIdCounter()
{
    // Controls still alive keep their ids, so new ones may repeat them.
    lastId = 0;
}

void OControl::Refresh()
{
}

OControl* OControl::HitTest(int x, int y)
{
    if ((GetState() & CTRL_HIT_MASK) != CTRL_HIT_MASK) {
        return nullptr;
    }
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (shape == SHAPE_CIRCLE) {
        const float dx = x0 - fx;
        const float dy = y0 - fy;
        // Comparing squares needs no root, and the rim counts as inside: radius 5 and offset (3,
        // 4) give 25 <= 25, a hit.
        return dx * dx + dy * dy <= x1 * x1 ? this : nullptr;
    }
    // Half-open edges keep adjoining rectangles from sharing a pixel: with x0 = 10 and x1 = 20, 10
    // hits and 20 does not.
    return fx >= x0 && fx < x1 && fy >= y0 && fy < y1 ? this : nullptr;
}

std::unique_ptr<OControl> OControl::Clone() const
{
    return std::make_unique<OControl>(*this);
}

void OControl::Draw()
{
}

void OControl::Update(float)
{
}

void OControl::SetState(unsigned bits, bool on)
{
    // Only real changes go on: with state 0x3C, switching on 0x5 leaves set = 0x1.
    unsigned set = on ? bits & ~state : 0u;
    unsigned clear = on ? 0u : bits & state;
    set &= ~locked;
    clear &= ~locked;
    if (set == 0 && clear == 0) {
        return;
    }
    OnStateChanging(&set, &clear);
    // The handlers may have added bits that are already in place or locked.
    set &= ~state & ~locked;
    clear &= state & ~locked;
    // Handlers that emptied both masks have vetoed the change, and nobody is notified.
    if (set == 0 && clear == 0) {
        return;
    }
    // Stored before the notification, so handlers calling GetState see the new state.
    state |= set;
    state &= ~clear;
    OnStateChanged(set, clear);
    // If the click bit stayed, the next click would count as no change and be dropped above.
    state &= ~CTRL_CLICK;
}

void OControl::LockState(unsigned bits, bool on)
{
    // Locking freezes the bits at their present values; it neither sets nor clears them.
    locked = on ? locked | bits : locked & ~bits;
}

void OControl::OnStateChanging(unsigned* set, unsigned* clear)
{
    if (parent != nullptr) {
        parent->OnChildStateChanging(this, set, clear);
    }
}

void OControl::OnStateChanged(unsigned set, unsigned clear)
{
    if (parent != nullptr) {
        parent->OnChildStateChanged(this, set, clear);
    }
}

void OControl::OnMouseMove(int x, int y, bool* allow)
{
    if (parent != nullptr) {
        parent->OnChildMouseMove(this, x, y, allow);
    }
}

void OControl::OnKeyDown(int key, bool* allow)
{
    if (parent != nullptr) {
        parent->OnChildKeyDown(this, key, allow);
    }
}

void OControl::OnKeyUp(int key, bool* allow)
{
    if (parent != nullptr) {
        parent->OnChildKeyUp(this, key, allow);
    }
}

void OControl::OnChar(int character, bool* allow)
{
    if (parent != nullptr) {
        parent->OnChildChar(this, character, allow);
    }
}

void OControl::OnClick(int key, bool* allow)
{
    if (parent != nullptr) {
        parent->OnChildClick(this, key, allow);
    }
}

void OControl::SetName(const char* newName)
{
    if (newName == nullptr) {
        name.clear();
        return;
    }
    name = newName;
}

void OControl::SetNameF(const char* format, ...)
{
    std::array<char, 2048> buffer{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    SetName(buffer.data());
}
