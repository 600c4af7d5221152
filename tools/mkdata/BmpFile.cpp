/*
 * Builds an uncompressed 24-bit BMP in memory from an RGBA picture and hands it over in a single
 * write. WriteBmp24 checks the dimensions first, then sets the header fields through Put16 and
 * Put32, then copies the rows in reverse order. The buffer starts as zeros, so row padding and
 * header fields that are not set need no code.
 */
#include "BmpFile.h"

#include "platform/PFile.h"

#include <cstdio>

namespace {
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_SIZE = 40;
// Keeps the file size within the header's 32 bits.
constexpr int MAX_SIDE = 16384;

// Stores the low byte first; the caller makes sure that at + 1 lies inside the buffer.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}
}

bool WriteBmp24(const std::string& path, const MkImage& image)
{
    // The last test guards the copy loop, which reads 4 bytes for every pixel without further
    // checks.
    if (image.width <= 0 || image.height <= 0 || image.width > MAX_SIDE || image.height > MAX_SIDE
        || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "mkdata: %s: a %d x %d picture cannot be written\n", path.c_str(), image.width,
            image.height);
        return false;
    }
    // Rounds up to whole groups of 4: width 5 has 15 bytes of colour, and (15 + 3) / 4 * 4 gives
    // 16.
    const size_t pitch = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
    const size_t offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
    const size_t size = offset + pitch * image.height;
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(size));
    Put32(bytes, 10, static_cast<uint32_t>(offset));
    Put32(bytes, 14, static_cast<uint32_t>(INFO_HEADER_SIZE));
    Put32(bytes, 18, static_cast<uint32_t>(image.width));
    Put32(bytes, 22, static_cast<uint32_t>(image.height)); // positive: bottom-up
    Put16(bytes, 26, 1);                                   // planes
    Put16(bytes, 28, 24);                                  // bits a pixel; compression 0
    Put32(bytes, 34, static_cast<uint32_t>(pitch * image.height));
    Put32(bytes, 38, 2835); // 72 dpi
    Put32(bytes, 42, 2835);
    for (int y = 0; y < image.height; ++y) {
        // Here y counts file rows, so y = 0 takes the picture's bottom row.
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
        uint8_t* out = bytes.data() + offset + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < image.width; ++x) {
            out[3 * x] = row[4 * x + 2];
            out[3 * x + 1] = row[4 * x + 1];
            out[3 * x + 2] = row[4 * x];
        }
    }
    if (!PWriteFileAtomic(path, bytes.data(), bytes.size(), PPathOrigin::USER)) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
