/*
 * Writes small pictures with WriteBmp24 and checks the result from outside: one is read back
 * through OBitmap and compared byte by byte, and two malformed ones must be turned down.
 */
#include "BmpFile.h"

#include "render/OBitmap.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// The engine's reader gets back every pixel: rows bottom first, blue first,
// through the padding of a width that is not a multiple of four.
TEST(BmpFile, TheEnginesReaderGetsEveryPixelBack)
{
    TempFolder folder;
    MkImage image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = image.Pixel(x, y);
            // Each channel follows its own formula, so swapped axes or channels show up as wrong
            // values.
            p[0] = static_cast<uint8_t>(10 * x + 1);
            p[1] = static_cast<uint8_t>(50 * y + 2);
            p[2] = static_cast<uint8_t>(200 + x + y);
            // A 24-bit file has no room for alpha, so this value is not compared below.
            p[3] = 7;
        }
    }
    ASSERT_TRUE(WriteBmp24(folder.Path() + "/p.bmp", image));
    OBitmap bitmap;
    // The bare name works because TempFolder made its folder the current one.
    ASSERT_TRUE(bitmap.LoadFromFile("p.bmp", false));
    ASSERT_EQ(bitmap.GetWidth(), 5);
    ASSERT_EQ(bitmap.GetHeight(), 3);
    EXPECT_EQ(bitmap.GetBits(), 24);
    for (int y = 0; y < 3; ++y) {
        const uint8_t* row = bitmap.GetPixels() + static_cast<size_t>(2 - y) * bitmap.GetStride();
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            EXPECT_EQ(row[3 * x], p[2]) << x << "," << y;
            EXPECT_EQ(row[3 * x + 1], p[1]) << x << "," << y;
            EXPECT_EQ(row[3 * x + 2], p[0]) << x << "," << y;
        }
    }
}

TEST(BmpFile, AnEmptyOrInconsistentPictureIsRefused)
{
    TempFolder folder;
    MkImage broken(4, 4);
    // One byte short, the pixel data no longer matches the 4 by 4 size.
    broken.rgba.pop_back();
    EXPECT_FALSE(WriteBmp24(folder.Path() + "/e.bmp", MkImage()));
    EXPECT_FALSE(WriteBmp24(folder.Path() + "/b.bmp", broken));
}
