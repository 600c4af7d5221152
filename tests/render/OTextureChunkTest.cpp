/*
 * Writes textures and materials as chunks in memory, reads them back and compares, then feeds the
 * readers chunks whose counts, sizes or nesting do not add up. Reopen turns a finished
 * OChunkWriter into a reader, and Read picks a top-level chunk by index. Round trips use the
 * classes' own Write, while malformed input is built field by field, partly through ImageChunk.
 * Read fails when its chunk cannot be entered; bad content inside costs just the affected field,
 * image or texture.
 */
#include "render/OMaterial.h"
#include "render/OTexture.h"

#include "LogCapture.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// The writer's chunks as a file in memory, opened for reading.
std::unique_ptr<OChunkReader> Reopen(const OChunkWriter& writer)
{
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    // The file name given below is the one that the expected log messages quote.
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.SaveToBuffer(bytes));
    auto reader = std::make_unique<OChunkReader>();
    EXPECT_GT(reader->OpenFromMemory("test.yrn", bytes), 0);
    return reader;
}

OPtr<OTexture> PaintedTexture(int seed)
{
    OPtr<OTexture> t(new OTexture(3, 1));
    // Four pixels of three bytes make a 12-byte row, so two rows hold 24 bytes, seed to seed + 23.
    // The first byte equals the seed, which tells a test which texture it has got.
    t->Create(2, 4, 2, 9, true);
    OTexObject* image = t->GetImage();
    for (int i = 0; i < image->pitch * image->height; ++i) {
        image->pixels[i] = static_cast<unsigned char>(seed + i);
    }
    return t;
}

constexpr uint32_t IMAGE_FIELD = OChunkReader::FLAG_HANDLE | 41;
}

TEST(OTextureChunk, RoundTrip)
{
    OPtr<OTexture> t = PaintedTexture(7);
    t->enabled = 0;
    t->flagsLow = 0x00F00030;
    t->flagsHigh = 0x12;
    t->unit = 5;
    OTexObject* image = t->GetImage();
    image->filterMode = 1;
    image->anisotropy = 4;
    image->internalFormat = 10;
    image->flags = 1;
    // The matrix and the colour are optional and held by pointer. genPlanes stays null, so the
    // read is checked for an absent part too.
    t->textureMatrix.Reset(new OMatrix4);
    t->textureMatrix->SetIdentity();
    t->textureMatrix->m[12] = 0.5f;
    t->envColor.Reset(new OVector4(0.1f, 0.2f, 0.3f, 0.4f));

    OChunkWriter writer;
    t->Write(writer, "tex");
    auto reader = Reopen(writer);
    OTexture back(3, 1);
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.enabled, 0);
    EXPECT_EQ(back.flagsLow, 0x00F00030u);
    EXPECT_EQ(back.flagsHigh, 0x12u);
    EXPECT_EQ(back.unit, 5);
    const OTexObject* read = back.GetImage();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width, 4);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->dataFormat, 9);
    EXPECT_EQ(read->internalFormat, 10);
    EXPECT_EQ(read->filterMode, 1);
    EXPECT_EQ(read->anisotropy, 4);
    EXPECT_EQ(read->flags, 1);
    ASSERT_NE(read->pixels, nullptr);
    EXPECT_EQ(std::memcmp(read->pixels.get(), image->pixels.get(), 24), 0);
    ASSERT_TRUE(back.textureMatrix);
    EXPECT_FLOAT_EQ(back.textureMatrix->m[12], 0.5f);
    EXPECT_FALSE(back.genPlanes);
    ASSERT_TRUE(back.envColor);
    EXPECT_FLOAT_EQ(back.envColor->w, 0.4f);
}

TEST(OTextureChunk, ATextureWithoutImageReadsNone)
{
    OTexture t(3, 1);
    OChunkWriter writer;
    t.Write(writer, nullptr);
    auto reader = Reopen(writer);
    OTexture back(3, 1);
    back.Create(2, 2, 2, 9, false); // emptied by the read
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.GetImage(), nullptr);
}

