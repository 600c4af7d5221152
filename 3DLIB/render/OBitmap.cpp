/*
 * Makes, loads, fills and converts bitmaps whose pixels live in a block that several bitmaps may
 * share. Copying shares the block, so changes made in place show in every sharer. Creating,
 * loading a TGA and converting switch this bitmap to a new block and leave the others on the old
 * one. The colour settings belong to each bitmap. Rows are padded to a stride, so code must step
 * by the stride and not by width times pixel size.
 */
#include "render/OBitmap.h"

#include "core/OLog.h"
#include "platform/PFile.h"
#include "render/OBmpReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr int WHITE = 0xFFFFFF;
constexpr size_t TGA_HEADER_SIZE = 18;
}

OBitmap::OBitmap()
    : data(new OBitmapData)
{
}

OBitmap::OBitmap(int width, int height)
    : data(new OBitmapData)
{
    (void)CreateDIB(width, height, -1, 24);
}

OBitmap::OBitmap(const OBitmap& other)
    : data(new OBitmapData)
{
    // Takes over the block, position and transparent colour; the fill colour and the action fields
    // keep their own defaults.
    ShareData(&other);
}

OBitmap::~OBitmap() = default;

void OBitmap::Reset()
{
    action = 0;
    actionTarget = 0;
    actionParameter = 0;
    transparentColor = -1;
    fillColor = WHITE;
}

void OBitmap::ReplaceData()
{
    data = new OBitmapData;
}

bool OBitmap::CreateDIB(int width, int height, int fill, int bits)
{
    // Comes before the checks, so even a refused call drops this bitmap's earlier pixels.
    ReplaceData();
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE || (bits != 24 && bits != 32)) {
        return false;
    }
    int stride = StrideFor(width, bits);
    // Room for one row more than the height: 5 x 4 pixels at 24 bits have a stride of 16 and get
    // 80 bytes.
    if (!data->AllocatePixels(static_cast<size_t>(stride) * (static_cast<size_t>(height) + 1))) {
        return false;
    }
    // The fields must be set before FillRect, which clips against them and returns early on a
    // depth below 24.
    data->isDib = true;
    data->width = width;
    data->height = height;
    data->bits = bits;
    data->stride = stride;
    fillColor = fill == -1 ? WHITE : fill;
    FillRect();
    return true;
}

bool OBitmap::ShareData(const OBitmap* other)
{
    if (other == nullptr) {
        return false;
    }
    data = other->data;
    x = other->x;
    y = other->y;
    transparentColor = other->transparentColor;
    return true;
}

void OBitmap::FillRect()
{
    FillRect(Rect{0, 0, GetWidth(), GetHeight()});
}

void OBitmap::FillRect(const Rect& rect)
{
    OBitmapData& d = *data;
    if (d.pixels == nullptr || d.bits < 24) {
        return;
    }
    // Right and bottom are exclusive: left 0 and right 10 on a bitmap 8 wide fill columns 0 to 7.
    int x0 = std::max(rect.left, 0);
    int x1 = std::min(d.width - 1, rect.right - 1);
    int y0 = std::max(rect.top, 0);
    int y1 = std::min(d.height - 1, rect.bottom - 1);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    size_t pixelBytes = static_cast<size_t>(d.bits / 8);
    for (int row = y0; row <= y1; ++row) {
        // Rows are stored bottom up, so row 0 of the rectangle is the last one in memory; with a
        // height of 4 it starts at 3 * stride.
        uint8_t* line = d.pixels.get() + static_cast<size_t>(d.height - 1 - row) * d.stride;
        for (int col = x0; col <= x1; ++col) {
            uint8_t* p = line + col * pixelBytes;
            // The low byte of the colour goes first. In a 32-bit pixel the fourth byte is left as
            // it is.
            p[0] = static_cast<uint8_t>(fillColor);
            p[1] = static_cast<uint8_t>(fillColor >> 8);
            p[2] = static_cast<uint8_t>(fillColor >> 16);
        }
    }
}

