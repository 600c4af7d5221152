/*
 * Checks pixel format handling in both directions: a request record turned into window attributes,
 * and the attributes of the current context read back into such a record. The conversion cases are
 * plain data and need no display. The read-back runs first without a context, then through a
 * recording function table with scripted answers, then on offscreen contexts. Those last tests
 * build their window from a converted request, so they cover both directions together, and they
 * skip when no context can be had.
 */
#include "render/OPixelFormat.h"

#include "LogCapture.h"
#include "OffscreenWindow.h"
#include "RecordingGL.h"
#include "render/OGLFunctions.h"
#include "platform/PWindow.h"
#include "render/OVideoBuffer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
// An offscreen Mesa window and context, made by the platform's window with
// the attributes the renderer asks for.
std::unique_ptr<PWindow> OffscreenWindow(const PGLAttributes& gl)
{
    // SDL reads this variable when its video part starts, so it has to be set before the window is
    // created. The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DriverAllocations driver;
    PWindowRequest request;
    request.title = "pixel format";
    request.clientWidth = 64;
    request.clientHeight = 64;
    request.gl = gl;
    std::unique_ptr<PWindow> window = PCreateSystemWindow(request);
    // A window whose context cannot be made current is dropped, so callers test one null pointer
    // for both failures, and a window that is returned has its context current.
    if (window != nullptr && !window->MakeContextCurrent()) {
        window.reset();
    }
    return window;
}
}

