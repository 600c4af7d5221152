/*
 * Drives the root of the control tree with window events and checks which control hears each one
 * and how its state bits change. Mouse moves choose the control under the mouse, mouse buttons go
 * to that control, and other keys and characters go to the focused one; a captured control hears
 * moves as well wherever the mouse is. The root remembers the hovered, focused and captured
 * controls and a table of held keys, so most tests are sequences in which earlier events set up
 * later ones. The expected logs fix the order of calls as well as their content.
 */
#include "ui/OInterface.h"

#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

constexpr int LEFT = OInterface::KEY_LEFT_BUTTON;
constexpr int ENTER = OInterface::KEY_ENTER;
constexpr int TAB = OInterface::KEY_TAB;

// A screen of three buttons side by side, 100 pixels wide, 100 apart.
class OInterfaceTest : public ::testing::Test {
protected:
    OInterfaceTest()
    {
        ui.SetViewportSize(1024, 768);
        screen = new OGroupControl;
        ui.AddChild(screen);
        a = Button("a", 0);
        b = Button("b", 200);
        c = Button("c", 400);
    }

    RecordingControl* Button(const char* label, float left)
    {
        auto* button = new RecordingControl(&log, label, left, 0, left + 100, 100);
        screen->AddChild(button);
        return button;
    }
    // Returns the flag as the handlers left it; false means that a control vetoed the move.
    bool Move(int x, int y)
    {
        bool allow = true;
        ui.OnMouseMove(x, y, &allow);
        return allow;
    }
    void Down(int key)
    {
        bool allow = true;
        ui.OnKeyDown(key, &allow);
    }
    void Up(int key)
    {
        bool allow = true;
        ui.OnKeyUp(key, &allow);
    }
    void Press(int key)
    {
        Down(key);
        Up(key);
    }

    // Declared before ui so that it is destroyed after it: the buttons hold a pointer to this log
    // until ui deletes them.
    Log log;
    OInterface ui;
    OGroupControl* screen;
    RecordingControl* a;
    RecordingControl* b;
    RecordingControl* c;
};

TEST(OInterface, FlipY)
{
    OInterface ui;
    ui.SetViewportSize(1024, 768);
    float x = 10.5f, y = 0.0f;
    ui.FlipY(&x, &y, 0);
    EXPECT_FLOAT_EQ(x, 10.5f);
    // With a height of 768 the last row is 767, so y becomes 767 - y and flipping twice restores
    // it.
    EXPECT_FLOAT_EQ(y, 767.0f);
    y = 767.0f;
    ui.FlipY(&x, &y, 0);
    EXPECT_FLOAT_EQ(y, 0.0f);
    y = 5.0f;
    ui.FlipY(&x, &y, OInterface::Y_UP_CONVENTION);
    EXPECT_FLOAT_EQ(y, 5.0f);
}

TEST_F(OInterfaceTest, KeyTableCountsHeldKeysOnce)
{
    Down(65);
    Down(65); // the window's key repeat
    Down(66);
    EXPECT_EQ(ui.GetKeysHeld(), 2);
    // The press order is a running number that repeats advance too: 65 takes 1 and then 2, and 66
    // takes 3. The count of held keys ignores the repeat.
    EXPECT_EQ(ui.GetKeyPressOrder(65), 2);
    EXPECT_EQ(ui.GetKeyPressOrder(66), 3);
    // 0x10041 & 0xFFFF is 0x41, which is 65 again, so this is one more repeat and takes number 4.
    Down(0x10041); // the low 16 bits name the key
    EXPECT_EQ(ui.GetKeyPressOrder(65), 4);
    // The table covers keys 0 to 255. The low 16 bits of -1 are 0xFFFF, which is outside as well.
    for (int outside : {-1, 256, 1000, 0xFFFF}) {
        Down(outside);
        Up(outside);
    }
    EXPECT_EQ(ui.GetKeysHeld(), 2);
    EXPECT_FALSE(ui.IsKeyDown(256));
    EXPECT_FALSE(ui.IsKeyDown(-1));
    Up(66);
    Up(66); // not down any more: the count stays
    EXPECT_EQ(ui.GetKeysHeld(), 1);
    EXPECT_EQ(ui.GetLastReleasedKey(), 66);
    EXPECT_TRUE(ui.IsKeyDown(65));
    EXPECT_FALSE(ui.IsKeyDown(66));
}

