/*
 * Checks that creating an interface and sizing it sets up the global UI camera, and that a control
 * uses that camera by default.
 */
#include "ui/O3DInterface.h"

#include "render/OCamera.h"
#include "ui/O3DControl.h"

#include <gtest/gtest.h>

namespace {
TEST(O3DInterface, KeepsTheUICameraOnTheWindow)
{
    const int savedFlags = g_UICamera.GetClearFlags();
    int x = 0, y = 0, w = 0, h = 0;
    g_UICamera.GetViewport(x, y, w, h);
    // These values differ from the expected ones, so the checks can't pass on leftovers.
    g_UICamera.SetClearFlags(14);
    g_UICamera.SetViewport(5, 5, 10, 10);
    {
        O3DInterface ui;
        EXPECT_EQ(g_UICamera.GetClearFlags(), 0); // drawing a screen clears nothing
        ui.SetViewportSize(800, 600);
        int vx = -1, vy = -1, vw = 0, vh = 0;
        g_UICamera.GetViewport(vx, vy, vw, vh);
        EXPECT_EQ(vx, 0);
        EXPECT_EQ(vy, 0);
        EXPECT_EQ(vw, 800);
        EXPECT_EQ(vh, 600);
        EXPECT_EQ(ui.GetViewportHeight(), 600u); // FlipY uses it

        O3DControl control;
        EXPECT_EQ(control.GetCamera(), &g_UICamera);
    }
    // The camera is global, so later tests would otherwise inherit this viewport.
    g_UICamera.SetClearFlags(savedFlags);
    g_UICamera.SetViewport(x, y, w, h);
}
}
