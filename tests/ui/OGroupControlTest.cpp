/*
 * Builds small trees of groups and recording leaves and checks what a group does for its children:
 * passing their notifications up, ordering them by depth, hit testing, walking them and cloning
 * them. A group keeps two lists of the same children, one in the order of adding and one by depth,
 * plus a cached pointer to the last control hit. Adding, removing and deleting must keep both
 * lists and the caches of all ancestors in step. A group owns its children, so a plain delete of a
 * subtree root frees everything below it.
 */
#include "ui/OGroupControl.h"

#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// By default left equals right, which leaves no width to hit; tests that need hits pass a range.
RecordingControl* Leaf(Log* log, const char* label, float depth, float left = 0, float right = 0)
{
    auto* c = new RecordingControl(log, label, left, 0, right, 100);
    c->depth = depth;
    return c;
}

TEST(OGroupControl, NotificationsTravelToTheRootWithTheirControl)
{
    Log log;
    RecordingGroup root(&log, "root");
    // The group in the middle records nothing, so each line in the log has passed through it to
    // reach the root.
    auto* middle = new OGroupControl;
    root.AddChild(middle);
    RecordingControl* leaf = Leaf(nullptr, "leaf", 0);
    middle->AddChild(leaf);
    bool allow = true;
    leaf->SetState(CTRL_HOVER, true);
    leaf->OnMouseMove(3, 4, &allow);
    leaf->OnKeyDown(65, &allow);
    leaf->OnKeyUp(65, &allow);
    leaf->OnChar(97, &allow);
    leaf->OnClick(13, &allow);
    EXPECT_EQ(log,
        (Log{"root <leaf> changing +0x80 -0x0", "root <leaf> changed +0x80 -0x0", "root <leaf> move 3,4",
            "root <leaf> down 65", "root <leaf> up 65", "root <leaf> char 97", "root <leaf> click 13"}));

    // A group never takes the focus itself.
    EXPECT_EQ(middle->GetState() & CTRL_FOCUS, 0u);
    // The focus bit is locked, not merely clear, so the SetState below is dropped before any
    // handler hears of it.
    EXPECT_EQ(middle->GetLockedState() & CTRL_FOCUS, CTRL_FOCUS);
    log.clear();
    middle->SetState(CTRL_FOCUS, true);
    EXPECT_TRUE(log.empty());
}

TEST(OGroupControl, SortsFrontFirstAndEqualDepthsByAddress)
{
    // Both orders of adding must give the same result, which shows that the address breaks the tie
    // and not the position in the list.
    for (bool lowerFirst : {true, false}) {
        OGroupControl group;
        OControl* a = Leaf(nullptr, "a", 2);
        OControl* b = Leaf(nullptr, "b", 2);
        OControl* low = std::less<OControl*>()(a, b) ? a : b;
        OControl* high = low == a ? b : a;
        OControl* front = Leaf(nullptr, "front", 1);
        // NaN compares false with everything, which would break a plain sort; such a child has to
        // end up last.
        OControl* lost = Leaf(nullptr, "lost", std::numeric_limits<float>::quiet_NaN());
        auto* sub = new OGroupControl;
        sub->depth = 3;
        OControl* subBack = Leaf(nullptr, "subBack", 9);
        OControl* subFront = Leaf(nullptr, "subFront", -9);
        sub->AddChild(subBack);
        sub->AddChild(subFront);
        group.AddChild(lost);
        group.AddChild(lowerFirst ? low : high);
        group.AddChild(sub);
        group.AddChild(lowerFirst ? high : low);
        group.AddChild(front);
        EXPECT_FLOAT_EQ(group.GetFrontDepth(), 0.0f); // the group's own depth is in front
        group.SortChildren();
        // The subgroup is placed by its own depth 3, although it holds a child at -9.
        EXPECT_EQ(group.GetDepthOrder(), (std::vector<OControl*>{front, low, high, sub, lost}));
        // Sorting leaves the order of adding untouched.
        EXPECT_EQ(group.GetChildren(),
            (std::vector<OControl*>{lost, lowerFirst ? low : high, sub, lowerFirst ? high : low, front}));
        // One call on the outer group sorted the nested one too.
        EXPECT_EQ(sub->GetDepthOrder(), (std::vector<OControl*>{subFront, subBack}));
        EXPECT_FLOAT_EQ(sub->GetFrontDepth(), -9.0f);
    }
    OGroupControl empty;
    EXPECT_FLOAT_EQ(empty.GetFrontDepth(), 0.0f);
    empty.depth = 2e10f;
    // The front depth is capped at 1e10, even when the group's own depth lies farther back.
    EXPECT_FLOAT_EQ(empty.GetFrontDepth(), 1e10f);
}