TEST_F(OInterfaceTest, HoverFollowsTheMouse)
{
    Move(50, 50);
    Move(60, 50);
    Move(250, 50);
    Move(150, 50); // between the buttons
    // A control hears the move before it gets the hover, which gives it the chance to veto. The
    // control being left loses its hover before the next one hears anything.
    EXPECT_EQ(log,
        (Log{"a move 50,50", "a state +0x80 -0x0", "a move 60,50", "a state +0x0 -0x80", "b move 250,50",
            "b state +0x80 -0x0", "b state +0x0 -0x80"}));
    EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
    EXPECT_FLOAT_EQ(ui.GetMouseX(), 150.0f);
    EXPECT_FLOAT_EQ(ui.GetPreviousMouseX(), 250.0f);

    // A control that clears the flag is under the mouse without the hover.
    log.clear();
    b->vetoMouseMove = true;
    EXPECT_FALSE(Move(250, 50));
    EXPECT_EQ(ui.GetMouseOverControl(), b);
    EXPECT_EQ(b->GetState() & CTRL_HOVER, 0u);
    EXPECT_EQ(log, (Log{"b move 250,50"}));
}

TEST_F(OInterfaceTest, PressDragOffAndReleaseElsewhere)
{
    Move(50, 50);
    Down(LEFT);
    EXPECT_EQ(a->GetState() & (CTRL_PRESSED | CTRL_CAPTURE), CTRL_PRESSED | CTRL_CAPTURE);
    EXPECT_EQ(ui.GetCaptureControl(), a);
    log.clear();
    Move(250, 50); // the captured control hears every move, the one leaving it too
    Move(260, 50);
    EXPECT_EQ(log,
        (Log{"a move 250,50", "a state +0x0 -0x80", "b move 250,50", "b state +0x80 -0x0", "a move 260,50",
            "b move 260,50"}));
    log.clear();
    Up(LEFT);
    // The release goes to the control under the mouse, so b is clicked and focused though the
    // press began on a. Since a never hears the release, it keeps CTRL_PRESSED and loses just the
    // capture, which ends last.
    EXPECT_EQ(log,
        (Log{"b up 1", "b click 1", "b state +0x1 -0x0", "b state +0x400 -0x0", "a state +0x0 -0x100"}));
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_EQ(ui.GetFocusedControl(), b);
    EXPECT_EQ(a->GetState() & CTRL_PRESSED, CTRL_PRESSED); // until its next release
}

TEST_F(OInterfaceTest, ACapturedControlComingBackHearsTheMoveOnce)
{
    Move(50, 50);
    Down(LEFT);
    Move(150, 50);
    log.clear();
    Move(60, 50);
    // Here a is both the captured control and the one under the mouse, and must not get the event
    // once for each role.
    EXPECT_EQ(log, (Log{"a move 60,50", "a state +0x80 -0x0"}));
}

TEST_F(OInterfaceTest, MouseClickOrderAndVeto)
{
    Move(50, 50);
    Down(LEFT);
    log.clear();
    Up(LEFT);
    // The pressed bit clears before OnClick, focus and click follow if it allows them, and the
    // capture is released at the end.
    EXPECT_EQ(log,
        (Log{"a up 1", "a state +0x0 -0x200", "a click 1", "a state +0x1 -0x0", "a state +0x400 -0x0",
            "a state +0x0 -0x100"}));

    // A vetoing OnClick gets neither focus nor click, but the capture ends.
    b->vetoClick = true;
    Move(250, 50);
    Down(LEFT);
    log.clear();
    Up(LEFT);
    EXPECT_EQ(log, (Log{"b up 1", "b state +0x0 -0x200", "b click 1", "b state +0x0 -0x100"}));
    EXPECT_EQ(ui.GetFocusedControl(), a);
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);

    // The right button presses but neither captures nor clicks.
    log.clear();
    Press(OInterface::KEY_RIGHT_BUTTON);
    // These go to b under the mouse although a holds the focus.
    EXPECT_EQ(log, (Log{"b down 2", "b state +0x200 -0x0", "b up 2", "b state +0x0 -0x200"}));
}