// A value of -1 takes the colour of the top-left pixel, which is the first one of the last stored
// row.
void OBitmap::SetTransparentColor(int value)
{
    if (value != -1) {
        transparentColor = value;
        return;
    }
    const OBitmapData& d = *data;
    // With a height of 0 this wraps to a meaningless offset, so the tests below must pass before
    // it is used.
    size_t at = static_cast<size_t>(d.height - 1) * static_cast<size_t>(d.stride);
    // A bitmap without pixels has no top-left pixel to take.
    if (d.pixels == nullptr || d.height < 1 || d.width < 1 || at + 3 > d.pixelBytes) {
        transparentColor = -1;
        return;
    }
    const uint8_t* p = d.pixels.get() + at;
    transparentColor = p[0] | p[1] << 8 | p[2] << 16;
}

bool OBitmap::LoadFromFile(const std::string& path, bool keyFromCorner, PPathOrigin origin)
{
    std::vector<uint8_t> bytes;
    if (!PReadFile(path, bytes, origin)) {
        g_Log.Error("OBitmap::LoadFromFile: can't open %s", path.c_str());
        return false;
    }
    return LoadBmp(bytes.data(), bytes.size(), path, keyFromCorner);
}

bool OBitmap::LoadBmp(const uint8_t* bytes, size_t size, const std::string& name, bool keyFromCorner)
{
    std::string reason;
    if (!OBmpReader::Read(bytes, size, *this, reason)) {
        g_Log.Print("OBitmap::LoadFromFile: %s: %s", name.c_str(), reason.c_str());
        g_Log.Error("OBitmap::LoadFromFile: can't open %s", name.c_str());
        return false;
    }
    if (keyFromCorner) {
        SetTransparentColor(-1);
    }
    return true;
}

bool OBitmap::LoadFromTgaFile(const std::string& path, PPathOrigin origin)
{
    std::vector<uint8_t> bytes;
    if (!PReadFile(path, bytes, origin)) {
        g_Log.Error("OBitmap::LoadFromTgaFile: can't open %s", path.c_str());
        return false;
    }
    return LoadTga(bytes.data(), bytes.size(), path);
}

