/*
 * Decodes a BMP held in memory into a 24-bit picture stored bottom row first. Read checks the
 * headers, size, format and palette in turn, then that the rows lie inside the buffer, and only
 * then creates the picture and copies into it. A refusal sets the reason and returns false; up to
 * the CreateDIB call the bitmap has not been touched.
 */
#include "render/OBmpReader.h"

#include "render/OBitmap.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t COMPRESSION_NONE = 0;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;

uint32_t U32At(const uint8_t* p)
{
    // Built byte by byte, so neither the alignment of p nor the host's byte order matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t U16At(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::string Format(const char* format, long a, long b = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}
}

bool OBmpReader::Read(const uint8_t* bytes, size_t size, OBitmap& bitmap, std::string& reason)
{
    // The extra 4 bytes cover the header size field, read just below before the rest of the header
    // is known to be there.
    if (size < FILE_HEADER_SIZE + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        reason = "not a BMP file";
        return false;
    }
    uint32_t dataOffset = U32At(bytes + 10);
    uint32_t headerSize = U32At(bytes + 14);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) {
        reason = Format("unsupported header size %ld", static_cast<long>(headerSize));
        return false;
    }
    if (size < FILE_HEADER_SIZE + headerSize) {
        reason = "truncated header";
        return false;
    }
    const uint8_t* info = bytes + FILE_HEADER_SIZE;
    int32_t width = static_cast<int32_t>(U32At(info + 4));
    int32_t rawHeight = static_cast<int32_t>(U32At(info + 8));
    int planes = U16At(info + 12);
    int bits = U16At(info + 14);
    uint32_t compression = U32At(info + 16);
    uint32_t colorsUsed = U32At(info + 32);

    bool topDown = rawHeight < 0;
    // Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart.
    int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (width < 1 || width > OBitmap::MAX_SIZE || height < 1 || height > OBitmap::MAX_SIZE || planes != 1) {
        reason = Format("bad size %ld x %ld", static_cast<long>(width), static_cast<long>(rawHeight));
        return false;
    }
    bool supported = (bits == 8 && compression == COMPRESSION_NONE) || (bits == 24 && compression == COMPRESSION_NONE)
        || (bits == 32 && (compression == COMPRESSION_NONE || compression == COMPRESSION_BITFIELDS));
    if (!supported) {
        reason = Format("%ld-bit BMP with compression %ld is not supported", bits, static_cast<long>(compression));
        return false;
    }
    if (compression == COMPRESSION_BITFIELDS) {
        // The masks follow a 40-byte header, or sit inside the larger ones.
        size_t masksAt = FILE_HEADER_SIZE + 40;
        if (size < masksAt + 12) {
            reason = "truncated bit fields";
            return false;
        }
        if (U32At(bytes + masksAt) != 0x00FF0000u || U32At(bytes + masksAt + 4) != 0x0000FF00u
            || U32At(bytes + masksAt + 8) != 0x000000FFu) {
            reason = "32-bit BMP with other than blue-green-red bit fields is not supported";
            return false;
        }
    }

    // Zeroed, so a pixel index beyond a short palette gives black.
    uint8_t palette[256][3] = {};
    if (bits == 8) {
        // A count of 0 stands for the full 256 entries.
        size_t entries = colorsUsed == 0 ? 256 : colorsUsed;
        if (entries > 256) {
            reason = Format("palette of %ld colours", static_cast<long>(colorsUsed));
            return false;
        }
        size_t paletteAt = FILE_HEADER_SIZE + headerSize;
        if (size < paletteAt + 4 * entries) {
            reason = "truncated palette";
            return false;
        }
        for (size_t i = 0; i < entries; ++i) {
            palette[i][0] = bytes[paletteAt + 4 * i];
            palette[i][1] = bytes[paletteAt + 4 * i + 1];
            palette[i][2] = bytes[paletteAt + 4 * i + 2];
        }
    }

    // File rows are padded to 4 bytes, the same rule as StrideFor: 5 pixels at 24 bits are 120
    // bits, rounded up to 128, so 16 bytes.
    size_t rowBytes = static_cast<size_t>(OBitmap::StrideFor(width, bits));
    size_t rows = static_cast<size_t>(height);
    // Dividing the bytes left by the row size avoids a product that could overflow. The offset
    // test must come first or the subtraction would wrap; rowBytes is at least 4, as width is at
    // least 1.
    if (dataOffset > size || (size - dataOffset) / rowBytes < rows) {
        reason = "truncated pixel data";
        return false;
    }
    if (!bitmap.CreateDIB(width, static_cast<int>(height), -1, 24)) {
        reason = "out of memory";
        return false;
    }
    uint8_t* pixels = bitmap.GetPixels();
    size_t stride = static_cast<size_t>(bitmap.GetStride());
    int sourceBytes = bits / 8;
    for (size_t r = 0; r < rows; ++r) {
        // Stored row 0 is the bottom: the first file row for a bottom-up file.
        size_t storedRow = topDown ? rows - 1 - r : r;
        const uint8_t* src = bytes + dataOffset + r * rowBytes;
        uint8_t* dst = pixels + storedRow * stride;
        for (int x = 0; x < width; ++x) {
            // A 32-bit pixel's fourth byte is skipped, so its alpha is lost.
            const uint8_t* p = bits == 8 ? palette[src[x]] : src + static_cast<size_t>(x) * sourceBytes;
            dst[3 * x] = p[0];
            dst[3 * x + 1] = p[1];
            dst[3 * x + 2] = p[2];
        }
    }
    return true;
}
