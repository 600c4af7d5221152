#include "platform/PSDLWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Each refused frame-buffer request leaves a small allocation inside Mesa's
// software driver; those are the driver's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n";
}

namespace {
TEST(PSDLWindow, OffscreenWindowWithContextAndSampleFallback)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    PWindowRequest request;
    request.title = "Glimmerdeep";
    request.clientWidth = 320;
    request.clientHeight = 200;
    request.gl.stencilBits = 8;
    request.gl.samples = 16; // more than the software driver offers
    // Kept to the end of the process, as the game keeps its context: once SDL
    // unloads the driver, the driver's one-time allocations look like leaks.
    static PWindow* window = PCreateSystemWindow(request).release();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    window->GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    ASSERT_TRUE(window->MakeContextCurrent());
    PGLAttributes got = window->GetGLAttributes();
    EXPECT_GE(got.depthBits, 16);
    EXPECT_GE(got.stencilBits, 8);
    EXPECT_LT(got.samples, 16);
    EXPECT_EQ(window->GetModifiers(), 0);
    window->SetCapture(true); // unsupported offscreen: harmless
    window->SetCapture(false);
    PEvent event;
    while (window->PollEvent(event)) {
    }
    window->WaitForEvent(1);
}

TEST(PSDLWindow, NoHiddenFallbackWithoutADisplay)
{
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
        GTEST_SKIP() << "a display is open";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    PWindowRequest request;
    request.title = "Glimmerdeep";
    request.clientWidth = 64;
    request.clientHeight = 64;
    EXPECT_EQ(PCreateSystemWindow(request), nullptr);
}
}
