/*
 * Exercises a single control with no parent: its identity and copying, the filtering that SetState
 * applies to a requested change, and hit testing. SetState first drops bits that would not change
 * or are locked, then lets the changing handler edit the rest, masks again, and reports what
 * remains. The recording control logs that last report, so an empty log means that nothing
 * changed.
 */
#include "ui/OControl.h"

#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(OControl, IdsNamesAndCopies)
{
    // Ids come from a counter shared by all controls; without the reset the numbers below would
    // depend on which tests ran earlier.
    OControl::ResetIdCounter();
    OControl first;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(first.GetName(), "Control1");
    EXPECT_EQ(first.GetState(), CTRL_HIT_MASK);
    EXPECT_EQ(first.shape, OControl::SHAPE_RECTANGLE);

    first.shape = OControl::SHAPE_CIRCLE;
    first.x0 = 1;
    first.y0 = 2;
    first.depth = 3;
    first.x1 = 4;
    first.y1 = 5;
    first.drawn = false;
    first.SetState(CTRL_FOCUS | CTRL_HOVER | BTN_NORMAL, true);
    first.SetState(CTRL_HITTABLE, false);
    first.LockState(CTRL_ENABLED, true);
    OControl copy(first);
    EXPECT_EQ(copy.GetId(), 2);
    EXPECT_EQ(copy.GetName(), "Control2");
    EXPECT_EQ(copy.shape, OControl::SHAPE_CIRCLE);
    EXPECT_EQ(copy.x0 + copy.y0 + copy.depth + copy.x1 + copy.y1, 15.0f);
    EXPECT_TRUE(copy.drawn);
    // Focus, hover and the look are dropped, and the cleared CTRL_HITTABLE stays cleared. The lock
    // on CTRL_ENABLED is not copied either.
    EXPECT_EQ(copy.GetState(), CTRL_ENABLED | 0x30u); // only the hit bits the source held
    EXPECT_EQ(copy.GetLockedState(), 0u);
    EXPECT_EQ(first.Clone()->GetId(), 3);

    copy.SetName("");
    EXPECT_EQ(copy.GetName(), "");
    copy.SetNameF("%s-%d", "slider", 7);
    EXPECT_EQ(copy.GetName(), "slider-7");
    // A formatted name is cut at 2047 characters instead of growing.
    copy.SetNameF("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(copy.GetName(), std::string(2047, 'x'));
}

TEST(OControl, SetStateSkipsNoChangeLockedAndVetoed)
{
    std::vector<std::string> log;
    RecordingControl c(&log, "c");
    c.SetState(CTRL_ENABLED, true); // already set
    c.SetState(CTRL_FOCUS, false);  // already clear
    c.LockState(CTRL_FOCUS, true);
    c.SetState(CTRL_FOCUS, true);
    EXPECT_EQ(c.changing, 0);
    EXPECT_TRUE(log.empty());

    c.LockState(CTRL_FOCUS, false);
    c.SetState(CTRL_FOCUS, true);
    c.LockState(CTRL_FOCUS, true);
    c.SetState(CTRL_FOCUS, false); // locked while set: cannot be cleared either
    EXPECT_EQ(c.GetState() & CTRL_FOCUS, CTRL_FOCUS);
    EXPECT_EQ(log, (std::vector<std::string>{"c state +0x1 -0x0"}));

    log.clear();
    c.vetoSet = ~0u;
    c.SetState(CTRL_HOVER | CTRL_PRESSED, true);
    // The count is the one successful focus change plus this vetoed one: locked or unchanged bits
    // never reach the changing handler, a veto happens inside it.
    EXPECT_EQ(c.changing, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c.GetState() & (CTRL_HOVER | CTRL_PRESSED), 0u);
}

TEST(OControl, SetStateRemasksWhatHandlersAdd)
{
    std::vector<std::string> log;
    RecordingControl c(&log, "c");
    c.LockState(CTRL_CAPTURE, true);
    // A handler adds a bit already set, a locked bit and a new one.
    c.addSet = CTRL_ENABLED | CTRL_CAPTURE | BTN_ACTIVE;
    c.SetState(CTRL_HOVER, true);
    // Of the added bits 0x4 is already set and 0x100 is locked, so 0x20000 joins the requested
    // 0x80 to make 0x20080.
    EXPECT_EQ(log, (std::vector<std::string>{"c state +0x20080 -0x0"}));
    EXPECT_EQ(c.GetState(), CTRL_HIT_MASK | CTRL_HOVER | BTN_ACTIVE);
}

TEST(OControl, ClickIsSeenOnlyByTheChangeHandlers)
{
    std::vector<std::string> log;
    RecordingControl c(&log, "c");
    c.SetState(CTRL_CLICK, true);
    EXPECT_EQ(log, (std::vector<std::string>{"c state +0x400 -0x0"}));
    EXPECT_EQ(c.stateSeen & CTRL_CLICK, CTRL_CLICK);
    // The bit is gone once SetState returns, and its removal is not logged as a change of its own.
    EXPECT_EQ(c.GetState() & CTRL_CLICK, 0u);
    c.SetState(CTRL_CLICK, true); // clicks again: the bit never stays
    EXPECT_EQ(log.size(), 2u);
}

TEST(OControl, HitTestEdges)
{
    OControl rect;
    rect.x0 = 10;
    rect.y0 = 20;
    rect.x1 = 30;
    rect.y1 = 40;
    OControl circle;
    circle.shape = OControl::SHAPE_CIRCLE;
    circle.x1 = 5;
    struct Case {
        OControl* control;
        int x, y;
        bool hit;
    };
    // The rectangle includes its low edges and excludes its high ones, so x hits from 10 to 29 and
    // y from 20 to 39. The circle includes its rim: 3,4 gives 9 + 16 = 25, which equals 5 squared,
    // while 4,4 gives 32 and misses.
    for (const Case& c : {Case{&rect, 10, 20, true}, Case{&rect, 29, 39, true}, Case{&rect, 30, 20, false},
             Case{&rect, 10, 40, false}, Case{&rect, 9, 25, false}, Case{&rect, 15, 19, false},
             Case{&circle, 3, 4, true}, Case{&circle, -3, -4, true}, Case{&circle, 4, 4, false},
             Case{&circle, 0, 0, true}}) {
        EXPECT_EQ(c.control->HitTest(c.x, c.y), c.hit ? c.control : nullptr) << c.x << "," << c.y;
    }
    // Every one of the four hit bits is needed.
    for (unsigned bit : {CTRL_ENABLED, CTRL_HITTABLE, 0x10u, 0x20u}) {
        rect.SetState(bit, false);
        EXPECT_EQ(rect.HitTest(15, 25), nullptr) << bit;
        rect.SetState(bit, true);
        EXPECT_EQ(rect.HitTest(15, 25), &rect);
    }
}
}
