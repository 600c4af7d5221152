// WAV headers from outside: reading must never go past the image. Read, not
// Parse, so that the log does not grow by a line a run.
#include "core/OWaveFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> image(data, data + size);
    std::string fault;
    std::optional<OWaveFile> wave = OWaveFile::Read(image, fault);
    if (wave && wave->dataSize > 0) {
        // Touch the first and last sample byte as a player would.
        volatile uint8_t edge = image[wave->dataOffset] ^ image[wave->dataOffset + wave->dataSize - 1];
        (void)edge;
    }
    return 0;
}