TEST_F(OInterfaceTest, EnterAndSpaceClickTheFocusedEnabledControl)
{
    Press(ENTER);
    EXPECT_TRUE(log.empty());
    a->SetState(CTRL_FOCUS, true);
    for (int key : {ENTER, OInterface::KEY_SPACE}) {
        log.clear();
        Press(key);
        const std::string k = std::to_string(key);
        // Unlike a mouse click there is no focus change, as the control already has it, and no
        // capture to end.
        EXPECT_EQ(log,
            (Log{"a down " + k, "a state +0x200 -0x0", "a up " + k, "a state +0x0 -0x200", "a click " + k,
                "a state +0x400 -0x0"}));
    }
    a->vetoClick = true;
    log.clear();
    Press(ENTER);
    EXPECT_EQ(log.back(), "a click 13");

    // Tab may focus a disabled control; Enter does not click it.
    c->SetState(CTRL_ENABLED, false);
    // Locking the focus bit makes the walk skip b, so Tab goes from a straight to c.
    b->LockState(CTRL_FOCUS, true);
    Press(TAB);
    ASSERT_EQ(ui.GetFocusedControl(), c);
    log.clear();
    Press(ENTER);
    EXPECT_EQ(log, (Log{"c down 13", "c state +0x200 -0x0", "c up 13", "c state +0x0 -0x200"}));
}

TEST_F(OInterfaceTest, FocusKeysWrapAndAVetoStopsThem)
{
    struct Step {
        int key;
        RecordingControl* focus;
    };
    // Tab, Right (39) and Down (40) step forward; Backspace (8), Left (37) and Up (38) step back.
    // With nothing focused the first Tab picks a, and both directions wrap between a and c.
    for (const Step& step : {Step{TAB, a}, Step{39, b}, Step{40, c}, Step{TAB, a}, Step{8, c}, Step{37, b},
             Step{38, a}, Step{38, c}}) {
        Press(step.key);
        EXPECT_EQ(ui.GetFocusedControl(), step.focus) << step.key;
        EXPECT_EQ(step.focus->GetState() & CTRL_FOCUS, CTRL_FOCUS);
    }
    EXPECT_EQ(a->GetState() & CTRL_FOCUS, 0u);
    EXPECT_EQ(b->GetState() & CTRL_FOCUS, 0u);

    // The focus moves on the key's release, after the focused control has heard it, so clearing
    // the flag there is enough to keep the focus.
    c->vetoKeyUp = true; // as an edit field claims Left and Right
    Press(39);
    Press(TAB);
    EXPECT_EQ(ui.GetFocusedControl(), c);
}

TEST_F(OInterfaceTest, PressedLastsWhileAnyKeyIsHeld)
{
    a->SetState(CTRL_FOCUS, true);
    Down(65);
    Down(65);
    Up(65);
    // The repeated press counts once, so a single release is enough to end the pressed state.
    EXPECT_EQ(a->GetState() & CTRL_PRESSED, 0u);
    Down(65);
    Down(66);
    Up(65);
    EXPECT_EQ(a->GetState() & CTRL_PRESSED, CTRL_PRESSED);
    Up(66);
    EXPECT_EQ(a->GetState() & CTRL_PRESSED, 0u);
}

TEST_F(OInterfaceTest, FocusAndCaptureAreExclusive)
{
    a->SetState(CTRL_FOCUS, true);
    b->SetState(CTRL_FOCUS, true);
    EXPECT_EQ(a->GetState() & CTRL_FOCUS, 0u);
    EXPECT_EQ(ui.GetFocusedControl(), b);
    b->vetoClear = CTRL_FOCUS | CTRL_CAPTURE; // refuses to give them up
    b->SetState(CTRL_CAPTURE, true);
    // The old holder must let go before a bit can move. Since b refuses, a is denied both bits
    // instead of sharing them.
    a->SetState(CTRL_FOCUS | CTRL_CAPTURE, true);
    EXPECT_EQ(a->GetState() & (CTRL_FOCUS | CTRL_CAPTURE), 0u);
    EXPECT_EQ(ui.GetFocusedControl(), b);
    EXPECT_EQ(ui.GetCaptureControl(), b);

    log.clear();
    bool allow = true;
    ui.OnChar(65, &allow);
    EXPECT_EQ(log, (Log{"b char 65"}));
}

