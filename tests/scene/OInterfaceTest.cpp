/*
 * Checks the table of held keys and the y flip for mouse coordinates. ReleaseAllKeys sends a
 * key-up for each held key, lowest code first, through the virtual OnKeyUp, so a derived class
 * sees it like a real one.
 */
#include "scene/OInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class TreeInterface : public OInterface {
public:
    // The base call does the work on the key table and the last released key; the override adds a
    // record of the call.
    void OnKeyUp(int key, bool* handled) override
    {
        OInterface::OnKeyUp(key, handled);
        calls.push_back("up " + std::to_string(key));
    }
    void OnMouseMove(int x, int y, bool*) override
    {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }

    bool capture = false;
    bool mouseOver = false;
    std::vector<std::string> calls;

protected:
    bool HasCaptureControl() const override { return capture; }
    bool HasMouseOverControl() const override { return mouseOver; }
};

TEST(OInterface, KeyTableAndRelease)
{
    TreeInterface ui;
    bool handled = true;
    for (int key : {200, 1, 65, -1, 256, 1000}) {
        ui.OnKeyDown(key, &handled); // out-of-range codes are ignored
    }
    EXPECT_TRUE(ui.IsKeyDown(1));
    EXPECT_TRUE(ui.IsKeyDown(200));
    EXPECT_FALSE(ui.IsKeyDown(-1));
    EXPECT_FALSE(ui.IsKeyDown(256));
    ui.capture = true;
    ui.mouseOver = true;
    // After the three held keys, capture brings one more key-up with code 1, and mouse-over brings
    // a move to a far-off position.
    ui.ReleaseAllKeys();
    EXPECT_EQ(ui.calls,
        (std::vector<std::string>{"up 1", "up 65", "up 200", "up 1", "move -10000,-10000"}));
    EXPECT_EQ(ui.GetLastReleasedKey(), 1); // the capture's key-up came after forgetting
    EXPECT_FALSE(ui.IsKeyDown(65));

    TreeInterface idle;
    idle.OnKeyDown(13, &handled);
    idle.OnKeyUp(13, &handled);
    EXPECT_EQ(idle.GetLastReleasedKey(), 13);
    // With no key held, no capture and no mouse-over, nothing is sent, but the last released key
    // is still forgotten.
    idle.ReleaseAllKeys();
    EXPECT_EQ(idle.GetLastReleasedKey(), OInterface::NO_KEY);
    EXPECT_EQ(idle.calls, (std::vector<std::string>{"up 13"}));
}

TEST(OInterface, FlipY)
{
    OInterface ui;
    ui.SetViewportSize(1024, 768);
    float x = 10.5f, y = 0.0f;
    // Rows run from 0 to height - 1, so 0 maps to 768 - 1 = 767 and back.
    ui.FlipY(&x, &y, 0);
    EXPECT_FLOAT_EQ(x, 10.5f);
    EXPECT_FLOAT_EQ(y, 767.0f);
    y = 767.0f;
    ui.FlipY(&x, &y, 0);
    EXPECT_FLOAT_EQ(y, 0.0f);
    y = 5.0f;
    ui.FlipY(&x, &y, 1); // already the engine's convention
    EXPECT_FLOAT_EQ(y, 5.0f);
}
}
