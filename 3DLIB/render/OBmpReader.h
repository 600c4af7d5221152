#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class OBitmap;

// Reads a BMP file in memory into a 24-bit picture: 8-bit palettized, 24-bit
// and 32-bit (plain, or bit fields in blue-green-red order) uncompressed files,
// bottom-up or top-down. Anything else is refused with the reason.
class OBmpReader {
public:
    [[nodiscard]] static bool Read(const uint8_t* bytes, size_t size, OBitmap& bitmap, std::string& reason);
};