TEST_F(OInterfaceTest, DisablingStripsInputBitsInOneChange)
{
    Move(50, 50);
    Down(LEFT);
    a->SetState(CTRL_FOCUS, true);
    log.clear();
    a->SetState(CTRL_ENABLED, false);
    // 0x385 is the enabled bit 0x4 plus focus 0x1, hover 0x80, capture 0x100 and pressed 0x200.
    // They leave in one change, so no handler sees a disabled control that still holds input.
    EXPECT_EQ(log, (Log{"a state +0x0 -0x385"}));
    EXPECT_EQ(ui.GetFocusedControl(), nullptr);
    EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_EQ(a->GetState(), 0x38u);
}

TEST_F(OInterfaceTest, ReleaseAllKeysNeitherClicksNorMovesTheFocus)
{
    Move(50, 50);
    Down(LEFT); // held on a
    b->SetState(CTRL_FOCUS, true);
    Down(ENTER); // held on b
    Down(TAB);
    log.clear();
    ui.ReleaseAllKeys();
    // Keys are released in ascending order, not in the order of pressing: 1, 9, 13. The pressed
    // bit of b lasts until 13, its last held key. Neither Enter nor the mouse button logs a click,
    // Tab leaves the focus on b, and the hover goes last.
    EXPECT_EQ(log,
        (Log{"a up 1", "a state +0x0 -0x200", "a state +0x0 -0x100", "b up 9", "b up 13", "b state +0x0 -0x200",
            "a state +0x0 -0x80"}));
    EXPECT_EQ(ui.GetFocusedControl(), b);
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
    EXPECT_EQ(ui.GetKeysHeld(), 0);
    // Releasing this way does not record a last key, so the value is still 0 here and stays LEFT
    // after the second call below.
    EXPECT_EQ(ui.GetLastReleasedKey(), 0);

    // A capture held with no button down is released too.
    Move(50, 50);
    Down(LEFT);
    // Letting go over empty space ends the capture without a click or a focus change, which leaves
    // b focused for the check at the end.
    Move(150, 50);
    Up(LEFT);
    a->SetState(CTRL_CAPTURE, true);
    ASSERT_EQ(ui.GetCaptureControl(), a);
    ui.ReleaseAllKeys();
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_EQ(ui.GetLastReleasedKey(), LEFT);
    EXPECT_EQ(ui.GetFocusedControl(), b);
}

TEST(OInterface, FocusWalkCoversADeepTree)
{
    OInterface ui;
    auto* first = new OGroupControl;
    auto* nested = new OGroupControl;
    auto* second = new OGroupControl;
    auto* x1 = new RecordingControl(nullptr, "x1");
    auto* y1 = new RecordingControl(nullptr, "y1");
    auto* locked = new RecordingControl(nullptr, "locked");
    auto* y2 = new RecordingControl(nullptr, "y2");
    auto* x2 = new RecordingControl(nullptr, "x2");
    auto* z1 = new RecordingControl(nullptr, "z1");
    locked->LockState(CTRL_FOCUS, true);
    ui.AddChild(first);
    first->AddChild(x1);
    first->AddChild(nested);
    nested->AddChild(y1);
    nested->AddChild(locked);
    nested->AddChild(y2);
    first->AddChild(x2);
    ui.AddChild(second);
    second->AddChild(new OGroupControl); // empty branches are passed over
    second->AddChild(z1);

    // The walk is depth first in the order of adding, enters nested groups and skips the locked
    // control. Five controls accept the focus, so the sixth step shows the wrap.
    std::vector<OControl*> forward;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(ui.FocusNext());
        forward.push_back(ui.GetFocusedControl());
    }
    EXPECT_EQ(forward, (std::vector<OControl*>{x1, y1, y2, x2, z1, x1}));
    std::vector<OControl*> backward;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(ui.FocusPrevious());
        backward.push_back(ui.GetFocusedControl());
    }
    EXPECT_EQ(backward, (std::vector<OControl*>{z1, x2, y2, y1, x1, z1}));

    // With no other acceptor the walk ends where it began.
    for (RecordingControl* c : {x1, y1, y2, x2}) {
        c->LockState(CTRL_FOCUS, true);
    }
    EXPECT_FALSE(ui.FocusNext());
    EXPECT_FALSE(ui.FocusPrevious());
    EXPECT_EQ(ui.GetFocusedControl(), z1);
    // The bit must be cleared before it is locked, since a locked bit can no longer change.
    z1->SetState(CTRL_FOCUS, false);
    z1->LockState(CTRL_FOCUS, true);
    EXPECT_FALSE(ui.FocusNext());
    EXPECT_EQ(ui.GetFocusedControl(), nullptr);
}

