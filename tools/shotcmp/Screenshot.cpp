/*
 * Loads a picture file into memory as RGB bytes, cuts rectangles out of it and writes PNG files
 * through libpng. ReadScreenshot picks the reader by the first two bytes: PpmPicture handles a
 * PPM, and ReadXwd takes anything else as a window dump. ReadXwd settles every header value it
 * depends on before it touches a pixel, then unpacks row by row with Channel. Failures come back
 * as an empty optional or false.
 */
#include "Screenshot.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
// The fields of an X window dump's header, each a big-endian 32-bit word.
enum XwdField {
    // The position in this list is the word's index in the header, so the order must stay as it
    // is. XWD_FIELDS counts all 25 words (100 bytes), including the last five, which have no name
    // here because nothing reads them.
    FIELD_HEADER_SIZE,
    FIELD_FILE_VERSION,
    FIELD_PIXMAP_FORMAT,
    FIELD_PIXMAP_DEPTH,
    FIELD_PIXMAP_WIDTH,
    FIELD_PIXMAP_HEIGHT,
    FIELD_XOFFSET,
    FIELD_BYTE_ORDER,
    FIELD_BITMAP_UNIT,
    FIELD_BITMAP_BIT_ORDER,
    FIELD_BITMAP_PAD,
    FIELD_BITS_PER_PIXEL,
    FIELD_BYTES_PER_LINE,
    FIELD_VISUAL_CLASS,
    FIELD_RED_MASK,
    FIELD_GREEN_MASK,
    FIELD_BLUE_MASK,
    FIELD_BITS_PER_RGB,
    FIELD_COLORMAP_ENTRIES,
    FIELD_NCOLORS,
    XWD_FIELDS = 25
};
constexpr uint32_t XWD_VERSION = 7;
constexpr uint32_t ZPIXMAP = 2;
constexpr uint32_t TRUE_COLOR = 4;
constexpr uint32_t DIRECT_COLOR = 5;
constexpr uint32_t MSB_FIRST = 1;
constexpr size_t XWD_COLOR_BYTES = 12;
// As large as the PPM reader takes, so that every dump read can be written back.
constexpr uint32_t MAX_SIDE = 4096;

uint32_t BigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8
        | p[3];
}

// A channel of pixel under mask, scaled to 0..255.
unsigned char Channel(uint32_t pixel, uint32_t mask)
{
    // The mask must not be zero, or this loop would never find a set bit; ReadXwd refuses such
    // masks beforehand. With mask 0xF800 the shift is 11 and the maximum 31, so a stored 16
    // becomes 16 * 255 / 31 = 131.
    int shift = 0;
    while (((mask >> shift) & 1U) == 0) {
        ++shift;
    }
    const uint32_t maximum = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255U / maximum);
}

