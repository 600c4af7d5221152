#pragma once

#include "ui/OControl.h"

#include <vector>

// A control that owns children. It keeps them in depth order (front first
// once sorted) for drawing and hit testing and in insertion order for
// updating and focus navigation, and passes their notifications on to its
// own parent with the child that caused them. A group never takes the focus
// itself.
class OGroupControl : public OControl {
public:
    OGroupControl();
    // Clones every child of the source once.
    OGroupControl(const OGroupControl& other);
    OGroupControl& operator=(const OGroupControl&) = delete;
    // Deletes the children.
    ~OGroupControl() override;

    std::unique_ptr<OControl> Clone() const override;
    // The control found last keeps priority while the point stays on it; the
    // answer may be a descendant below a child.
    OControl* HitTest(int x, int y) override;
    // Back to front, children whose drawn flag is set.
    void Draw() override;
    // Back to front.
    void Refresh() override;
    // Insertion order.
    void Update(float dt) override;

    // Takes ownership. Null, a child already held, the group itself or one of
    // its ancestors is ignored; a child of another group leaves that group.
    virtual void AddChild(OControl* child);
    // Gives ownership back to the caller. Every pointer the tree keeps to the
    // child or its subtree (last-hit caches, the root's hover, focus and
    // capture) is forgotten.
    virtual void RemoveChild(OControl* child);
    // Front first; equal depths by the lower address. Groups below sort too.
    virtual void SortChildren();
    // 1e10 stands for the first child's depth when there is none.
    virtual float GetFrontDepth() const;

    // Each passes the notification on to the parent unchanged.
    virtual void OnChildStateChanging(OControl* child, unsigned* set, unsigned* clear);
    virtual void OnChildStateChanged(OControl* child, unsigned set, unsigned clear);
    virtual void OnChildMouseMove(OControl* child, int x, int y, bool* allow);
    virtual void OnChildKeyDown(OControl* child, int key, bool* allow);
    virtual void OnChildKeyUp(OControl* child, int key, bool* allow);
    virtual void OnChildChar(OControl* child, int character, bool* allow);
    virtual void OnChildClick(OControl* child, int key, bool* allow);

    const std::vector<OControl*>& GetDepthOrder() const { return depthOrder; }
    const std::vector<OControl*>& GetChildren() const { return insertionOrder; }
    OControl* GetLastHit() const { return lastHit; }

    // True when control is subtree or lies below it.
    static bool IsInSubtree(const OControl* control, const OControl* subtree);

protected:
    // A subtree has left the tree below this group: drop every pointer into
    // it. Runs for the group that lost the child and each of its ancestors.
    virtual void ForgetSubtree(const OControl* subtree);
    void ClearLastHit() { lastHit = nullptr; }

private:
    std::vector<OControl*> depthOrder;
    std::vector<OControl*> insertionOrder;
    OControl* lastHit = nullptr;
};