TEST_F(OInterfaceTest, LeavingTheTreeForgetsHoverFocusAndCapture)
{
    Move(250, 50);
    Down(LEFT);
    b->SetState(CTRL_FOCUS, true);
    ASSERT_EQ(ui.GetCaptureControl(), b);
    screen->RemoveChild(b);
    EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
    EXPECT_EQ(ui.GetFocusedControl(), nullptr);
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_EQ(ui.GetLastHit(), nullptr);
    // After the removal the test owns b; the root must already have dropped its pointers to it.
    delete b;

    Move(50, 50);
    Down(LEFT);
    a->SetState(CTRL_FOCUS, true);
    delete screen; // the screen and its buttons
    EXPECT_EQ(ui.GetMouseOverControl(), nullptr);
    EXPECT_EQ(ui.GetFocusedControl(), nullptr);
    EXPECT_EQ(ui.GetCaptureControl(), nullptr);
    EXPECT_TRUE(ui.GetChildren().empty());
    // Events after the deletion reach nothing freed.
    Move(50, 50);
    Up(LEFT);
    Press(TAB);
    ui.ReleaseAllKeys();
}

TEST_F(OInterfaceTest, RemovingADirectChildClearsTheHitCache)
{
    Move(50, 50);
    auto* cover = new RecordingControl(&log, "cover", 0, 0, 100, 100);
    cover->depth = -1.0f;
    auto* spare = new RecordingControl(&log, "spare", 900, 0, 1000, 100);
    ui.AddChild(cover);
    ui.AddChild(spare);
    ui.SortChildren();
    // The move above cached a, which therefore still wins over cover, although cover is in front
    // at depth -1.
    ASSERT_EQ(ui.HitTest(50, 50), a); // the cached control keeps priority

    ui.RemoveChild(a); // not a direct child: nothing changes
    EXPECT_EQ(a->GetParent(), screen);
    EXPECT_EQ(ui.GetLastHit(), a);

    ui.RemoveChild(spare);
    delete spare;
    // Removing any direct child empties the cache, even though a was cached and is still in the
    // tree. The next test starts from the front and finds cover.
    EXPECT_EQ(ui.GetLastHit(), nullptr);
    EXPECT_EQ(ui.HitTest(50, 50), cover);
}

TEST_F(OInterfaceTest, HitTestFAndClone)
{
    // Coordinates are cut to whole pixels, so 99.9 becomes 99, the last column of a. Values that
    // do not fit an int, NaN included, have to miss before the conversion, which would be
    // undefined for them.
    EXPECT_EQ(ui.HitTestF(99.9f, 0.5f), a);
    EXPECT_EQ(ui.HitTestF(100.0f, 50.0f), nullptr);
    EXPECT_EQ(ui.HitTestF(1e20f, 50.0f), nullptr);
    EXPECT_EQ(ui.HitTestF(std::nanf(""), 50.0f), nullptr);

    Move(50, 50);
    a->SetState(CTRL_FOCUS, true);
    std::unique_ptr<OControl> clone = ui.Clone();
    auto* copy = dynamic_cast<OInterface*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<OGroupControl*>(copy->GetChildren()[0])->GetChildren().size(), 3u);
    // The clone has its own controls, so carrying over the focus or hover pointer would leave it
    // pointing into the source tree; the viewport size is copied.
    EXPECT_EQ(copy->GetFocusedControl(), nullptr);
    EXPECT_EQ(copy->GetMouseOverControl(), nullptr);
    EXPECT_EQ(copy->GetViewportHeight(), 768u);
}
}