namespace {
// A texture chunk whose image chunk holds the given fields.
std::unique_ptr<OChunkReader> ImageChunk(const std::vector<std::pair<uint32_t, const int32_t*>>& ints,
    const unsigned char* pixels, uint32_t pixelCount, const uint16_t* filter)
{
    // Only the addresses of these two are used, to identify the texture chunk and the image chunk.
    static OTexture owner(3, 1);
    static int imageIdentity;
    OChunkWriter writer;
    writer.BeginChunk(33, nullptr, &owner);
    // The handle field announces one image; the image's own chunk then follows inside the still
    // open texture chunk, hence the two EndChunk calls.
    writer.WriteFieldBytes(IMAGE_FIELD, 13, nullptr, 8, 1);
    writer.BeginChunk(41, nullptr, &imageIdentity);
    // In the callers 8 is the width, 9 the height and 5 the data format. A field missing from the
    // list is not written at all, and neither are null pixels or a null filter.
    for (const auto& [field, value] : ints) {
        writer.WriteField(OChunkReader::CODE_INTEGER, field, value, 1);
    }
    if (pixels != nullptr) {
        writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER, 10, pixels, pixelCount);
    }
    if (filter != nullptr) {
        writer.WriteField(OChunkReader::CODE_INTEGER, 3, filter, 1);
    }
    writer.EndChunk();
    writer.EndChunk();
    return Reopen(writer);
}
}

TEST(OTextureChunk, AMismatchedPixelCountKeepsTheImageWithoutPixels)
{
    LogCapture log;
    // A 4x4 image in format 10 has four bytes a pixel and needs 64, not the 10 supplied. Read
    // keeps size, format and filter and drops the pixels.
    const int32_t width = 4, height = 4, format = 10;
    const unsigned char pixels[10] = {};
    const uint16_t filter = 0;
    auto reader = ImageChunk({{8, &width}, {9, &height}, {5, &format}}, pixels, 10, &filter);
    OTexture t(3, 1);
    ASSERT_TRUE(t.Read(*reader, 0));
    const OTexObject* image = t.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(image->dataFormat, 10);
    EXPECT_EQ(image->filterMode, 0);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_TRUE(log.Contains("10 pixel bytes in test.yrn do not fill a 4x4 image"));
}

TEST(OTextureChunk, HostileSizesAreRefusedBeforeAnyArithmetic)
{
    LogCapture log;
    struct Case {
        int32_t width, height;
        bool image;
    };
    // 16384 is the largest side accepted and 16385 the first refused; 2147483647 times 4 would
    // overflow a 32-bit int. The last case gets its image although one byte cannot fill it, since
    // a wrong pixel count costs just the pixels. Read succeeds even where the image is refused.
    for (const Case& c : {Case{0x7FFFFFFF, 4, false}, Case{4, 16385, false}, Case{-3, 4, false},
             Case{16384, 1, true}}) {
        const unsigned char pixels[1] = {};
        auto reader = ImageChunk({{8, &c.width}, {9, &c.height}}, pixels, 1, nullptr);
        OTexture t(3, 1);
        ASSERT_TRUE(t.Read(*reader, 0));
        EXPECT_EQ(t.GetImage() != nullptr, c.image) << c.width << "x" << c.height;
    }
    EXPECT_TRUE(log.Contains("OTexture::Read: image of 2147483647x4 in test.yrn is larger than 16384"));
}

TEST(OTextureChunk, AnImageWithoutPixelsOrSizeFollowsCreate)
{
    LogCapture log;
    const int32_t width = 300, height = 8;
    auto sized = ImageChunk({{8, &width}, {9, &height}}, nullptr, 0, nullptr);
    OTexture t(3, 1);
    ASSERT_TRUE(t.Read(*sized, 0));
    ASSERT_NE(t.GetImage(), nullptr);
    // 300 is cut to 256, the next lower power of two.
    EXPECT_EQ(t.GetImage()->width, 256);
    EXPECT_EQ(t.GetImage()->pixels, nullptr);

    // Read into the same t, so the null image also shows that the earlier 256-wide one was let go.
    auto empty = ImageChunk({}, nullptr, 0, nullptr);
    ASSERT_TRUE(t.Read(*empty, 0));
    EXPECT_EQ(t.GetImage(), nullptr);
    EXPECT_TRUE(log.Contains("Attempt to create texture with zero size"));
}

