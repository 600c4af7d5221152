/*
 * Builds BMP and TGA files in memory, loads them into OBitmap and compares the pixels, then checks
 * filling, alpha conversion and the sharing of pixel blocks. MakeBmp writes one small picture in
 * several file forms, and ExpectTestPicture demands the same 24-bit, bottom-row-first block from
 * each. The refusal tests start from a valid file, spoil one thing and expect a false result. The
 * log's error count is global, so they compare it with a value taken just before the call.
 */
#include "render/OBitmap.h"
#include "core/OLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Low byte first, as both file formats store numbers, whatever the machine's own order: 300
// becomes 0x2C, 0x01.
void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The 4 x 2 test picture, top row first, as blue-green-red triples: top-left
// pure red, then distinct colours.
const uint8_t PICTURE[2][4][3] = {
    {{0, 0, 255}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
    {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}, {19, 20, 21}},
};

// The defaults describe a plain 24-bit, bottom-up file. Compression 3 means bit fields; 1 changes
// just the header field, as MakeBmp still writes raw pixels.
struct BmpShape {
    int bits = 24;
    uint32_t compression = 0;
    bool topDown = false;
    uint32_t headerSize = 40;
};

// The test picture in the given BMP form (palettized: one entry a pixel).
Bytes MakeBmp(const BmpShape& shape)
{
    const int w = 4;
    const int h = 2;
    Bytes palette;
    // One palette entry for each pixel in picture order, so the index is row * 4 + x: row 1, x 2
    // is entry 6, the colour {16, 17, 18}.
    if (shape.bits == 8) {
        for (const auto& row : PICTURE) {
            for (const auto& p : row) {
                palette.insert(palette.end(), {p[0], p[1], p[2], 0});
            }
        }
    }
    Bytes masks;
    // After a 40-byte header the three masks follow as a block of their own. A longer header holds
    // them itself, and they are written with it further down.
    if (shape.compression == 3 && shape.headerSize == 40) {
        Put32(masks, 0x00FF0000);
        Put32(masks, 0x0000FF00);
        Put32(masks, 0x000000FF);
    }
    // Rows fill up to a multiple of 4 bytes. At 4 pixels wide they come to 4, 12 or 16 bytes for
    // 8, 24 and 32 bits, so here no padding is added.
    int rowBytes = ((w * shape.bits + 31) / 32) * 4;
    Bytes pixels;
    for (int r = 0; r < h; ++r) {
        // A bottom-up file starts with the lowest row: r = 0 takes picture row 1.
        int pictureRow = shape.topDown ? r : h - 1 - r;
        Bytes row;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = PICTURE[pictureRow][x];
            if (shape.bits == 8) {
                row.push_back(static_cast<uint8_t>(pictureRow * 4 + x));
            } else {
                row.insert(row.end(), {p[0], p[1], p[2]});
                if (shape.bits == 32) {
                    // A fourth byte other than 0, to show that it does not leak into the 24-bit
                    // result.
                    row.push_back(0x80);
                }
            }
        }
        row.resize(static_cast<size_t>(rowBytes), 0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    Bytes info;
    Put32(info, shape.headerSize);
    Put32(info, w);
    // A negative height marks a top-down file: -2 is written as FE FF FF FF.
    Put32(info, static_cast<uint32_t>(shape.topDown ? -h : h));
    Put16(info, 1);
    Put16(info, shape.bits);
    Put32(info, shape.compression);
    Put32(info, static_cast<uint32_t>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, shape.bits == 8 ? 8 : 0);
    Put32(info, 0);
    if (shape.headerSize > 40) {
        Put32(info, 0x00FF0000);
        Put32(info, 0x0000FF00);
        Put32(info, 0x000000FF);
        info.resize(shape.headerSize, 0);
    }
    // The file header takes 14 bytes, so pixels start at 54 in the plain 24-bit file and at 86
    // with the 8-entry palette. The sum must cover the same parts as the loop that joins them
    // below.
    uint32_t offset = static_cast<uint32_t>(14 + info.size() + masks.size() + palette.size());
    Bytes file = {'B', 'M'};
    Put32(file, offset + static_cast<uint32_t>(pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    for (const Bytes* part : {&info, &masks, &palette, &pixels}) {
        file.insert(file.end(), part->begin(), part->end());
    }
    return file;
}

// A failed ASSERT leaves only this helper, not the calling test, but it does keep the reads below
// from running on a block of the wrong shape.
void ExpectTestPicture(const OBitmap& bitmap, const std::string& what)
{
    ASSERT_EQ(bitmap.GetWidth(), 4) << what;
    ASSERT_EQ(bitmap.GetHeight(), 2) << what;
    ASSERT_EQ(bitmap.GetBits(), 24) << what;
    ASSERT_EQ(bitmap.GetStride(), 12) << what;
    // Three rows of 12 bytes: the two of the picture and a spare one.
    ASSERT_GE(bitmap.GetPixelBytes(), 36u) << what;
    const uint8_t* pixels = bitmap.GetPixels();
    for (int storedRow = 0; storedRow < 2; ++storedRow) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = pixels + storedRow * 12 + 3 * x;
            const uint8_t* want = PICTURE[1 - storedRow][x];
            EXPECT_EQ(Bytes(p, p + 3), Bytes(want, want + 3)) << what << " row " << storedRow << " x " << x;
        }
    }
    // The spare row above the picture is not part of it and stays clear.
    EXPECT_EQ(Bytes(pixels + 24, pixels + 36), Bytes(12, 0)) << what;
}

TEST(OBitmap, ReadsTheCommonBmpVariantsBottomRowFirst)
{
    struct Case {
        const char* name;
        BmpShape shape;
    };
    const Case cases[] = {
        {"24-bit bottom-up", {24, 0, false, 40}},
        {"24-bit top-down", {24, 0, true, 40}},
        {"8-bit palettized", {8, 0, false, 40}},
        {"32-bit", {32, 0, false, 40}},
        {"32-bit bit fields top-down", {32, 3, true, 40}},
        {"32-bit version 5 header", {32, 3, false, 124}},
    };
    for (const Case& c : cases) {
        Bytes file = MakeBmp(c.shape);
        OBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBmp(file.data(), file.size(), c.name, true)) << c.name;
        ExpectTestPicture(bitmap, c.name);
        // The last argument of LoadBmp asks for the top-left pixel as the transparent colour. Its
        // bytes {0, 0, 255} are blue, green, red, which reads as 0xFF0000.
        EXPECT_EQ(bitmap.GetTransparentColor(), 0xFF0000) << c.name;
    }
}

