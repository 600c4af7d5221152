/*
 * Checks that a checkbox keeps one of its state buttons enabled at a time, the one its index
 * names. Clicks sent through an OInterface step the index and wrap, while Select moves it directly
 * and ignores an index it cannot use. The box deletes the states it accepted, so the last test
 * counts destructions.
 */
#include "ui/OCheckbox.h"

#include "RecordingControl.h"
#include "ui/OButton.h"
#include "ui/OInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Button = OButton<RecordingControl>;
using Checkbox = OCheckbox<Button>;

Button* State(std::vector<std::string>* log, const char* label, int* destroyed = nullptr)
{
    auto* button = new Button;
    button->log = log;
    button->label = label;
    button->destroyed = destroyed;
    return button;
}

bool Enabled(const OControl* c)
{
    return (c->GetState() & CTRL_ENABLED) != 0;
}

TEST(OCheckbox, ClicksStepThroughTheStatesAndWrap)
{
    OInterface ui;
    auto* box = new Checkbox;
    box->x1 = 100;
    box->y1 = 100;
    ui.AddChild(box);
    Button* off = State(nullptr, "off");
    Button* on = State(nullptr, "on");
    box->AddState(off);
    box->AddState(on);
    EXPECT_EQ(box->GetIndex(), 0);
    EXPECT_TRUE(Enabled(off));
    EXPECT_FALSE(Enabled(on));

    bool allow = true;
    // The mouse must be over the box first, or the button presses below would not reach it.
    ui.OnMouseMove(50, 50, &allow);
    // With two states the index goes 0 to 1, wraps to 0, then 1 again, so the Enter click below
    // brings it back to 0.
    for (int expected : {1, 0, 1}) {
        ui.OnKeyDown(1, &allow);
        ui.OnKeyUp(1, &allow);
        EXPECT_EQ(box->GetIndex(), expected);
        EXPECT_EQ(Enabled(on), expected == 1);
        EXPECT_EQ(Enabled(off), expected == 0);
    }
    // Enter clicks the focused box the same way.
    ui.OnKeyDown(13, &allow);
    ui.OnKeyUp(13, &allow);
    EXPECT_EQ(box->GetIndex(), 0);

    // Only an exact click steps: a change that carries other bits does not.
    box->SetState(CTRL_CLICK | CTRL_PRESSED, true);
    EXPECT_EQ(box->GetIndex(), 0);
}

TEST(OCheckbox, SelectRefusesBadAndCurrentIndices)
{
    std::vector<std::string> log;
    Checkbox box;
    box.SetState(CTRL_CLICK, true); // no states: nothing to select
    EXPECT_EQ(box.GetIndex(), -1);
    box.AddState(State(&log, "s0"));
    box.AddState(State(&log, "s1"));
    log.clear();
    // Two states make 0 and 1 the valid indices; 0 is refused here because it is already selected.
    for (int index : {5, 2, -1, 0}) {
        box.Select(index);
    }
    EXPECT_EQ(box.GetIndex(), 0);
    EXPECT_TRUE(log.empty());
    box.Select(1);
    // The old state is disabled before the new one is enabled, so the two are never enabled
    // together.
    EXPECT_EQ(log, (std::vector<std::string>{"s0 state +0x0 -0x4", "s1 state +0x4 -0x0"}));
}

TEST(OCheckbox, OwnsEachStateOnce)
{
    int destroyed = 0;
    OGroupControl tree;
    Button* inTree = State(nullptr, "inTree", &destroyed);
    tree.AddChild(inTree);
    {
        Checkbox box;
        Button* s0 = State(nullptr, "s0", &destroyed);
        box.AddState(nullptr);
        box.AddState(s0);
        box.AddState(s0);
        box.AddState(inTree); // its group owns it
        box.AddState(&box);
        EXPECT_EQ(box.GetStates(), (std::vector<Button*>{s0}));
    }
    // Added twice, s0 is still deleted once; inTree is alive at this point because tree outlives
    // the box.
    EXPECT_EQ(destroyed, 1);
}
}
