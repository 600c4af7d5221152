/*
 * Runs a control that owns other controls. Two vectors hold the same children: depthOrder serves
 * hit tests from front to back and drawing from back to front, insertionOrder serves updates, and
 * adding or removing a child must change both. A hit test remembers the control it found, which
 * may lie several levels down, so a removal climbs through the ancestors and makes each drop its
 * pointers into the removed subtree. AddChild appends at the back, so the depth order is right
 * only after SortChildren. Child notifications climb from parent to parent up to the root.
 */
#include "ui/OGroupControl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr float NO_CHILD_DEPTH = 1e10f;

// std::remove only shifts the kept pointers forward; the erase then cuts off the tail. The control
// itself is not deleted.
void Erase(std::vector<OControl*>& list, const OControl* control)
{
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

// NaN depths sort behind everything, so the order stays a strict one.
float SortKey(const OControl* control)
{
    const float d = control->GetDepth();
    return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
}
}

OGroupControl::OGroupControl()
{
    SetState(CTRL_FOCUS, false);
    LockState(CTRL_FOCUS, true);
}

// Each child is cloned once, and the pairs map source to copy so that both vectors name the same
// new objects. lastHit stays null, since the source's value points into the source's tree.
OGroupControl::OGroupControl(const OGroupControl& other)
    : OControl(other)
{
    // Cloned in insertion order; the depth order copies the source's.
    std::vector<std::pair<const OControl*, OControl*>> clones;
    for (const OControl* child : other.insertionOrder) {
        OControl* copy = child->Clone().release();
        copy->parent = this;
        insertionOrder.push_back(copy);
        clones.emplace_back(child, copy);
    }
    for (const OControl* child : other.depthOrder) {
        for (const auto& [source, copy] : clones) {
            if (source == child) {
                depthOrder.push_back(copy);
            }
        }
    }
    SetState(CTRL_FOCUS, false);
    LockState(CTRL_FOCUS, true);
}

OGroupControl::~OGroupControl()
{
    // Leave the tree while the subtree can still be walked, so the ancestors
    // forget every pointer into it.
    if (OGroupControl* owner = GetParent()) {
        owner->RemoveChild(this);
    }
    // The members are emptied and each child's parent link is cut before the child dies: a child
    // group's destructor calls RemoveChild on its parent and would otherwise call back into this
    // half-destroyed group.
    std::vector<OControl*> children;
    children.swap(depthOrder);
    insertionOrder.clear();
    lastHit = nullptr;
    for (OControl* child : children) {
        child->parent = nullptr;
        delete child;
    }
}

std::unique_ptr<OControl> OGroupControl::Clone() const
{
    return std::make_unique<OGroupControl>(*this);
}

OControl* OGroupControl::HitTest(int x, int y)
{
    // The cached control's answer replaces the cache, so a cached group can hand over to a
    // descendant. Null falls through to the full search.
    if (lastHit != nullptr) {
        lastHit = lastHit->HitTest(x, y);
        if (lastHit != nullptr) {
            return lastHit;
        }
    }
    for (OControl* child : depthOrder) {
        if (OControl* hit = child->HitTest(x, y)) {
            lastHit = hit;
            return hit;
        }
    }
    // With no child hit, the group's own area decides, and that result is not cached.
    return OControl::HitTest(x, y);
}

// The walks index afresh each step: a child's handler may add or remove
// children.
void OGroupControl::Draw()
{
    OControl::Draw();
    // With three children i runs 2, 1, 0. If the call at 2 removes two of them, the size is 1 and
    // the inner test skips i = 1 instead of reading past the end.
    for (std::size_t i = depthOrder.size(); i-- > 0;) {
        if (i < depthOrder.size() && depthOrder[i]->drawn) {
            depthOrder[i]->Draw();
        }
    }
}

void OGroupControl::Refresh()
{
    OControl::Refresh();
    for (std::size_t i = depthOrder.size(); i-- > 0;) {
        if (i < depthOrder.size()) {
            depthOrder[i]->Refresh();
        }
    }
}