TEST(OBitmap, LoadsBmpFilesThroughThePathResolver)
{
    TempFolder folder;
    Bytes file = MakeBmp({});
    folder.Write("DATA/Pic.BMP", std::string(file.begin(), file.end()));
    OBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile("data\\pic.bmp", false));
    ExpectTestPicture(bitmap, "file");
    // The false above asked for no transparent colour, which shows as -1.
    EXPECT_EQ(bitmap.GetTransparentColor(), -1);

    int errors = g_Log.GetErrorCount();
    EXPECT_FALSE(bitmap.LoadFromFile("DATA/missing.bmp", false));
    EXPECT_EQ(g_Log.GetErrorCount(), errors + 1);
}

TEST(OBitmap, RefusesOtherBmpFilesWithALogLine)
{
    Bytes good = MakeBmp({});
    // Overwrites bytes in a copy, so good stays intact for the other rows. Offsets count from the
    // start of the file: 10 is the pixel offset, 14 the header size, 18 the width, 22 the height,
    // 26 the planes and 28 the bits. The patch must fit in the file's 78 bytes.
    auto patched = [&good](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    // The width bytes 0x01, 0x40 make 16385. The most negative height is -2147483648, which cannot
    // be negated in 32 bits, so it has to be refused before the sign is dropped.
    const Case cases[] = {
        {"empty", {}},
        {"not BM", patched(0, {'P', 'K'})},
        {"OS/2 header", patched(14, {12, 0, 0, 0})},
        {"run-length 8", MakeBmp({8, 1, false, 40})},
        {"16-bit", patched(28, {16, 0})},
        {"1-bit", patched(28, {1, 0})},
        {"width 0", patched(18, {0, 0, 0, 0})},
        {"width past the limit", patched(18, {0x01, 0x40, 0, 0})},
        {"height 0", patched(22, {0, 0, 0, 0})},
        {"most negative height", patched(22, {0, 0, 0, 0x80})},
        {"two planes", patched(26, {2, 0})},
        {"data offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"cut in the pixels", Bytes(good.begin(), good.end() - 5)},
        {"cut in the header", Bytes(good.begin(), good.begin() + 30)},
        {"other bit fields", [] {
             Bytes b = MakeBmp({32, 3, false, 40});
             // The masks start at 14 + 40 = 54, so this turns the red mask 0x00FF0000 into
             // 0x00FF00FF.
             b[54] = 0xFF;
             return b;
         }()},
        {"palette of 300", [] {
             Bytes b = MakeBmp({8, 0, false, 40});
             // Bytes 46 and 47 now give 0x012C = 300 colours, more than an 8-bit index can reach.
             b[46] = 0x2C;
             b[47] = 0x01;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        OBitmap bitmap;
        int errors = g_Log.GetErrorCount();
        EXPECT_FALSE(bitmap.LoadBmp(c.file.data(), c.file.size(), c.name, true)) << c.name;
        EXPECT_EQ(g_Log.GetErrorCount(), errors + 1) << c.name;
    }
}

// An 18-byte header without image ID, its origin at 0, followed by the pixels as given. Rows are
// not padded, and a caller may pass fewer pixels than the size calls for.
Bytes MakeTga(int type, int depth, int w, int h, const Bytes& pixels)
{
    Bytes file = {0, 0, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(file, w);
    Put16(file, h);
    file.push_back(static_cast<uint8_t>(depth));
    file.push_back(0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

TEST(OBitmap, ReadsTgaRedFirstAtTheRowStride)
{
    // 32-bit: blue, green, red, alpha in the file.
    Bytes rgba = MakeTga(2, 32, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    OBitmap a;
    ASSERT_TRUE(a.LoadTga(rgba.data(), rgba.size(), "a.tga"));
    EXPECT_EQ(a.GetBits(), 32);
    // Red and blue change places and alpha stays fourth: 1, 2, 3, 4 becomes 3, 2, 1, 4.
    EXPECT_EQ(Bytes(a.GetPixels(), a.GetPixels() + 8), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));

    // 1 pixel wide, 24-bit: each 3-byte row sits at the 4-byte stride, in file order.
    Bytes narrow = MakeTga(2, 24, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    OBitmap b;
    ASSERT_TRUE(b.LoadTga(narrow.data(), narrow.size(), "b.tga"));
    ASSERT_EQ(b.GetStride(), 4);
    ASSERT_GE(b.GetPixelBytes(), 12u);
    const uint8_t* p = b.GetPixels();
    EXPECT_EQ(Bytes(p, p + 3), (Bytes{3, 2, 1}));
    EXPECT_EQ(Bytes(p + 4, p + 7), (Bytes{6, 5, 4}));
    EXPECT_EQ(Bytes(p + 8, p + 11), (Bytes{9, 8, 7}));

    Bytes grey = MakeTga(3, 8, 2, 2, {10, 20, 30, 40});
    OBitmap g;
    ASSERT_TRUE(g.LoadTga(grey.data(), grey.size(), "g.tga"));
    EXPECT_EQ(g.GetBits(), 8);
    EXPECT_EQ(g.GetStride(), 4);
    EXPECT_EQ(g.GetPixels()[0], 10);
    // The second row starts at byte 4, so its second pixel, the file's fourth, is at 5.
    EXPECT_EQ(g.GetPixels()[5], 40);
}

TEST(OBitmap, RefusesOtherTgaFiles)
{
    Bytes good = MakeTga(2, 24, 2, 2, Bytes(12, 7));
    auto patched = [&good](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        bool isError; // the short-data line is a plain line
    };
    // The short header is 17 bytes, one too few. The last row calls for 65535 * 65535 * 4 bytes,
    // about 17 thousand million, so a size worked out in 32 bits would wrap and could pass the
    // length check.
    const Case cases[] = {
        {"image-ID length 1", patched(0, 1), true},
        {"x origin 5", patched(8, 5), true},
        {"colour-mapped", patched(2, 1), true},
        {"run-length", patched(2, 10), true},
        {"24-bit grey", MakeTga(3, 24, 2, 2, Bytes(12, 7)), true},
        {"16-bit true colour", MakeTga(2, 16, 2, 2, Bytes(8, 7)), true},
        {"short header", Bytes(good.begin(), good.begin() + 17), true},
        {"cut in the pixels", Bytes(good.begin(), good.end() - 1), false},
        {"huge and empty", MakeTga(2, 32, 65535, 65535, {}), false},
    };
    for (const Case& c : cases) {
        OBitmap bitmap;
        int errors = g_Log.GetErrorCount();
        EXPECT_FALSE(bitmap.LoadTga(c.file.data(), c.file.size(), c.name)) << c.name;
        EXPECT_EQ(g_Log.GetErrorCount(), errors + (c.isError ? 1 : 0)) << c.name;
    }
    OBitmap missing;
    EXPECT_FALSE(missing.LoadFromTgaFile("no/such.tga"));
}

TEST(OBitmap, FillRectClipsToThePicture)
{
    OBitmap bitmap(10, 10);
    bitmap.SetFillColor(0x102030);
    // The values are left, top, right, bottom, the last two exclusive. The columns are cut to 0 to
    // 9, and just row 2 from the top is filled, which is stored row 9 - 2 = 7. The rest keeps the
    // white of a new bitmap.
    bitmap.FillRect(OBitmap::Rect{-5, 2, 100, 3});
    const uint8_t* pixels = bitmap.GetPixels();
    int stride = bitmap.GetStride();
    for (int storedRow = 0; storedRow < 10; ++storedRow) {
        for (int x = 0; x < 10; ++x) {
            const uint8_t* p = pixels + storedRow * stride + 3 * x;
            Bytes want = storedRow == 7 ? Bytes{0x30, 0x20, 0x10} : Bytes{0xFF, 0xFF, 0xFF};
            ASSERT_EQ(Bytes(p, p + 3), want) << storedRow << "," << x;
        }
    }
    bitmap.FillRect(OBitmap::Rect{5, 5, 5, 9}); // empty: right is exclusive
    // Column 5 of row 5 from the top: stored row 4, byte 3 * 5 = 15.
    EXPECT_EQ(pixels[4 * stride + 15], 0xFF);
}

TEST(OBitmap, ConvertTo32TakesAlphaFromTheMaskOrTheKeyColour)
{
    OBitmap masked(2, 1);
    masked.GetPixels()[0] = 9;
    OBitmapData& data = masked.EditData();
    ASSERT_TRUE(data.AllocateMask(2 + 2 + 1));
    // Mask values run opposite to alpha: 255 gives alpha 0 and 0 gives alpha 255. The mask is gone
    // after the conversion.
    data.mask[0] = 255;
    data.mask[1] = 0;
    ASSERT_TRUE(masked.ConvertTo32(-1));
    EXPECT_EQ(masked.GetBits(), 32);
    EXPECT_EQ(masked.GetMask(), nullptr);
    const uint8_t* p = masked.GetPixels();
    EXPECT_EQ(Bytes(p, p + 8), (Bytes{9, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 255}));

    // Without a mask the top-left pixel's colour becomes transparent.
    OBitmap keyed(2, 2);
    // This pixel now differs from white in its blue byte, so it alone stays opaque while the three
    // white ones get alpha 0.
    keyed.GetPixels()[0] = 1; // stored row 0, the bottom: not the key
    ASSERT_TRUE(keyed.ConvertTo32(-1));
    EXPECT_EQ(keyed.GetTransparentColor(), 0xFFFFFF);
    const uint8_t* k = keyed.GetPixels();
    EXPECT_EQ(k[3], 255);
    EXPECT_EQ(k[7], 0);
    EXPECT_EQ(k[keyed.GetStride() + 3], 0);

    OBitmap empty;
    EXPECT_FALSE(empty.ConvertTo32(-1));
}

TEST(OBitmap, SharesAndCountsPixelBlocks)
{
    // On the heap, so that it can be deleted while the copy still uses the pixels.
    auto* original = new OBitmap(4, 4);
    original->SetPosition(3, 4);
    original->SetTransparentColor(0x123456);
    original->SetAction(5, 6, 7);
    // The copy shares the pixel block, which raises its count to 2. It takes over position and
    // transparent colour, but its action starts at 0.
    OBitmap copy(*original);
    EXPECT_EQ(copy.GetData().Get(), original->GetData().Get());
    EXPECT_EQ(copy.GetData().GetCount(), 2);
    EXPECT_EQ(copy.GetX(), 3);
    EXPECT_EQ(copy.GetY(), 4);
    EXPECT_EQ(copy.GetTransparentColor(), 0x123456);
    EXPECT_EQ(copy.GetAction(), 0);
    delete original;
    // Deleting the original gives up its share only; the block lives on for the copy.
    EXPECT_EQ(copy.GetData().GetCount(), 1);
    EXPECT_EQ(copy.GetWidth(), 4);
    EXPECT_FALSE(copy.ShareData(nullptr));

    // Leaves the copy with a block that holds no pixels.
    copy.ReplaceData();
    EXPECT_FALSE(copy.HasPixels());
}

TEST(OBitmap, EmptyAndRefusedPicturesHaveNoPixelToRead)
{
    OBitmap empty;
    // -1 asks for the top-left pixel's colour; with no pixels the value stays -1. Swapping and
    // filling must also cope with an empty bitmap.
    empty.SetTransparentColor(-1);
    EXPECT_EQ(empty.GetTransparentColor(), -1);
    empty.SwapRedBlue();
    empty.FillRect();

    struct Size {
        int w;
        int h;
        int bits;
    };
    // Zero and negative sizes, one past the limit, and a depth of 16 bits: each must leave the
    // bitmap without pixels.
    for (Size s : {Size{0, 4, 24}, Size{4, 0, 24}, Size{-1, 4, 24}, Size{OBitmap::MAX_SIZE + 1, 1, 24},
                   Size{4, 4, 16}}) {
        OBitmap bitmap;
        EXPECT_FALSE(bitmap.CreateDIB(s.w, s.h, -1, s.bits)) << s.w << "x" << s.h;
        EXPECT_FALSE(bitmap.HasPixels());
    }
    OBitmap grey(1, 1);
    ASSERT_TRUE(grey.CreateDIB(1, 1, 0x0000FF, 24));
    grey.SetTransparentColor(-1);
    EXPECT_EQ(grey.GetTransparentColor(), 0x0000FF);
    grey.SwapRedBlue();
    // Reads the pixel again, so the result shows the swap: 0x0000FF has become 0xFF0000.
    grey.SetTransparentColor(-1);
    EXPECT_EQ(grey.GetTransparentColor(), 0xFF0000);
}
}
