/*
 * Checks the header of a WAV image held in memory and describes where its samples lie, without
 * copying them. Parse wraps Read and logs the reason for a refusal. Read tests the length first,
 * since the field readers index the bytes unchecked, and fills the result only after the last test
 * has passed.
 */
#include "core/OWaveFile.h"

#include "core/OLog.h"

#include <cstdio>

namespace {
// Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must make sure that
// at + 1 lies inside the vector.
uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8);
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

constexpr uint32_t MAX_CHANNELS = 8;

// Both values are widened to unsigned long long, so a format may hold only %llu fields, two at
// most. Longer text is cut to 127 characters.
std::string Text(const char* format, unsigned long long a, unsigned long long b = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}
}

std::optional<OWaveFile> OWaveFile::Parse(const std::vector<uint8_t>& image, const std::string& name)
{
    std::string fault;
    std::optional<OWaveFile> wave = Read(image, fault);
    if (!wave) {
        g_Log.Error("OWaveFile::Parse: %s is refused: %s", name.c_str(), fault.c_str());
    }
    return wave;
}

std::optional<OWaveFile> OWaveFile::Read(const std::vector<uint8_t>& image, std::string& fault)
{
    if (image.size() < HEADER_SIZE) {
        fault = Text("%llu bytes, fewer than the %llu of the header", image.size(), HEADER_SIZE);
        return std::nullopt;
    }
    const uint32_t tag = Read16(image, FORMAT_OFFSET);
    const uint32_t channels = Read16(image, FORMAT_OFFSET + 2);
    const uint32_t rate = Read32(image, FORMAT_OFFSET + 4);
    const uint32_t bits = Read16(image, FORMAT_OFFSET + 14);
    const uint32_t dataSize = Read32(image, DATA_SIZE_OFFSET);

    // Compared as a remainder, so that 44 + size cannot wrap around.
    if (dataSize > image.size() - HEADER_SIZE) {
        fault = Text("it states %llu sample bytes, but only %llu follow the header", dataSize,
                     image.size() - HEADER_SIZE);
        return std::nullopt;
    }
    if (tag != static_cast<uint32_t>(FORMAT_TAG_PCM)) {
        fault = Text("format tag %llu is not PCM", tag);
        return std::nullopt;
    }
    if (channels == 0 || channels > MAX_CHANNELS) {
        fault = Text("%llu channels", channels);
        return std::nullopt;
    }
    // The rate is stored as an int below, so a value above INT32_MAX would not fit.
    if (rate == 0 || rate > static_cast<uint32_t>(INT32_MAX)) {
        fault = Text("a rate of %llu samples per second", rate);
        return std::nullopt;
    }
    if (bits != 8 && bits != 16 && bits != 32) {
        fault = Text("%llu bits per sample", bits);
        return std::nullopt;
    }

    OWaveFile wave;
    wave.format.channels = static_cast<int>(channels);
    wave.format.samplesPerSecond = static_cast<int>(rate);
    wave.format.bitsPerSample = static_cast<int>(bits);
    wave.dataSize = dataSize;
    return wave;
}