void OGroupControl::Update(float dt)
{
    OControl::Update(dt);
    for (std::size_t i = 0; i < insertionOrder.size(); ++i) {
        insertionOrder[i]->Update(dt);
    }
}

void OGroupControl::AddChild(OControl* child)
{
    // The subtree test is true when the child is this group or one of its ancestors. Adding it
    // would close a loop in the parent links, and the upward walks would never end.
    if (child == nullptr || IsInSubtree(this, child)
        || std::find(depthOrder.begin(), depthOrder.end(), child) != depthOrder.end()) {
        return;
    }
    if (child->parent != nullptr) {
        child->parent->RemoveChild(child);
    }
    depthOrder.push_back(child);
    insertionOrder.push_back(child);
    child->parent = this;
}

void OGroupControl::RemoveChild(OControl* child)
{
    const auto found = std::find(depthOrder.begin(), depthOrder.end(), child);
    if (found == depthOrder.end()) {
        return;
    }
    depthOrder.erase(found);
    Erase(insertionOrder, child);
    if (child->parent == this) {
        child->parent = nullptr;
    }
    // The child's own parent link is already cut, but the links inside its subtree are whole, so a
    // cached descendant can still be traced up to the child. The call is virtual, which lets
    // OInterface drop its hover, focus and capture too.
    for (OGroupControl* group = this; group != nullptr; group = group->GetParent()) {
        group->ForgetSubtree(child);
    }
}

void OGroupControl::ForgetSubtree(const OControl* subtree)
{
    if (lastHit != nullptr && IsInSubtree(lastHit, subtree)) {
        lastHit = nullptr;
    }
}

bool OGroupControl::IsInSubtree(const OControl* control, const OControl* subtree)
{
    for (const OControl* c = control; c != nullptr; c = c->GetParent()) {
        if (c == subtree) {
            return true;
        }
    }
    return false;
}

void OGroupControl::SortChildren()
{
    for (OControl* child : depthOrder) {
        if (auto* group = dynamic_cast<OGroupControl*>(child)) {
            group->SortChildren();
        }
    }
    // std::sort may reorder equal elements, so the address decides ties and repeated sorts agree.
    // std::less is used because a plain < on unrelated pointers has no specified result.
    std::sort(depthOrder.begin(), depthOrder.end(), [](const OControl* a, const OControl* b) {
        const float da = SortKey(a);
        const float db = SortKey(b);
        if (da != db) {
            return da < db;
        }
        return std::less<const OControl*>()(a, b);
    });
}

float OGroupControl::GetFrontDepth() const
{
    // Relies on SortChildren having run since the last change. With an own depth of 5 and a front
    // child at 2 the result is 2; without children it is 5.
    const float front = depthOrder.empty() ? NO_CHILD_DEPTH : depthOrder.front()->GetDepth();
    return std::min(GetDepth(), front);
}

void OGroupControl::OnChildStateChanging(OControl* child, unsigned* set, unsigned* clear)
{
    // The masks travel as pointers so that an ancestor can alter the change while it is still
    // pending.
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildStateChanging(child, set, clear);
    }
}

void OGroupControl::OnChildStateChanged(OControl* child, unsigned set, unsigned clear)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildStateChanged(child, set, clear);
    }
}

void OGroupControl::OnChildMouseMove(OControl* child, int x, int y, bool* allow)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildMouseMove(child, x, y, allow);
    }
}

void OGroupControl::OnChildKeyDown(OControl* child, int key, bool* allow)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildKeyDown(child, key, allow);
    }
}

void OGroupControl::OnChildKeyUp(OControl* child, int key, bool* allow)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildKeyUp(child, key, allow);
    }
}

void OGroupControl::OnChildChar(OControl* child, int character, bool* allow)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildChar(child, character, allow);
    }
}

void OGroupControl::OnChildClick(OControl* child, int key, bool* allow)
{
    if (OGroupControl* owner = GetParent()) {
        owner->OnChildClick(child, key, allow);
    }
}
