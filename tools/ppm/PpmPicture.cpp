/*
 * Fills pictures from the GL colour buffer or a binary PPM file, and shrinks, compares and writes
 * them. Rows are packed without padding, so the byte of channel c at (x, y) is at (y * width + x)
 * * 3 + c.
 */
#include "PpmPicture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

PpmPicture PpmPicture::ReadFrameBuffer(int x, int y, int width, int height)
{
    PpmPicture picture;
    picture.width = width;
    picture.height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(row * height);
    // GL pads rows to four bytes by default: a row 5 pixels wide takes 15 bytes here but GL would
    // step by 16, slanting the picture and running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgb.resize(bottomUp.size());
    for (int r = 0; r < height; ++r) {
        // GL delivers the bottom row first, so the rows are turned over here.
        std::copy_n(bottomUp.data() + (height - 1 - r) * row, row, picture.rgb.data() + r * row);
    }
    return picture;
}

PpmPicture PpmPicture::Reduced(int factor) const
{
    PpmPicture small;
    // A factor below 1 gives an empty picture, which also keeps zero out of the divisions.
    if (factor < 1) {
        return small;
    }
    small.width = width / factor;
    small.height = height / factor;
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        const size_t at = (static_cast<size_t>(y * factor + dy) * width
                                              + static_cast<size_t>(x * factor + dx)) * 3 + c;
                        sum += rgb[at];
                    }
                }
                // The mean is cut, not rounded: 10, 10, 10 and 13 add up to 43 and give 10.
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
        }
    }
    return small;
}

std::optional<PpmPicture> PpmPicture::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    PpmPicture picture;
    int maximum = 0;
    // A header with a comment line fails here, as "#" is no number. The limit on the sides keeps a
    // bad header from asking for more than 4096 * 4096 * 3 bytes.
    if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255
        || picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096) {
        return std::nullopt;
    }
    // Exactly one blank byte ends the header; skipping more could swallow pixels whose values look
    // like blanks.
    in.get();
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(picture.rgb.size())) {
        return std::nullopt;
    }
    return picture;
}

bool PpmPicture::Write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

// A pixel counts once however many of its channels are off. With a tolerance of 2, 100 against 102
// passes and 100 against 103 counts.
long PpmPicture::CountDiffering(const PpmPicture& other, int tolerance) const
{
    if (width != other.width || height != other.height || rgb.size() != other.rgb.size()) {
        return -1;
    }
    long differing = 0;
    for (size_t p = 0; p < rgb.size(); p += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(rgb[p + c] - other.rgb[p + c]) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}