TEST(OPixelFormat, RequestBecomesAttributes)
{
    struct Case {
        const char* name;
        int red, color, alpha, depth, stencil, samples;
        unsigned char doubleBuffered;
        PGLAttributes expected;
    };
    // After the name a row gives red, total colour, alpha, depth, stencil, samples and the double
    // buffer flag. The expected attributes start with double buffering and then run from colour to
    // samples in the same order.
    const Case cases[] = {
        {"defaults", 0, 16, 0, 16, 0, 0, 1, {true, 16, 0, 16, 0, 0}},
        {"true colour with alpha", 0, 24, 8, 24, 8, 4, 1, {true, 24, 8, 24, 8, 4}},
        {"no colour asks no alpha", 0, 0, 8, 24, 0, 0, 0, {false, 0, 0, 24, 0, 0}},
        {"32 colour bits", 0, 32, 0, 16, 0, 0, 1, {true, 24, 0, 16, 0, 0}},
        {"channels win over the total", 8, 16, 0, 16, 0, 0, 1, {true, 24, 0, 16, 0, 0}},
        {"negative sizes ask nothing", 0, -1, 8, -4, -8, -2, 1, {true, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        OVideoBuffer request;
        // One number serves all three channels. Red 8 adds up to 8 + 8 + 8 = 24, which beats the
        // total of 16 in its row; with red 0 the total decides.
        request.redBits = request.greenBits = request.blueBits = c.red;
        request.colorBits = c.color;
        request.alphaBits = c.alpha;
        request.depthBits = c.depth;
        request.stencilBits = c.stencil;
        request.samples = c.samples;
        request.doubleBuffered = c.doubleBuffered;
        const PGLAttributes gl = OPixelFormat::ToGLAttributes(request);
        EXPECT_EQ(gl.doubleBuffer, c.expected.doubleBuffer) << c.name;
        EXPECT_EQ(gl.colorBits, c.expected.colorBits) << c.name;
        EXPECT_EQ(gl.alphaBits, c.expected.alphaBits) << c.name;
        EXPECT_EQ(gl.depthBits, c.expected.depthBits) << c.name;
        EXPECT_EQ(gl.stencilBits, c.expected.stencilBits) << c.name;
        EXPECT_EQ(gl.samples, c.expected.samples) << c.name;
    }
}

TEST(OPixelFormat, FormatNumbersAndListsAreNotSupported)
{
    LogCapture log;
    OVideoBuffer request;
    // A format number is reported in the log but does not stop the conversion, which still gives a
    // depth of 16.
    request.formatNumber = 7;
    const PGLAttributes gl = OPixelFormat::ToGLAttributes(request);
    EXPECT_EQ(gl.depthBits, 16);
    EXPECT_TRUE(log.Contains("choosing pixel format number 7 is not supported"));
    // The array and the count start out nonzero, so the zeros checked below must have been written
    // by the call. The last entry is the one looked at, which shows that the clearing reaches the
    // end of the array.
    int numbers[3] = {4, 5, 6};
    int count = 3;
    EXPECT_FALSE(OPixelFormat::ChooseExtendedPixelFormats(request, numbers, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(numbers[2], 0);
    // The call above left the count at 0, so it is set again before being passed on.
    count = 1;
    EXPECT_FALSE(OPixelFormat::ChooseBasePixelFormat(request, numbers, count));
    EXPECT_TRUE(log.Contains("OPixelFormat::ChooseBasePixelFormat: listing pixel formats is not supported"));
}

TEST(OPixelFormat, AccelerationFromTheRendererString)
{
    // The levels are 0 for the plain software renderers, 1 for llvmpipe and 2 for a name that
    // matches none of them. A null string counts as 0.
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"), 1);
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer("softpipe"), 0);
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer("Mesa DRI swrast"), 0);
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer("Software Rasterizer"), 0);
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"), 2);
    EXPECT_EQ(OPixelFormat::AccelerationOfRenderer(nullptr), 0);
}

TEST(OPixelFormat, ReadBackWithoutContextFails)
{
    LogCapture log;
    OVideoBuffer record;
    // This test makes no context current, which is the failure wanted here. An acceleration of 0
    // is also what a software renderer gives, so the return value is what tells the two apart.
    EXPECT_FALSE(OPixelFormat::ReadPixelFormat(OGLFunctions::System(), record));
    EXPECT_EQ(record.depthBits, 0);
    EXPECT_EQ(record.acceleration, 0);
    EXPECT_TRUE(log.Contains("OPixelFormat::ReadPixelFormat: no current OpenGL context"));
}

// Every query goes through the renderer's table.
TEST(OPixelFormat, ReadBackThroughTheFunctionTable)
{
    // The recorder is reached through static functions and shared between tests, so it is reset
    // before the answers are filled in.
    RecordingGL::Reset();
    RecordingGL::Get().integers = {{GL_RED_BITS, 8}, {GL_GREEN_BITS, 8}, {GL_BLUE_BITS, 8}, {GL_ALPHA_BITS, 8},
        {GL_DEPTH_BITS, 24}, {GL_STENCIL_BITS, 8}, {GL_SAMPLE_BUFFERS, 1}, {GL_SAMPLES, 4}, {GL_DOUBLEBUFFER, 1}};
    OVideoBuffer record;
    // The field checks mean nothing after a failed read, so this one ends the test.
    ASSERT_TRUE(OPixelFormat::ReadPixelFormat(RecordingGL::Table(), record));
    EXPECT_EQ(record.redBits, 8);
    EXPECT_EQ(record.alphaBits, 8);
    EXPECT_EQ(record.depthBits, 24);
    EXPECT_EQ(record.stencilBits, 8);
    EXPECT_EQ(record.samples, 4);
    EXPECT_EQ(record.doubleBuffered, 1);
    EXPECT_EQ(record.stereo, 0);
    EXPECT_EQ(record.acceleration, 2); // "Recording renderer" is no software rasterizer
    EXPECT_EQ(RecordingGL::Count("glGetIntegerv(" + RecordingGL::Name(GL_SAMPLES) + ")"), 1);

    // No sample buffers: the sample count is not asked for.
    RecordingGL::Get().integers[GL_SAMPLE_BUFFERS] = 0;
    // Drops the calls of the first read, so the count of 0 below speaks for the second read alone.
    RecordingGL::Clear();
    // The record still holds 4 samples from the first read, so the 0 below has to be written by
    // this one.
    ASSERT_TRUE(OPixelFormat::ReadPixelFormat(RecordingGL::Table(), record));
    EXPECT_EQ(record.samples, 0);
    EXPECT_EQ(RecordingGL::Count("glGetIntegerv(" + RecordingGL::Name(GL_SAMPLES) + ")"), 0);
}

TEST(OPixelFormat, ReadBackFromAnOffscreenMesaContext)
{
    OVideoBuffer request;
    request.colorBits = 24;
    request.alphaBits = 8;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.samples = 4;
    std::unique_ptr<PWindow> window = OffscreenWindow(OPixelFormat::ToGLAttributes(request));
    // A machine without offscreen OpenGL skips the test instead of failing it.
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    OVideoBuffer record;
    ASSERT_TRUE(OPixelFormat::ReadPixelFormat(OGLFunctions::System(), record));
    EXPECT_EQ(record.redBits, 8);
    EXPECT_EQ(record.greenBits, 8);
    EXPECT_EQ(record.blueBits, 8);
    EXPECT_EQ(record.alphaBits, 8);
    // The driver may give more depth than was asked for, so this is a lower bound while the other
    // sizes are exact.
    EXPECT_GE(record.depthBits, 24);
    EXPECT_EQ(record.stencilBits, 8);
    EXPECT_EQ(record.samples, 4);
    // The offscreen driver draws into an EGL pbuffer, which has no back buffer,
    // so double buffering is not checked here.
    EXPECT_EQ(record.stereo, 0);
    // The read-back reports the channels one by one and leaves the total at 0. A record read back
    // therefore differs from its request, which had colorBits 24.
    EXPECT_EQ(record.colorBits, 0);
    EXPECT_EQ(record.accumBits, 0);
    EXPECT_EQ(record.formatNumber, 0);
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Which renderer answers depends on the machine, so the level is checked just for the one
    // whose value is known.
    if (renderer.find("llvmpipe") != std::string::npos) {
        EXPECT_EQ(record.acceleration, 1) << renderer;
    }
}

TEST(OPixelFormat, ReadBackOfASingleBufferedPlainFormat)
{
    OVideoBuffer request;
    request.doubleBuffered = 0;
    request.depthBits = 16;
    std::unique_ptr<PWindow> window = OffscreenWindow(OPixelFormat::ToGLAttributes(request));
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    OVideoBuffer record;
    ASSERT_TRUE(OPixelFormat::ReadPixelFormat(OGLFunctions::System(), record));
    EXPECT_GE(record.depthBits, 16);
    // No samples were requested, so none may appear.
    EXPECT_EQ(record.samples, 0);
}
