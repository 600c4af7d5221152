/*
 * Feeds mouse and key events through an OInterface to two buttons and checks which look bit the
 * first one shows after each step. The steps build on each other: hover, focus and held keys carry
 * over from one to the next, so their order matters. A second test puts a button under a recording
 * group to see how a look change is reported along with the state change that causes it.
 */
#include "ui/OButton.h"

#include "RecordingControl.h"
#include "ui/OInterface.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <string>
#include <vector>

namespace {
using Button = OButton<RecordingControl>;
constexpr unsigned LOOKS = Button::LOOKS;

// The caller must add the button to a group, which then owns and deletes it.
Button* MakeButton(float left)
{
    auto* button = new Button;
    button->x0 = left;
    button->x1 = left + 100;
    button->y1 = 100;
    return button;
}

// The looks a button shows through a sequence of window events.
TEST(OButton, LooksFollowHoverPressAndFocus)
{
    OInterface ui;
    Button* button = MakeButton(0);
    Button* other = MakeButton(200);
    ui.AddChild(button);
    ui.AddChild(other);
    EXPECT_EQ(button->GetState() & LOOKS, BTN_NORMAL);

    auto event = [](const std::function<void(bool*)>& call) {
        bool allow = true;
        call(&allow);
    };
    auto move = [&](int x) { event([&](bool* allow) { ui.OnMouseMove(x, 50, allow); }); };
    auto down = [&](int key) { event([&](bool* allow) { ui.OnKeyDown(key, allow); }); };
    auto up = [&](int key) { event([&](bool* allow) { ui.OnKeyUp(key, allow); }); };
    struct Step {
        const char* what;
        std::function<void()> act;
        unsigned look;
    };
    // The look depends on the last event as well as on the bits: focused without hover is
    // BTN_NORMAL after the mouse leaves, but BTN_ACTIVE after Tab back.
    const Step steps[] = {
        {"hover", [&] { move(50); }, BTN_ACTIVE},
        {"press", [&] { down(1); }, BTN_PRESSED},
        {"release over it", [&] { up(1); }, BTN_ACTIVE}, // and it takes the focus
        {"move off, still focused", [&] { move(150); }, BTN_NORMAL},
        {"Enter down on the focused button", [&] { down(13); }, BTN_PRESSED},
        {"Enter up", [&] { up(13); }, BTN_ACTIVE},
        {"Tab away", [&] { down(9);
             up(9); }, BTN_NORMAL},
        {"Tab back", [&] { down(9);
             up(9); }, BTN_ACTIVE},
        {"hover while focused", [&] { move(50); }, BTN_ACTIVE},
        {"press, drag off", [&] { down(1);
             move(250); }, BTN_NORMAL},
        {"come back", [&] { move(50); }, BTN_ACTIVE},
        {"release", [&] { up(1); }, BTN_ACTIVE},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button->GetState() & LOOKS, step.look) << step.what;
        // The other button is hovered and focused along the way, and must still show exactly one
        // look at every step.
        EXPECT_EQ(std::bitset<32>(other->GetState() & LOOKS).count(), 1u) << step.what;
    }
}

TEST(OButton, TheLookTravelsWithTheChange)
{
    std::vector<std::string> log;
    RecordingGroup screen(&log, "screen");
    auto* button = new Button;
    button->label = "b";
    screen.AddChild(button);
    button->SetState(CTRL_HOVER, true);
    // The changing call asks to clear both other looks, 0x50000; the changed call lists just
    // 0x10000, because BTN_NORMAL was the one actually set.
    EXPECT_EQ(log, (std::vector<std::string>{"screen <b> changing +0x20080 -0x50000", "screen <b> changed +0x20080 -0x10000"}));
    EXPECT_EQ(button->GetState() & LOOKS, BTN_ACTIVE);
}
}
