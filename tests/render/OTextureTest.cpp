/*
 * Checks how OTexture creates, keeps, shares and applies its image. Create rounds sizes down to
 * powers of two and leaves the current image alone when a side is not positive. Copies hold one
 * common image. No test hands a renderer to the texture: constructing a RecordingRenderer is
 * enough for later calls to reach it.
 */
#include "render/OTexture.h"

#include "LogCapture.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

TEST(OTexture, CreateTable)
{
    struct Case {
        int width, height, format;
        int expectWidth, expectHeight, bytesPerPixel, pitch;
        // True where a side shrinks: 300x200 becomes 256x128, and at 3 bytes a pixel its pitch is
        // 256 * 3 = 768. Sizes that are powers of two already, 1 included, must not log the
        // rounding line.
        bool rounded;
    };
    const Case cases[] = {
        {300, 200, 9, 256, 128, 3, 768, true},
        {8, 8, 4, 8, 8, 1, 8, false},
        {2, 2, 9, 2, 2, 3, 8, false},
        {1, 1, 10, 1, 1, 4, 4, false},
        {1, 4, 3, 1, 4, 2, 4, false},
        {600, 1023, 6, 512, 512, 3, 1536, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        OTexture t(3, 1);
        t.Create(2, c.width, c.height, c.format, true);
        OTexObject* image = t.GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.expectWidth) << c.width;
        EXPECT_EQ(image->height, c.expectHeight) << c.height;
        EXPECT_EQ(image->bytesPerPixel, c.bytesPerPixel) << c.format;
        EXPECT_EQ(image->pitch, c.pitch) << c.width;
        EXPECT_EQ(image->dataFormat, c.format);
        EXPECT_EQ(image->internalFormat, c.format);
        EXPECT_EQ(image->flags, 3);
        EXPECT_NE(image->pixels, nullptr);
        const std::string line = "Attempt to create texture with size: " + std::to_string(c.width) + "x"
            + std::to_string(c.height) + ". Rounded down to power of 2: " + std::to_string(c.expectWidth) + "x"
            + std::to_string(c.expectHeight);
        EXPECT_EQ(log.Contains(line), c.rounded) << c.width;
    }
}

TEST(OTexture, CreateWithAZeroSizeKeepsTheOldImage)
{
    LogCapture log;
    OTexture t(3, 1);
    t.Create(2, 16, 16, 9, false);
    OTexObject* old = t.GetImage();
    // Created with false as the last argument, so the image exists but has no pixel memory.
    EXPECT_EQ(old->pixels, nullptr);
    for (auto [w, h] : {std::pair{0, 16}, {16, 0}, {-5, 8}}) {
        t.Create(2, w, h, 9, true);
        EXPECT_EQ(t.GetImage(), old);
    }
    EXPECT_TRUE(log.Contains("Attempt to create texture with zero size"));
}

TEST(OTexture, CreateRefusesImagesPastTheAddressableSize)
{
    LogCapture log;
    OTexture t(3, 1);
    // Both sides are powers of two, so rounding changes nothing; at 4 bytes a pixel the image
    // would take 2^62 bytes.
    t.Create(2, 1 << 30, 1 << 30, 10, false);
    EXPECT_EQ(t.GetImage(), nullptr);
    EXPECT_TRUE(log.Contains("OTexture::Create: texture size 1073741824x1073741824 is too large"));
}

TEST(OTexture, CopiesShareTheImageAndReleaseDeletesTheName)
{
    RecordingRenderer r;
    std::vector<void*> deleted;
    r.onSet = [&](const std::string& name, void* s) {
        if (name == "DeleteTexture") {
            deleted.push_back(s);
        }
    };
    OTexObject* image = nullptr;
    {
        OTexture a(3, 1);
        a.Create(2, 4, 4, 9, true);
        image = a.GetImage();
        // Set by hand, since no GL runs here to give the image a name.
        image->textureName = 7;
        a.unit = 2;
        OTexture b(a);
        EXPECT_EQ(b.GetImage(), image);
        EXPECT_EQ(b.unit, 2);
        // b still holds the image, so nothing may be deleted until b leaves the scope.
        a.ReleaseImage();
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(deleted, std::vector<void*>({image}));
}

TEST(OTexture, ApplyHandsItselfToTheRenderer)
{
    OTexture t(3, 1);
    t.Apply(); // no renderer: nothing
    RecordingRenderer r;
    t.Apply();
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetTexture"}));
}
