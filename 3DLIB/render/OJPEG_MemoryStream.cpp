/*
 * Serves JPEG bytes from a borrowed buffer, advancing a position with each read.
 */
#include "render/OJPEG_MemoryStream.h"

#include <algorithm>
#include <cstring>

OJPEG_MemoryStream::OJPEG_MemoryStream(const uint8_t* bytes, size_t count)
    : data(bytes)
    , size(count)
{
}

int OJPEG_MemoryStream::Read(uint8_t* buffer, int maximum, bool& end)
{
    if (maximum < 0) {
        return -1;
    }
    // With 10 bytes left, a request for 16 copies 10 and sets end.
    size_t count = std::min(static_cast<size_t>(maximum), size - position);
    if (count > 0) {
        std::memcpy(buffer, data + position, count);
    }
    position += count;
    end = position == size;
    return static_cast<int>(count);
}