// The header is judged before anything is changed, so a wrong type or depth leaves the bitmap as
// it was. Later failures come after the old block has been dropped. The reason is optional and is
// written only on refusal.
bool OBitmap::LoadTga(const uint8_t* bytes, size_t size, const std::string& name, std::string* reason)
{
    auto refuse = [reason](const std::string& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    if (size < TGA_HEADER_SIZE) {
        g_Log.Error("OBitmap::LoadFromTgaFile: Cant read header");
        return refuse("shorter than the " + std::to_string(TGA_HEADER_SIZE) + "-byte header");
    }
    // Image-ID length, colour-map type and description, x and y origin must all be 0.
    static const uint8_t TRUE_COLOUR[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t GREY[12] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool isTrueColour = std::memcmp(bytes, TRUE_COLOUR, 12) == 0;
    bool isGrey = std::memcmp(bytes, GREY, 12) == 0;
    if (!isTrueColour && !isGrey) {
        g_Log.Error("OBitmap::LoadFromTgaFile: %s has unrecognized image type %d", name.c_str(), bytes[2]);
        return refuse("image type " + std::to_string(bytes[2]) +
                      " with this header is not read (uncompressed colour or grey only, no colour map or ID)");
    }
    int depth = bytes[16];
    // Grey must be 8 bits deep and colour 24 or 32. A 16-bit colour image is taken as 3 bytes
    // here, and 24 differs from 16, so it is refused below.
    int pixelBytes = isGrey ? 1 : (depth == 32 ? 4 : 3);
    if (depth != pixelBytes * 8) {
        g_Log.Error("OBitmap::LoadFromTgaFile: %s : has wrong color depth", name.c_str());
        return refuse("a depth of " + std::to_string(depth) + " bits does not fit the image type");
    }
    Reset();
    ReplaceData();
    OBitmapData& d = *data;
    d.bits = depth;
    // Little-endian: the bytes 0x80 0x02 give a width of 640.
    int width = bytes[12] | bytes[13] << 8;
    int height = bytes[14] | bytes[15] << 8;
    size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
    size_t needed = rowBytes * static_cast<size_t>(height);
    // The subtraction cannot wrap, because size was checked against the header length above.
    if (width > MAX_SIZE || height > MAX_SIZE || size - TGA_HEADER_SIZE < needed) {
        g_Log.Print("OBitmap::LoadFromTgaFile:  %s can't read data", name.c_str());
        return refuse(width > MAX_SIZE || height > MAX_SIZE
                          ? "larger than " + std::to_string(MAX_SIZE) + " pixels a side"
                          : "the pixel data is cut short");
    }
    // Rows go in at the 4-byte stride that the bitmap reports, so that a
    // reader stepping by stride stays inside the block for every width.
    int stride = StrideFor(width, depth);
    // The extra byte keeps the request above zero when the width or height is 0.
    if (!d.AllocatePixels(static_cast<size_t>(stride) * height + 1)) {
        g_Log.Print("OBitmap::LoadFromTgaFile:  %s can't read data", name.c_str());
        return refuse("no memory for the pixels");
    }
    d.width = width;
    d.height = height;
    d.stride = stride;
    const uint8_t* src = bytes + TGA_HEADER_SIZE;
    for (int row = 0; row < height; ++row) {
        uint8_t* dst = d.pixels.get() + static_cast<size_t>(row) * stride;
        // Rows keep the order of the file; only the pixel bytes are copied, not the padding up to
        // the stride.
        std::memcpy(dst, src + row * rowBytes, rowBytes);
        if (pixelBytes >= 3) {
            for (int col = 0; col < width; ++col) {
                // TGA stores blue first; the swap puts red first and leaves a fourth byte in
                // place.
                std::swap(dst[col * pixelBytes], dst[col * pixelBytes + 2]);
            }
        }
    }
    return true;
}

// Works in place, so every bitmap sharing the block sees it, and a second call undoes the first.
// Depths other than 24 bits are left alone.
void OBitmap::SwapRedBlue()
{
    OBitmapData& d = *data;
    if (d.pixels == nullptr || d.bits != 24) {
        return;
    }
    for (int row = 0; row < d.height; ++row) {
        uint8_t* line = d.pixels.get() + static_cast<size_t>(row) * d.stride;
        for (int col = 0; col < d.width; ++col) {
            std::swap(line[3 * col], line[3 * col + 2]);
        }
    }
}

bool OBitmap::ConvertTo32(int transparent)
{
    // Must run while the old pixels are still in place, since -1 samples their corner.
    SetTransparentColor(transparent);
    if (fillColor > WHITE) {
        fillColor = -1;
    }
    // Keep the old block alive through the handle while the new one is made.
    OPtr<OBitmapData> old = data;
    const OBitmapData& src = *old;
    if (src.pixels == nullptr || src.bits < 24) {
        return false;
    }
    // Switches data to a new block; from here on the source is reached only through old.
    if (!CreateDIB(src.width, src.height, fillColor, 32)) {
        return false;
    }
    OBitmapData& dst = *data;
    size_t srcPixelBytes = static_cast<size_t>(src.bits / 8);
    size_t maskRow = static_cast<size_t>(src.width);
    // The mask has one byte per pixel and no row padding; one too short for the whole image is
    // ignored.
    bool useMask = src.mask != nullptr && src.maskBytes >= maskRow * src.height;
    for (int row = 0; row < src.height; ++row) {
        const uint8_t* from = src.pixels.get() + static_cast<size_t>(row) * src.stride;
        uint8_t* to = dst.pixels.get() + static_cast<size_t>(row) * dst.stride;
        for (int col = 0; col < src.width; ++col) {
            const uint8_t* p = from + col * srcPixelBytes;
            uint8_t* q = to + 4 * col;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            if (useMask) {
                // The mask is inverted into alpha: 0 becomes 255, opaque, and 255 becomes 0.
                q[3] = static_cast<uint8_t>(255 - src.mask[row * maskRow + col]);
            } else {
                int colour = p[0] | p[1] << 8 | p[2] << 16;
                // A transparent colour of -1 matches no pixel, as colour lies in 0 to 0xFFFFFF, so
                // the whole image turns opaque.
                q[3] = colour == transparentColor ? 0 : 255;
            }
        }
    }
    return true;
}