TEST(OGroupControl, LastHitKeepsPriority)
{
    OGroupControl group;
    OControl* back = Leaf(nullptr, "back", 5, 0, 50);
    group.AddChild(back);
    EXPECT_EQ(group.HitTest(10, 10), back);
    OControl* front = Leaf(nullptr, "front", 1, 0, 100);
    group.AddChild(front);
    // After sorting, front is ahead of back, so the next result can come from the cache alone.
    group.SortChildren();
    EXPECT_EQ(group.HitTest(20, 10), back); // still on the cached control
    EXPECT_EQ(group.HitTest(60, 10), front);
    EXPECT_EQ(group.HitTest(20, 10), front); // now front holds the cache
    // A complete miss also empties the cache; otherwise the old control would keep its priority on
    // the next test.
    EXPECT_EQ(group.HitTest(200, 10), nullptr);
    EXPECT_EQ(group.GetLastHit(), nullptr);
    EXPECT_EQ(group.HitTest(20, 10), front);

    // The group's own area answers last and is not cached.
    group.x1 = 300;
    group.y1 = 300;
    EXPECT_EQ(group.HitTest(200, 10), &group);
    EXPECT_EQ(group.GetLastHit(), nullptr);
}

TEST(OGroupControl, AddIgnoresNullDuplicatesAndAncestorsAndMovesBetweenGroups)
{
    int destroyed = 0;
    auto* first = new RecordingGroup(nullptr, "first");
    auto* second = new OGroupControl;
    first->destroyed = &destroyed;
    RecordingControl* child = Leaf(nullptr, "child", 0);
    child->destroyed = &destroyed;
    first->AddChild(child);
    first->AddChild(child);
    first->AddChild(nullptr);
    first->AddChild(first);
    // Both lists are checked, because a duplicate left in either one would be walked twice or
    // deleted twice.
    EXPECT_EQ(first->GetDepthOrder().size(), 1u);
    EXPECT_EQ(first->GetChildren().size(), 1u);

    second->AddChild(first);
    first->AddChild(second); // would make a cycle
    EXPECT_EQ(first->GetParent(), second);
    EXPECT_EQ(first->GetChildren().size(), 1u);

    // Hit through the chain so both caches name the child, then move it.
    child->x1 = 10;
    child->y1 = 10;
    ASSERT_EQ(second->HitTest(5, 5), child);
    ASSERT_EQ(first->GetLastHit(), child);
    // Adding to a new group takes the child out of the old one first, including its depth order
    // and hit cache, so that no two groups own it.
    second->AddChild(child);
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_TRUE(first->GetDepthOrder().empty());
    EXPECT_EQ(first->GetLastHit(), nullptr);
    EXPECT_EQ(second->GetChildren(), (std::vector<OControl*>{first, child}));

    delete second; // each control once
    // The two are first and child; second has no counter.
    EXPECT_EQ(destroyed, 2);
}

