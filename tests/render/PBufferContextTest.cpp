/*
 * Checks the memory estimate of a PBufferContext and the lines its Dump writes, using only fields
 * set by hand and no GL context.
 */
#include "render/PBufferContext.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(PBufferContext, VideoMemoryCountsMipmapLevelsAndCubeFaces)
{
    struct Case {
        int width, height;
        unsigned char mipmaps;
        // Kind 3 counts six faces: 4x4 gives 16 pixels * 6 bytes * 6 faces = 576. Kind 2 counts
        // one image, so 8x2 with mipmaps gives (16 + 4) * 6 = 120.
        int kind;
        int expected;
    };
    // RGBA bytes and a 16-bit depth buffer: 6 bytes a pixel, one buffer.
    const Case cases[] = {
        {256, 256, 0, 2, 256 * 256 * 6},
        // Levels 128², 64² … 1²: the sum stops when a side halves to 0.
        {4, 4, 1, 2, (16 + 4 + 1) * 6},
        {8, 2, 1, 2, (16 + 4) * 6},
        {4, 4, 0, 3, 16 * 6 * 6},
        {0, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        PBufferContext target;
        target.format.redBits = target.format.greenBits = target.format.blueBits = target.format.alphaBits = 8;
        target.format.depthBits = 16;
        target.format.doubleBuffered = 0;
        target.width = c.width;
        target.height = c.height;
        target.mipmaps = c.mipmaps;
        target.textureKind = c.kind;
        EXPECT_EQ(target.GetVideoMemorySize(), c.expected) << c.width << "x" << c.height;
    }
}

TEST(PBufferContext, DumpAddsSizeKindAndMipmaps)
{
    LogCapture log;
    PBufferContext target;
    target.width = 256;
    target.height = 128;
    target.textureKind = 2;
    target.mipmaps = 1;
    target.Dump();
    const std::vector<std::string> lines = log.Lines();
    // Guards the indices below, which count back from the end; whatever Dump logs before its last
    // three lines is left open.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "   width x height      : 256x128");
    EXPECT_EQ(lines[lines.size() - 2], "   pbuffer texture dim : 2");
    EXPECT_EQ(lines[lines.size() - 1], "   pbuffer tex mipmaps : 1");
}
