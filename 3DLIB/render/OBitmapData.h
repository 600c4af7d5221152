#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The pixel block that bitmaps share (through OPtr). Rows are stored bottom
// row first, stride bytes apart; a block made as a picture (a "DIB") has one
// spare row above the picture. The sizes of both blocks are kept so that no
// reader has to trust width, height and stride alone.
class OBitmapData {
public:
    virtual ~OBitmapData();

    // A cleared block of count bytes; false when it cannot be allocated.
    [[nodiscard]] bool AllocatePixels(size_t count);
    [[nodiscard]] bool AllocateMask(size_t count);
    void FreePixels();
    void FreeMask();

    std::unique_ptr<uint8_t[]> pixels;
    size_t pixelBytes = 0;
    // Optional, one byte a pixel, bottom row first, width bytes a row plus
    // width + 1 spare bytes after the last row; 0 opaque, 255 transparent.
    std::unique_ptr<uint8_t[]> mask;
    size_t maskBytes = 0;
    int width = 0;
    int height = 0;
    int bits = 24;
    int stride = 0;
    bool isDib = false;
};
