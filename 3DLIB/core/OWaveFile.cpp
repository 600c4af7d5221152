#include "core/OWaveFile.h"

#include "core/OLog.h"

namespace {
uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8);
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

constexpr uint32_t MAX_CHANNELS = 8;
}

std::optional<OWaveFile> OWaveFile::Parse(const std::vector<uint8_t>& image, const std::string& name)
{
    if (image.size() < HEADER_SIZE) {
        g_Log.Error("OWaveFile::Parse: %s has %zu bytes, fewer than the %zu of the header", name.c_str(),
                    image.size(), HEADER_SIZE);
        return std::nullopt;
    }
    const uint32_t tag = Read16(image, FORMAT_OFFSET);
    const uint32_t channels = Read16(image, FORMAT_OFFSET + 2);
    const uint32_t rate = Read32(image, FORMAT_OFFSET + 4);
    const uint32_t bits = Read16(image, FORMAT_OFFSET + 14);
    const uint32_t dataSize = Read32(image, DATA_SIZE_OFFSET);

    // Compared as a remainder, so that 44 + size cannot wrap around.
    if (dataSize > image.size() - HEADER_SIZE) {
        g_Log.Error("OWaveFile::Parse: %s states %u sample bytes, but only %zu follow the header", name.c_str(),
                    dataSize, image.size() - HEADER_SIZE);
        return std::nullopt;
    }
    if (tag != static_cast<uint32_t>(FORMAT_TAG_PCM)) {
        g_Log.Error("OWaveFile::Parse: %s has format tag %u, not PCM", name.c_str(), tag);
        return std::nullopt;
    }
    if (channels == 0 || channels > MAX_CHANNELS) {
        g_Log.Error("OWaveFile::Parse: %s has %u channels", name.c_str(), channels);
        return std::nullopt;
    }
    if (rate == 0 || rate > static_cast<uint32_t>(INT32_MAX)) {
        g_Log.Error("OWaveFile::Parse: %s has a rate of %u samples per second", name.c_str(), rate);
        return std::nullopt;
    }
    if (bits != 8 && bits != 16 && bits != 32) {
        g_Log.Error("OWaveFile::Parse: %s has %u bits per sample", name.c_str(), bits);
        return std::nullopt;
    }

    OWaveFile wave;
    wave.format.channels = static_cast<int>(channels);
    wave.format.samplesPerSecond = static_cast<int>(rate);
    wave.format.bitsPerSample = static_cast<int>(bits);
    wave.dataSize = dataSize;
    return wave;
}
