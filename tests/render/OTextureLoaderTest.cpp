/*
 * Builds small picture files byte by byte, or with the external cjpeg tool for JPEG, loads them
 * through LoadTexture and checks the resulting images. Most builders derive pixel values from
 * position, so one byte shows which picture pixel landed where and in which colour order. Files
 * are opened by bare name, so the temporary folder has to be the working directory while a test
 * loads. Images store the bottom row first, whatever order the file uses, and a file that cannot
 * be used yields null.
 */
#include "render/OTextureLoader.h"

#include "render/OBitmap.h"
#include "render/OTexture.h"
#include "support/TempFolder.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Low byte first: 0x0102 becomes 02 01. Put32 builds on this by writing its low half first.
void Put16(std::string& s, int v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, int v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, (v >> 16) & 0xFFFF);
}

// An uncompressed 24-bit TGA, bottom row first; pixel i has blue i, green
// 100 + i, red 200 + i.
std::string Tga(int width, int height)
{
    std::string s;
    // Zero bytes are appended as characters, because a plain string literal would end at the first
    // of them.
    s += '\0';
    s += '\0';
    s += '\2';
    s += std::string(5, '\0');
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, width);
    Put16(s, height);
    s += static_cast<char>(24);
    s += '\0';
    for (int i = 0; i < width * height; ++i) {
        s += static_cast<char>(i);
        s += static_cast<char>(100 + i);
        // Fits a byte for up to 56 pixels; beyond that the reds would wrap to 0.
        s += static_cast<char>(200 + i);
    }
    return s;
}

// A 24-bit BMP, bottom row first, rows padded to 4 bytes; colours as Tga's.
std::string Bmp(int width, int height)
{
    // Width 2 needs 6 bytes and is rounded up to 8. A 2x2 file is thus 54 header bytes plus 16, 70
    // in all.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string s = "BM";
    Put32(s, 54 + stride * height);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, width);
    Put32(s, height);
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, stride * height);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            s += static_cast<char>(i);
            s += static_cast<char>(100 + i);
            s += static_cast<char>(200 + i);
        }
        s += std::string(static_cast<size_t>(stride - width * 3), '\0');
    }
    return s;
}

// A clip file with one 2 × 2 image (top row first, blue, green, red); with
// subClip the image is a frame of a sub-clip rather than of the clip itself.
std::string Clip(int images, bool subClip, int kind = 0)
{
    std::string s = "Zelmovar clp";
    Put32(s, images);
    Put32(s, subClip ? 1 : 0);
    Put32(s, 0);
    Put32(s, 0);
    for (int n = 0; n < images; ++n) {
        Put32(s, 2);
        Put32(s, 2);
        Put32(s, kind);
        for (int i = 0; i < 4; ++i) {
            s += static_cast<char>(10 + i);
            s += static_cast<char>(20 + i);
            s += static_cast<char>(30 + i);
        }
        if (kind >= 4 && kind <= 6) {
            // The explicit length is needed because the mask starts with a zero byte. Its four
            // bytes cover the 2x2 image and follow all of its colours.
            s += std::string("\x00\xFF\x00\x40", 4); // top row first; 0 is opaque
        }
    }
    if (subClip) {
        Put32(s, 1);
        for (int v : {0, 0, 0, 0x1000000, 0, 0, 0}) {
            Put32(s, v);
        }
    }
    return s;
}

// Takes ownership of the raw pointer from LoadTexture; a failed load becomes an empty unique_ptr.
std::unique_ptr<OTexture> Load(const std::string& path, bool swap = true)
{
    return std::unique_ptr<OTexture>(LoadTexture(path, 2, swap));
}

const unsigned char* Pixels(const OTexture& t)
{
    return t.GetImage()->pixels.get();
}
}

TEST(OTextureLoader, ExtensionTable)
{
    TempFolder folder;
    folder.Write("a.TGA", Tga(2, 2));
    folder.Write("b.Bmp", Bmp(2, 2));
    // Valid TGA data under other names, so the refusals below come from the name alone: a wrong
    // extension, no dot, or tga not being the last extension.
    folder.Write("c.png", Tga(2, 2));
    folder.Write("tga", Tga(2, 2));
    folder.Write("d.tga.old", Tga(2, 2));

    auto tga = Load("a.TGA"); // red first already: no swap although asked
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(tga->GetImage()->dataFormat, 9);
    EXPECT_EQ(Pixels(*tga)[0], 200);
    EXPECT_EQ(Pixels(*tga)[2], 0);

    auto bmp = Load("b.Bmp"); // BMP pixels are blue first: swapped
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(Pixels(*bmp)[0], 200);
    EXPECT_EQ(Pixels(*bmp)[1], 100);
    EXPECT_EQ(Pixels(*bmp)[2], 0);
    auto unswapped = Load("b.Bmp", false);
    ASSERT_NE(unswapped, nullptr);
    EXPECT_EQ(Pixels(*unswapped)[0], 0);

    EXPECT_EQ(Load("c.png"), nullptr);
    EXPECT_EQ(Load("tga"), nullptr);
    EXPECT_EQ(Load("d.tga.old"), nullptr);
    EXPECT_EQ(Load("missing.tga"), nullptr);
}

