/*
 * Checks that OWaveFile::Parse takes a fixed 44-byte header, returns the format and the position
 * of the samples, and gives an empty result for input it can't use.
 */
#include "core/OWaveFile.h"
#include "support/TestWave.h"

#include <gtest/gtest.h>

namespace {
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(OWaveFile, ReadsTheCanonicalHeader)
{
    const std::string samples(100, '\x10');
    std::optional<OWaveFile> wave = OWaveFile::Parse(Bytes(CanonicalWav(2, 22050, 16, samples) + "tail"), "a");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.channels, 2);
    EXPECT_EQ(wave->format.samplesPerSecond, 22050);
    EXPECT_EQ(wave->format.bitsPerSample, 16);
    EXPECT_EQ(wave->dataOffset, 44u);
    EXPECT_EQ(wave->dataSize, 100u); // trailing bytes are not samples
}

TEST(OWaveFile, IgnoresTheChunkTags)
{
    std::string image = CanonicalWav(1, 8000, 8, "abcd");
    // Offsets 0 and 36 hold the RIFF and data tags. Parse relies on position alone, so other tags
    // there must not matter.
    image.replace(0, 4, "JUNK");
    image.replace(36, 4, "LIST");
    EXPECT_TRUE(OWaveFile::Parse(Bytes(image), "tags"));
}

TEST(OWaveFile, RefusesBrokenFiles)
{
    const std::string four = "abcd";
    // Each image breaks one rule. For the two huge sizes, 44 + size in 32 bits gives 43 and 0,
    // which would look as if it fitted into the 48-byte file; the bounds check must not wrap.
    struct Case {
        const char* what;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"shorter than the header", CanonicalWav(1, 8000, 8, "").substr(0, 43)},
        {"data runs one byte past the end", CanonicalWav(1, 8000, 8, four, 5)},
        {"data size wraps 44 + size", CanonicalWav(1, 8000, 8, four, 0xFFFFFFFFLL)},
        {"data size just below the wrap", CanonicalWav(1, 8000, 8, four, 0xFFFFFFD4LL)},
        {"not PCM", CanonicalWav(1, 8000, 16, four, -1, 3)},
        {"no channels", CanonicalWav(0, 8000, 16, four)},
        {"no rate", CanonicalWav(1, 0, 16, four)},
        {"24-bit samples", CanonicalWav(1, 8000, 24, "abcdef")},
        {"no bits", CanonicalWav(1, 8000, 0, four)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(OWaveFile::Parse(Bytes(c.image), c.what)) << c.what;
    }
}

TEST(OWaveFile, AcceptsSamplesThatEndAtTheFileEnd)
{
    // A header with nothing after it is valid: zero samples end exactly at the file end.
    EXPECT_TRUE(OWaveFile::Parse(Bytes(CanonicalWav(1, 8000, 8, "")), "no samples"));
    std::optional<OWaveFile> wave = OWaveFile::Parse(Bytes(CanonicalWav(1, 8000, 8, "abcd", 4)), "exact");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->dataSize, 4u);
}
}