TEST(OGroupControl, RemovingAndDeletingForgetEveryCachedPointer)
{
    int destroyed = 0;
    OGroupControl root;
    auto* middle = new OGroupControl;
    root.AddChild(middle);
    RecordingControl* leaf = Leaf(nullptr, "leaf", 0, 0, 10);
    RecordingControl* other = Leaf(nullptr, "other", 0, 20, 30);
    leaf->destroyed = &destroyed;
    other->destroyed = &destroyed;
    middle->AddChild(leaf);
    middle->AddChild(other);
    ASSERT_EQ(root.HitTest(5, 5), leaf);
    ASSERT_EQ(root.GetLastHit(), leaf);

    delete leaf; // leaves its parent, and the grandparent's cache forgets it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(middle->GetChildren(), (std::vector<OControl*>{other}));
    EXPECT_EQ(middle->GetDepthOrder(), (std::vector<OControl*>{other}));
    EXPECT_EQ(root.GetLastHit(), nullptr);
    // With leaf gone nothing covers 5,5. A stale cache would have been asked first and would have
    // read freed memory.
    EXPECT_EQ(root.HitTest(5, 5), nullptr);

    ASSERT_EQ(root.HitTest(25, 5), other);
    root.RemoveChild(middle); // a subtree below the cached control's parent
    EXPECT_EQ(root.GetLastHit(), nullptr);
    // Removing hands ownership back to the caller and deletes nothing, which is why middle can be
    // added again below.
    EXPECT_EQ(middle->GetParent(), nullptr);
    EXPECT_TRUE(root.GetChildren().empty());
    root.RemoveChild(middle); // absent: nothing changes
    root.AddChild(middle);
    ASSERT_EQ(root.HitTest(25, 5), other);
    delete middle; // a group in the tree: its subtree is forgotten too
    // The second destruction is other, deleted along with middle.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(root.GetLastHit(), nullptr);
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(OGroupControl, WalksDrawRefreshAndUpdate)
{
    Log log;
    OGroupControl group;
    RecordingControl* back = Leaf(&log, "back", 9);
    RecordingControl* hidden = Leaf(&log, "hidden", 5);
    RecordingControl* front = Leaf(&log, "front", 1);
    hidden->drawn = false;
    group.AddChild(front);
    group.AddChild(back);
    group.AddChild(hidden);
    group.SortChildren();
    group.Draw();
    group.Refresh();
    group.Update(16.0f);
    // Draw goes from back to front so that nearer controls paint over farther ones, and skips the
    // hidden one. Refresh takes the same order but includes it. Update ignores depth and follows
    // the order of adding: front, back, hidden.
    EXPECT_EQ(log,
        (Log{"back draw", "front draw", "back refresh", "hidden refresh", "front refresh", "front update 16",
            "back update 16", "hidden update 16"}));
}

TEST(OGroupControl, CopyClonesEveryChildOnce)
{
    OGroupControl source;
    source.x1 = 7;
    auto* sub = new OGroupControl;
    sub->AddChild(Leaf(nullptr, "deep", 0));
    OControl* back = Leaf(nullptr, "back", 5);
    source.AddChild(back);
    source.AddChild(sub);
    // The depth order now differs from the order of adding, so the copy has to reproduce both.
    source.SortChildren(); // sub (depth 0) before back
    std::unique_ptr<OControl> clone = source.Clone();
    auto* copy = dynamic_cast<OGroupControl*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->x1, 7.0f);
    ASSERT_EQ(copy->GetChildren().size(), 2u);
    OControl* backCopy = copy->GetChildren()[0];
    auto* subCopy = dynamic_cast<OGroupControl*>(copy->GetChildren()[1]);
    ASSERT_NE(subCopy, nullptr);
    EXPECT_NE(backCopy, back);
    EXPECT_NE(backCopy->GetId(), back->GetId());
    EXPECT_FLOAT_EQ(backCopy->GetDepth(), 5.0f);
    EXPECT_EQ(backCopy->GetParent(), copy);
    // The copy is not sorted here, so its depth order must come from cloning and must point at the
    // copies, not at the source's children.
    EXPECT_EQ(copy->GetDepthOrder(), (std::vector<OControl*>{subCopy, backCopy}));
    ASSERT_EQ(subCopy->GetChildren().size(), 1u);
    EXPECT_EQ(subCopy->GetChildren()[0]->GetParent(), subCopy);
    // Copying a plain control drops its locks, so a copied group has to lock the focus bit again.
    EXPECT_EQ(copy->GetLockedState() & CTRL_FOCUS, CTRL_FOCUS);
}
}