TEST(OTextureLoader, NarrowTgaRowsAreCopiedOneByOne)
{
    TempFolder folder;
    for (int width : {1, 2}) {
        folder.Write("narrow.tga", Tga(width, 4));
        auto t = Load("narrow.tga");
        ASSERT_NE(t, nullptr) << width;
        const OTexObject* image = t->GetImage();
        EXPECT_EQ(image->width, width);
        // Width 1 has 3 bytes a row padded to 4, width 2 has 6 padded to 8. TGA rows carry no
        // padding, so one block copy would shift row 1 by one or two bytes; finding pixel y *
        // width at the start of row y rules that out.
        EXPECT_EQ(image->pitch, 4 * ((width * 3 + 3) / 4));
        for (int y = 0; y < 4; ++y) {
            const unsigned char* row = Pixels(*t) + y * image->pitch;
            EXPECT_EQ(row[0], 200 + y * width) << width << " row " << y;
            EXPECT_EQ(row[2], y * width) << width << " row " << y;
        }
    }
}

TEST(OTextureLoader, PicturesThatAreNoPowerOfTwoAreCut)
{
    TempFolder folder;
    folder.Write("odd.tga", Tga(3, 5));
    auto t = Load("odd.tga");
    ASSERT_NE(t, nullptr);
    const OTexObject* image = t->GetImage();
    // The size drops to the next lower powers of two by leaving pixels out, not by scaling. The
    // source must still advance by its full width of 3: steps of 2 would give 202 below instead of
    // 203.
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 4);
    // Stored row 1 starts with picture pixel 3 (the second row's first).
    EXPECT_EQ(Pixels(*t)[image->pitch], 203);
}

TEST(OTextureLoader, ClipFrames)
{
    TempFolder folder;
    folder.Write("own.clp", Clip(1, false));
    folder.Write("sub.clp", Clip(1, true));
    folder.Write("empty.clp", Clip(0, false));
    for (const char* name : {"own.clp", "sub.CLP"}) {
        auto t = Load(name[0] == 's' ? "sub.clp" : name);
        ASSERT_NE(t, nullptr) << name;
        const OTexObject* image = t->GetImage();
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        // Stored row 0 is the file's last row; swapped to red first.
        EXPECT_EQ(Pixels(*t)[0], 32) << name;
        EXPECT_EQ(Pixels(*t)[2], 12) << name;
    }
    EXPECT_EQ(Load("empty.clp"), nullptr);
}

TEST(OTextureLoader, AClipFrameWithAMaskGetsAlpha)
{
    TempFolder folder;
    folder.Write("masked.clp", Clip(1, false, 4));
    auto t = Load("masked.clp");
    ASSERT_NE(t, nullptr);
    const OTexObject* image = t->GetImage();
    EXPECT_EQ(image->dataFormat, 10);
    EXPECT_EQ(image->bytesPerPixel, 4);
    // Stored row 0 is the file's last row: mask 0x00, 0x40.
    EXPECT_EQ(Pixels(*t)[3], 255);
    EXPECT_EQ(Pixels(*t)[7], 255 - 0x40);
    // Alpha is 255 minus the mask, so the upper row's second pixel, with mask 0xFF, becomes fully
    // transparent.
    EXPECT_EQ(Pixels(*t)[image->pitch + 7], 0);
    EXPECT_EQ(Pixels(*t)[0], 32); // red first
}

TEST(OTextureLoader, CreateTextureFromBitmapNeedsPixels)
{
    OBitmap empty;
    EXPECT_EQ(CreateTextureFromBitmap(empty, 2, true), nullptr);
    OBitmap white(4, 2);
    std::unique_ptr<OTexture> t(CreateTextureFromBitmap(white, 2, false));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->flagsLow, 3u);
    EXPECT_EQ(t->flagsHigh, 1u);
    EXPECT_EQ(t->GetImage()->width, 4);
    EXPECT_EQ(t->GetImage()->dataFormat, 9);
    EXPECT_EQ(Pixels(*t)[0], 0xFF);
}

namespace {
// The shell returns 0 when it finds cjpeg; otherwise the JPEG tests skip themselves instead of
// failing.
bool HaveCjpeg()
{
    return std::system("command -v cjpeg >/dev/null 2>&1") == 0;
}

// A 64 × 64 grey picture, top row 0 growing by 4 a row, as a baseline JPEG.
void WriteGreyJpeg(const TempFolder& folder, int height, const char* options = "")
{
    std::string pgm = "P5\n64 " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        // Row 63 gets 252, the last value that fits a byte; a row 64 would wrap to 0.
        pgm += std::string(64, static_cast<char>(y * 4));
    }
    folder.Write("grey.pgm", pgm);
    const std::string command = std::string("cjpeg -quality 100 -grayscale ") + options + " grey.pgm > grey.jpg";
    ASSERT_EQ(std::system(command.c_str()), 0);
}
}

