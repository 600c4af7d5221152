#include "render/OTexture.h"

#include "core/OLog.h"
#include "core/OMath.h"
#include "render/OBitmap.h"
#include "render/ORenderer.h"

#include <algorithm>
#include <cstring>

#include <climits>
#include <new>

OTexture::OTexture(unsigned int flagsLow, unsigned int flagsHigh)
    : O3DState(1), flagsLow(flagsLow), flagsHigh(flagsHigh)
{
}

OTexture::OTexture(const OBitmap& bitmap, int target, unsigned int flagsLow, unsigned int flagsHigh)
    : OTexture(flagsLow, flagsHigh)
{
    const int bits = bitmap.GetBits();
    const int format = bits == 8 ? 4 : (bits == 16 ? 8 : (bits == 24 ? 9 : 10));
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0) {
        return;
    }
    Create(target, width, height, format, true);
    OTexObject* created = GetImage();
    const unsigned char* source = bitmap.GetPixels();
    if (created == nullptr || created->pixels == nullptr || source == nullptr) {
        return;
    }
    // Row by row: a narrow picture's rows can be shorter than the texture's
    // pitch, and a rounded-down texture is smaller than the picture.
    const long long stride = bitmap.GetStride();
    const long long available = static_cast<long long>(bitmap.GetPixelBytes());
    const long long sourceRow = std::min<long long>(stride, static_cast<long long>(width) * ((bits + 7) / 8));
    const long long rowBytes = std::min<long long>(sourceRow, created->pitch);
    const int rows = std::min(height, created->height);
    for (int y = 0; y < rows && rowBytes > 0; ++y) {
        const long long offset = y * stride;
        if (offset + rowBytes > available) {
            break;
        }
        std::memcpy(created->pixels.get() + static_cast<size_t>(y) * created->pitch, source + offset,
            static_cast<size_t>(rowBytes));
    }
}

OTexture::OTexture(const OTexture& other) : O3DState(other), flagsLow(other.flagsLow), flagsHigh(other.flagsHigh)
{
    *this = other;
}

OTexture& OTexture::operator=(const OTexture& other)
{
    enabled = other.enabled;
    flagsLow = other.flagsLow;
    flagsHigh = other.flagsHigh;
    unit = other.unit;
    image = other.image;
    genPlanes = other.genPlanes;
    eyeMatrix = other.eyeMatrix;
    textureMatrix = other.textureMatrix;
    envColor = other.envColor;
    return *this;
}

OTexture::~OTexture() = default;

int OTexture::BytesPerPixel(int format)
{
    switch (format) {
    case 1:
    case 2:
    case 4:
        return 1;
    case 3:
    case 5:
    case 8:
        return 2;
    case 6:
    case 9:
        return 3;
    default:
        return 4;
    }
}

void OTexture::Create(int target, int width, int height, int format, bool allocate)
{
    if (width < 1 || height < 1) {
        g_Log.Error("Attempt to create texture with zero size");
        return;
    }
    const int roundedWidth = FloorPowerOfTwo(width);
    const int roundedHeight = FloorPowerOfTwo(height);
    if (roundedWidth != width || roundedHeight != height) {
        g_Log.Error("Attempt to create texture with size: %dx%d. Rounded down to power of 2: %dx%d\n", width, height,
            roundedWidth, roundedHeight);
    }
    const int bytesPerPixel = BytesPerPixel(format);
    const long long pitch = ((static_cast<long long>(roundedWidth) * bytesPerPixel * 8 + 31) / 32) * 32 / 8;
    if (pitch * roundedHeight > INT_MAX) {
        g_Log.Error("OTexture::Create: texture size %dx%d is too large", roundedWidth, roundedHeight);
        return;
    }
    std::unique_ptr<unsigned char[]> pixels;
    if (allocate) {
        pixels.reset(new (std::nothrow) unsigned char[static_cast<size_t>(pitch * roundedHeight)]);
        if (!pixels) {
            g_Log.Error("OTexture::Create: no memory for a %dx%d texture", roundedWidth, roundedHeight);
            return;
        }
    }
    OTexObject* created = new OTexObject;
    created->target = target;
    created->width = roundedWidth;
    created->height = roundedHeight;
    created->dataFormat = format;
    created->internalFormat = format;
    created->bytesPerPixel = static_cast<unsigned short>(bytesPerPixel);
    created->pitch = static_cast<int>(pitch);
    created->flags = OTexObject::FLAG_FREE_AFTER_UPLOAD | OTexObject::FLAG_UPLOAD_PENDING;
    created->pixels = std::move(pixels);
    image.Reset(created);
}

void OTexture::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetTexture(this);
    }
}
