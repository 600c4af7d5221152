/*
 * Builds the WAV file in memory and writes it in one call. The helpers append byte by byte, low
 * byte first whatever the machine's own order, so the order of the calls in the encoder is the
 * layout of the file.
 */
#include "WavFile.h"

#include "platform/PFile.h"

namespace {
void Put16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

void PutTag(std::vector<uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}
}

std::vector<uint8_t> EncodeWav16Mono(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: 100 samples give 200 data bytes, 236 here and a file of 244.
    Put32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, 1); // mono
    Put32(bytes, static_cast<uint32_t>(rate));
    Put32(bytes, static_cast<uint32_t>(rate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (int16_t sample : samples) {
        // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
        Put16(bytes, static_cast<uint16_t>(sample));
    }
    return bytes;
}

bool WriteWav16Mono(const std::string& path, const std::vector<int16_t>& samples, int rate)
{
    const std::vector<uint8_t> bytes = EncodeWav16Mono(samples, rate);
    return PWriteFileAtomic(path, bytes.data(), bytes.size(), PPathOrigin::USER);
}
