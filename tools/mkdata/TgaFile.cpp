/*
 * Lays out a whole TGA file in memory, the 18-byte header and then the pixels, and hands it to the
 * atomic writer in one piece.
 */
#include "TgaFile.h"

#include "platform/PFile.h"

#include <cstdio>

bool WriteTga32(const std::string& path, const MkImage& image)
{
    // The header keeps each side in 16 bits, hence the limit of 65535. The size test keeps the row
    // pointers below inside the buffer.
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF
        || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "mkdata: %s: a %d x %d picture cannot be written\n", path.c_str(), image.width,
            image.height);
        return false;
    }
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    // Low byte first: a width of 640 is stored as 128, 2.
    bytes[12] = static_cast<uint8_t>(image.width & 0xFF);
    bytes[13] = static_cast<uint8_t>(image.width >> 8);
    bytes[14] = static_cast<uint8_t>(image.height & 0xFF);
    bytes[15] = static_cast<uint8_t>(image.height >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // eight alpha bits, origin at the lower left
    bytes.reserve(bytes.size() + image.rgba.size());
    // The last row goes first, to match the lower-left origin declared in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = row + x * 4;
            bytes.insert(bytes.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    if (!PWriteFileAtomic(path, bytes.data(), bytes.size(), PPathOrigin::USER)) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