TEST(OTextureLoader, GreyJpegBecomesAnAlphaTextureBottomRowFirst)
{
    if (!HaveCjpeg()) {
        GTEST_SKIP() << "cjpeg is not installed";
    }
    TempFolder folder;
    WriteGreyJpeg(folder, 64);
    auto t = Load("grey.jpg");
    ASSERT_NE(t, nullptr);
    const OTexObject* image = t->GetImage();
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 64);
    EXPECT_EQ(image->dataFormat, 2);
    EXPECT_EQ(image->bytesPerPixel, 1);
    // JPEG is lossy, hence the tolerance. With one byte a pixel and 64 a row, offset 63 * 64
    // starts the last stored row.
    EXPECT_NEAR(Pixels(*t)[63 * 64], 0, 2);   // the picture's top row is the last row
    EXPECT_NEAR(Pixels(*t)[0], 63 * 4, 2);
}

TEST(OTextureLoader, ColourJpegDropsThePadByte)
{
    if (!HaveCjpeg()) {
        GTEST_SKIP() << "cjpeg is not installed";
    }
    TempFolder folder;
    std::string ppm = "P6\n16 16\n255\n";
    for (int i = 0; i < 256; ++i) {
        ppm += "\xC8\x64\x10";
    }
    folder.Write("colour.ppm", ppm);
    ASSERT_EQ(std::system("cjpeg -quality 100 colour.ppm > colour.jpg"), 0);
    auto t = Load("colour.jpg");
    ASSERT_NE(t, nullptr);
    const OTexObject* image = t->GetImage();
    EXPECT_EQ(image->dataFormat, 9);
    EXPECT_EQ(image->pitch, 48);
    // Column 15 catches a pad byte left in: with four bytes a pixel, offset 45 would fall on a
    // green byte and read 0x64 where 0xC8 is expected.
    for (int x : {0, 15}) {
        EXPECT_NEAR(Pixels(*t)[x * 3], 0xC8, 3);
        EXPECT_NEAR(Pixels(*t)[x * 3 + 1], 0x64, 3);
        EXPECT_NEAR(Pixels(*t)[x * 3 + 2], 0x10, 3);
    }
}

// A file cut inside its entropy data still gives the whole texture, with one
// plain line; a whole file gives none.
TEST(OTextureLoader, AJpegCutShortIsKeptAndLogged)
{
    if (!HaveCjpeg()) {
        GTEST_SKIP() << "cjpeg is not installed";
    }
    LogCapture log;
    const TempFolder& folder = log.Folder();
    WriteGreyJpeg(folder, 64);
    std::string bytes = folder.Read("grey.jpg");
    // FF DA opens the scan. Half of what follows is kept, so the headers are whole and the
    // baseline data still covers the upper rows.
    size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    folder.Write("cut.jpg", bytes.substr(0, scan + (bytes.size() - scan) / 2));
    // Taken before both loads, so the comparison shows that a file cut short is logged without
    // counting as an error.
    const int errors = g_Log.GetErrorCount();
    auto whole = Load("grey.jpg");
    auto cut = Load("cut.jpg");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetImage()->height, 64);
    EXPECT_NEAR(Pixels(*cut)[63 * 64], 0, 2); // the top rows are there
    EXPECT_EQ(g_Log.GetErrorCount(), errors);
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("ends before its last row") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("grey.jpg"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("LoadJpegTexture: cut.jpg ends before its last row"));
}

TEST(OTextureLoader, AJpegThatFailsPartWayYieldsNothing)
{
    if (!HaveCjpeg()) {
        GTEST_SKIP() << "cjpeg is not installed";
    }
    LogCapture log;
    const TempFolder& folder = log.Folder();
    // A restart marker out of sequence in the middle stops the decoder there.
    WriteGreyJpeg(folder, 64, "-restart 1");
    std::string bytes = folder.Read("grey.jpg");
    size_t marker = bytes.find("\xFF\xDA");
    // Steps to the fourth restart marker after the scan header. The mask 0xF8 accepts D0 to D7 and
    // passes over other FF bytes, such as the stuffed FF 00.
    for (int i = 0; i < 4 && marker != std::string::npos; ++i) {
        marker = bytes.find('\xFF', marker + 2);
        while (marker != std::string::npos && (static_cast<unsigned char>(bytes[marker + 1]) & 0xF8) != 0xD0) {
            marker = bytes.find('\xFF', marker + 1);
        }
    }
    ASSERT_NE(marker, std::string::npos);
    // Restart markers run from D0 to D7 in turn, so the fourth is D3 and becomes D6. Masking with
    // 7 gives the same result whether char is signed or not.
    bytes[marker + 1] = static_cast<char>(0xD0 + ((bytes[marker + 1] - 0xD0 + 3) & 7));
    folder.Write("cut.jpg", bytes);
    // Unlike a file that merely ends early, a decoder failure discards the rows read so far.
    EXPECT_EQ(Load("cut.jpg"), nullptr);
    EXPECT_TRUE(log.Contains("LoadJpegTexture: cut.jpg stops after"));
    folder.Write("junk.jpg", "not a picture");
    EXPECT_EQ(Load("junk.jpg"), nullptr);
}