TEST(OMaterialChunk, RoundTripWithTextures)
{
    OMaterial m;
    m.enabled = 0;
    m.flags = 0x2D;
    m.ambient.Set(0.1f, 0.2f, 0.3f, 0.4f);
    m.emission.Set(1, 0, 1, 0);
    m.shininess = 12.0f;
    m.AddTexture(PaintedTexture(1));
    m.AddTexture(PaintedTexture(50));
    m.GetTextureSlot(1)->flagsHigh = OTexture::ENV_REPLACE;
    OChunkWriter writer;
    m.Write(writer, "material");
    auto reader = Reopen(writer);
    OMaterial back;
    back.AddTexture(PaintedTexture(3)); // replaced by the read
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.enabled, 0);
    EXPECT_EQ(back.flags, 0x2D);
    EXPECT_FLOAT_EQ(back.ambient.z, 0.3f);
    EXPECT_FLOAT_EQ(back.emission.x, 1.0f);
    EXPECT_FLOAT_EQ(back.shininess, 12.0f);
    // Two, not three: the texture added beforehand does not survive. Pixel value 50 in slot 1
    // shows that the order was kept.
    ASSERT_EQ(back.GetTextureCount(), 2);
    EXPECT_EQ(back.GetTextureSlot(1)->flagsHigh, OTexture::ENV_REPLACE);
    EXPECT_EQ(back.GetTextureSlot(1)->GetImage()->pixels[0], 50);
}

TEST(OMaterialChunk, NineTexturesYieldSeven)
{
    OMaterial m;
    OChunkWriter writer;
    writer.BeginChunk(32, nullptr, &m);
    // The list announces nine handles, and nine texture chunks follow. The material keeps seven;
    // unit 6 in slot 6 shows that the first ones win, and asking for slot 7 gives null.
    writer.WriteFieldBytes(OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | 33, 7, nullptr, 8, 9);
    std::vector<OPtr<OTexture>> textures;
    for (int i = 0; i < 9; ++i) {
        textures.push_back(PaintedTexture(i));
        textures.back()->unit = static_cast<unsigned short>(i);
        textures.back()->Write(writer, nullptr);
    }
    writer.EndChunk();
    auto reader = Reopen(writer);
    OMaterial back;
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.GetTextureCount(), 7);
    EXPECT_EQ(back.GetTextureSlot(6)->unit, 6);
    EXPECT_EQ(back.GetTextureSlot(7).Get(), nullptr);
}

TEST(OMaterialChunk, TheTextureListEndsAtAChildThatCannotBeEntered)
{
    OMaterial m;
    OChunkWriter writer;
    writer.BeginChunk(32, nullptr, &m);
    // The list claims three textures but holds one.
    writer.WriteFieldBytes(OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | 33, 7, nullptr, 8, 3);
    OPtr<OTexture> only = PaintedTexture(9);
    only->Write(writer, nullptr);
    writer.EndChunk();
    OMaterial second;
    second.shininess = 3.0f;
    second.Write(writer, "next");
    auto reader = Reopen(writer);
    OMaterial back;
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.GetTextureCount(), 1);
    // The failed entry must not leave the reader inside the material chunk, or index 1 below would
    // be looked up among its children instead of finding the second material.
    EXPECT_EQ(reader->GetDepth(), 0u);
    OMaterial next;
    ASSERT_TRUE(next.Read(*reader, 1));
    EXPECT_FLOAT_EQ(next.shininess, 3.0f);
}

TEST(OMaterialChunk, FieldsWithOtherCountsKeepTheirValues)
{
    OMaterial m;
    const int32_t twoFlags[2] = {0x11, 0x22};
    const float shininess[3] = {1, 2, 3};
    OChunkWriter writer;
    writer.BeginChunk(32, nullptr, &m);
    // Read expects one value in each of these fields. Given two flags and three floats it takes
    // none of them, so flags keeps the 0x55 set below and shininess its initial 128.
    writer.WriteField(OChunkReader::CODE_INTEGER, 1, twoFlags, 2);
    writer.WriteField(OChunkReader::CODE_FLOAT, 6, shininess, 3);
    writer.EndChunk();
    auto reader = Reopen(writer);
    OMaterial back;
    back.flags = 0x55;
    ASSERT_TRUE(back.Read(*reader, 0));
    EXPECT_EQ(back.flags, 0x55);
    EXPECT_FLOAT_EQ(back.shininess, 128.0f);
    EXPECT_EQ(back.enabled, 1);
}

TEST(OMaterialChunk, ReadFailsOnlyWhenTheChunkCannotBeEntered)
{
    OChunkWriter writer;
    OMaterial m;
    m.Write(writer, nullptr);
    auto reader = Reopen(writer);
    OMaterial back;
    // The writer holds a single top-level chunk, so index 5 does not exist.
    EXPECT_FALSE(back.Read(*reader, 5));
}