std::optional<PpmPicture> ReadXwd(const std::vector<unsigned char>& bytes, std::string& error)
{
    if (bytes.size() < XWD_FIELDS * 4) {
        error = "too short for a window dump header";
        return std::nullopt;
    }
    std::array<uint32_t, XWD_FIELDS> field {};
    for (size_t i = 0; i < field.size(); ++i) {
        field[i] = BigEndian32(bytes.data() + i * 4);
    }
    const uint32_t bitsPerPixel = field[FIELD_BITS_PER_PIXEL];
    if (field[FIELD_FILE_VERSION] != XWD_VERSION || field[FIELD_PIXMAP_FORMAT] != ZPIXMAP) {
        error = "not a version 7 ZPixmap window dump";
        return std::nullopt;
    }
    if ((field[FIELD_VISUAL_CLASS] != TRUE_COLOR && field[FIELD_VISUAL_CLASS] != DIRECT_COLOR)
        || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) || field[FIELD_RED_MASK] == 0
        || field[FIELD_GREEN_MASK] == 0 || field[FIELD_BLUE_MASK] == 0) {
        error = "only true-colour dumps of 16, 24 or 32 bits a pixel are read";
        return std::nullopt;
    }
    const uint32_t width = field[FIELD_PIXMAP_WIDTH];
    const uint32_t height = field[FIELD_PIXMAP_HEIGHT];
    const uint64_t bytesPerPixel = bitsPerPixel / 8;
    // Rows may be padded, so a line longer than its pixels is accepted and a shorter one is not. A
    // nonzero x offset is refused because the loop below takes each row's first byte as its first
    // pixel.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE || field[FIELD_XOFFSET] != 0
        || field[FIELD_BYTES_PER_LINE] < width * bytesPerPixel) {
        error = "bad picture size";
        return std::nullopt;
    }
    // Sizes in 64 bits: the header's words are outside input.
    const uint64_t start = static_cast<uint64_t>(field[FIELD_HEADER_SIZE])
        + static_cast<uint64_t>(field[FIELD_NCOLORS]) * XWD_COLOR_BYTES;
    const uint64_t stride = field[FIELD_BYTES_PER_LINE];
    // Pixels follow the header and the colour table, both of which are skipped: a 104-byte header
    // with 256 colours puts them at 104 + 256 * 12 = 3176. The last row must be present with its
    // padding too.
    if (field[FIELD_HEADER_SIZE] < XWD_FIELDS * 4 || start + stride * height > bytes.size()) {
        error = "cut short";
        return std::nullopt;
    }
    PpmPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height * 3);
    unsigned char* out = picture.rgb.data();
    for (uint64_t row = 0; row < height; ++row) {
        const unsigned char* in = bytes.data() + start + row * stride;
        for (uint32_t column = 0; column < width; ++column, in += bytesPerPixel) {
            uint32_t pixel = 0;
            for (uint64_t b = 0; b < bytesPerPixel; ++b) {
                // The pixel is built from its most significant byte down, so the other byte order
                // is read from the back: bytes 33 22 11 00 give 0x00112233.
                const uint64_t index = field[FIELD_BYTE_ORDER] == MSB_FIRST ? b : bytesPerPixel - 1 - b;
                pixel = pixel << 8 | in[index];
            }
            *out++ = Channel(pixel, field[FIELD_RED_MASK]);
            *out++ = Channel(pixel, field[FIELD_GREEN_MASK]);
            *out++ = Channel(pixel, field[FIELD_BLUE_MASK]);
        }
    }
    return picture;
}
}

std::optional<PpmPicture> ReadScreenshot(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A dump begins with its header size, high byte first, so it could only start with these two
    // letters if its header were over a gigabyte long.
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6') {
        std::optional<PpmPicture> picture = PpmPicture::Read(path);
        if (!picture) {
            error = path + " is a broken PPM picture";
        }
        return picture;
    }
    std::optional<PpmPicture> picture = ReadXwd(bytes, error);
    if (!picture) {
        // ReadXwd gives only the reason, so the file's name is put in front here.
        error = path + ": " + error;
    }
    return picture;
}

std::optional<PpmPicture> CropPicture(const PpmPicture& picture, const ShotRegion& region)
{
    // Subtracting keeps large values from overflowing, as x + width could. In a picture 100 wide,
    // x 90 allows a width of 10 but not 11, and an x beyond the edge leaves nothing that fits.
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0
        || region.width > picture.width - region.x || region.height > picture.height - region.y) {
        return std::nullopt;
    }
    PpmPicture crop;
    crop.width = region.width;
    crop.height = region.height;
    crop.rgb.resize(static_cast<size_t>(region.width) * region.height * 3);
    const size_t row = static_cast<size_t>(region.width) * 3;
    for (int r = 0; r < region.height; ++r) {
        // Three bytes a pixel, with no padding between rows: in a picture 100 wide, x 5 and y 2
        // start at (2 * 100 + 5) * 3 = 615.
        const size_t from = (static_cast<size_t>(region.y + r) * picture.width + region.x) * 3;
        std::copy_n(picture.rgb.data() + from, row, crop.rgb.data() + r * row);
    }
    return crop;
}

bool WritePng(const PpmPicture& picture, const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The zero row stride tells libpng that the rows are packed, which is how rgb holds them.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}
