/*
 * Allocates, zeroes and frees the pixel and mask blocks, keeping each stored byte count in step
 * with its block.
 */
#include "render/OBitmapData.h"

#include <cstring>
#include <new>

namespace {
bool AllocateCleared(std::unique_ptr<uint8_t[]>& block, size_t& blockBytes, size_t count)
{
    // A zero count still gets one byte, so a null block means only failure; the old block goes
    // either way.
    block.reset(new (std::nothrow) uint8_t[count > 0 ? count : 1]);
    blockBytes = 0;
    if (!block) {
        return false;
    }
    std::memset(block.get(), 0, count);
    blockBytes = count;
    return true;
}
}

OBitmapData::~OBitmapData() = default;

bool OBitmapData::AllocatePixels(size_t count)
{
    isDib = false;
    return AllocateCleared(pixels, pixelBytes, count);
}

bool OBitmapData::AllocateMask(size_t count)
{
    return AllocateCleared(mask, maskBytes, count);
}

void OBitmapData::FreePixels()
{
    pixels.reset();
    pixelBytes = 0;
    isDib = false;
}

void OBitmapData::FreeMask()
{
    mask.reset();
    maskBytes = 0;
}
