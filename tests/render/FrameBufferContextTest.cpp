/*
 * Checks the bit sums of a frame-buffer format, the estimate of its video memory and the lines
 * that Dump logs. The Dump tests read the log back through LogCapture and compare whole lines,
 * spacing included. A context whose formatNumber was never set leaves out the number and memory
 * lines, so its dump is two lines shorter.
 */
#include "render/FrameBufferContext.h"

#include "LogCapture.h"
#include "render/OScreenMode.h"

#include <gtest/gtest.h>

TEST(OVideoBuffer, SumsAndReset)
{
    OVideoBuffer v;
    EXPECT_EQ(v.GetRGBABits(), 0);
    v.redBits = 8;
    v.greenBits = 8;
    v.blueBits = 8;
    v.alphaBits = 8;
    v.accumRedBits = 16;
    v.accumAlphaBits = 16;
    v.accumBits = 99; // a request total, not part of the sum
    EXPECT_EQ(v.GetRGBABits(), 32);
    EXPECT_EQ(v.GetAccumBits(), 32);
    // Reset clears what was read back and restores the request.
    v.colorBits = 32;
    v.Reset();
    EXPECT_EQ(v.redBits, 0);
    // The requested colour depth goes back to its default of 16, not to 0.
    EXPECT_EQ(v.colorBits, 16);
}

TEST(FrameBufferContext, VideoMemoryEstimate)
{
    OVideoBuffer f;
    f.redBits = f.greenBits = f.blueBits = f.alphaBits = 8;
    f.depthBits = 24;
    f.stencilBits = 8;
    const long long screen = 1024 * 768;
    // Colour takes 4 bytes a pixel, doubled for the back buffer, and depth with stencil takes 4
    // more: 12 * 786432 = 9437184.
    EXPECT_EQ(FrameBufferContext::EstimateVideoMemory(f, screen, screen), 9437184);
    f.doubleBuffered = 0;
    EXPECT_EQ(FrameBufferContext::EstimateVideoMemory(f, screen, screen), 8 * 786432);
    f.samples = 4;
    f.stereo = 1;
    // Four samples and two stereo views multiply the whole 8 bytes a pixel by 8.
    EXPECT_EQ(FrameBufferContext::EstimateVideoMemory(f, screen, screen), 8 * 786432 * 8);
    f.samples = 1 << 20;
    // The product is far past the int range, so the estimate stops at the largest int instead of
    // wrapping.
    EXPECT_EQ(FrameBufferContext::EstimateVideoMemory(f, screen, screen), 2147483647);
}

TEST(FrameBufferContext, DumpOfARequestHasNoNumberLines)
{
    LogCapture log;
    FrameBufferContext c;
    c.format.acceleration = 1;
    c.format.swapMethod = 2;
    c.format.redBits = 5;
    c.format.greenBits = 6;
    c.format.blueBits = 5;
    c.format.stencilBits = 8;
    c.format.samples = 4;
    c.Dump();
    const std::vector<std::string> expected = {
        "   acceleration        : OpenGL mini-driver",
        "   color bits RxGxBxA  : 5x6x5x0",
        "   accum bits RxGxBxA  : 0x0x0x0",
        "   depth x stencil bits: 16x8",
        "   FSAA sapmles        : 4",
        "   num of AUX buffers  : 0",
        "   double buffered     : 1",
        "   stereo buffered     : 0",
        "   swap method         : exchange",
        "   supports pbuffer    : 0",
        "   supports texture bind:0",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(FrameBufferContext, DumpNamesEveryAccelerationAndSwapMethod)
{
    struct Case {
        int acceleration, swap;
        const char* accelerationLine;
        const char* swapLine;
    };
    // The last row holds values without a name of their own: 7 reads as full hardware, like 2, and
    // 9 as unknown, like 0.
    const Case cases[] = {
        {0, 1, "   acceleration        : software", "   swap method         : copy"},
        {2, 0, "   acceleration        : full hardware", "   swap method         : unknown"},
        {7, 9, "   acceleration        : full hardware", "   swap method         : unknown"},
    };
    for (const Case& k : cases) {
        // Made anew for each case, so that the line numbers below start at 0.
        LogCapture log;
        FrameBufferContext c;
        c.format.formatNumber = 3;
        c.format.acceleration = k.acceleration;
        c.format.swapMethod = k.swap;
        c.Dump();
        const std::vector<std::string> lines = log.Lines();
        // Stops the test before the indexes below could run past a shorter list.
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[0], "Format number          : 3");
        // Searching backwards from position 0 can match only at the start. The number after it
        // depends on the current screen mode, so it is not compared.
        EXPECT_EQ(lines[1].rfind("   video memory size   : ", 0), 0u);
        EXPECT_EQ(lines[2], k.accelerationLine);
        EXPECT_EQ(lines[10], k.swapLine);
    }
}

TEST(FrameBufferContext, TheEstimateUsesTheScreenSize)
{
    LogCapture log;
    const OScreenMode saved = g_ScreenMode;
    g_ScreenMode.width = 1024;
    g_ScreenMode.height = 768;
    FrameBufferContext c;
    c.format.formatNumber = 1;
    c.format.redBits = c.format.greenBits = c.format.blueBits = c.format.alphaBits = 8;
    c.format.depthBits = 24;
    c.format.stencilBits = 8;
    EXPECT_EQ(c.GetVideoMemorySize(), 9437184);
    c.Dump();
    // The global mode is put back before the first ASSERT, which could otherwise leave the test
    // with the changed size in place.
    g_ScreenMode = saved;
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Format number          : 1");
    EXPECT_EQ(lines[1], "   video memory size   : 9437184 bytes");
}
