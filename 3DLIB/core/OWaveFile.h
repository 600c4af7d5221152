#pragma once

#include "platform/PAudioSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A WAV file with the canonical 44-byte header: the PCM wave format at byte
// 20, the sample data size at byte 40 (32-bit little-endian) and the samples
// from byte 44. The chunk tags are not examined.
struct OWaveFile {
    static constexpr size_t HEADER_SIZE = 44;
    static constexpr size_t FORMAT_OFFSET = 20;
    static constexpr size_t DATA_SIZE_OFFSET = 40;
    static constexpr int FORMAT_TAG_PCM = 1;

    PWaveFormat format;
    size_t dataOffset = HEADER_SIZE;
    size_t dataSize = 0;

    // The layout of image, or nullopt (logged with name) for a file shorter
    // than the header, one whose samples would run past its end, a format other
    // than PCM, no channels, no rate, or a sample width other than 8, 16 or 32 bits.
    static std::optional<OWaveFile> Parse(const std::vector<uint8_t>& image, const std::string& name);
    // The same without the log: nullopt with fault telling why.
    static std::optional<OWaveFile> Read(const std::vector<uint8_t>& image, std::string& fault);
};
