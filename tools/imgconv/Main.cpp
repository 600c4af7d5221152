// imgconv: decodes any image the engine reads (BMP, TGA, JPEG, a clip frame)
// with the engine's own readers and writes it as a binary PPM or a 24-bit BMP,
// top row first as viewers expect. Used by tests and to check the decoders.
#include "platform/PFile.h"
#include "render/OBitmap.h"
#include "render/OClip.h"
#include "render/OJPEG_MemoryStream.h"
#include "render/TJPEG_Decoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A picture top row first, three bytes a pixel, red first.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

std::string Extension(const std::string& path)
{
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Bitmap pixels are stored bottom row first; blue first unless redFirst (TGA).
bool FromBitmap(const OBitmap& bitmap, bool redFirst, Rgb& out)
{
    if (!bitmap.HasPixels() || bitmap.GetWidth() < 1 || bitmap.GetHeight() < 1) {
        std::fprintf(stderr, "imgconv: the picture has no pixels\n");
        return false;
    }
    int bytes = bitmap.GetBits() / 8;
    out.width = bitmap.GetWidth();
    out.height = bitmap.GetHeight();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = bitmap.GetPixels() + static_cast<size_t>(out.height - 1 - y) * bitmap.GetStride();
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * bytes;
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 3];
            if (bytes == 1) {
                q[0] = q[1] = q[2] = p[0];
            } else {
                q[0] = redFirst ? p[0] : p[2];
                q[1] = p[1];
                q[2] = redFirst ? p[2] : p[0];
            }
        }
    }
    return true;
}

bool ReadJpeg(const std::string& path, Rgb& out)
{
    std::vector<uint8_t> bytes;
    if (!PReadFile(path, bytes, PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't read %s\n", path.c_str());
        return false;
    }
    OJPEG_MemoryStream stream(bytes.data(), bytes.size());
    TJPEG_Decoder decoder;
    if (decoder.Begin(&stream) != 0) {
        std::fprintf(stderr, "imgconv: %s: %s (error %d)\n", path.c_str(),
                     decoder.IsProgressive() ? "progressive JPEG" : "not decodable", decoder.GetError());
        return false;
    }
    out.width = decoder.GetWidth();
    out.height = decoder.GetHeight();
    int bpp = decoder.GetBytesPerPixel();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
    const uint8_t* row = nullptr;
    int rowBytes = 0;
    for (int y = 0; y < out.height; ++y) {
        if (decoder.ReadRow(row, rowBytes) != 0) {
            std::fprintf(stderr, "imgconv: %s: failed at row %d (error %d)\n", path.c_str(), y, decoder.GetError());
            return false;
        }
        for (int x = 0; x < out.width; ++x) {
            uint8_t* q = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 3];
            const uint8_t* p = row + x * bpp;
            q[0] = p[0];
            q[1] = bpp == 1 ? p[0] : p[1];
            q[2] = bpp == 1 ? p[0] : p[2];
        }
    }
    return true;
}

// Frame n counts the clip's own frames, or those of its sub-clips in order.
bool ReadClipFrame(const std::string& path, int n, Rgb& out)
{
    OClip clip;
    if (!clip.LoadFromFile(path, PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't read the clip %s\n", path.c_str());
        return false;
    }
    std::vector<OBitmap*> frames;
    for (size_t i = 0; i < clip.GetFrameListSize(); ++i) {
        frames.push_back(clip.GetFrame(i));
    }
    for (size_t s = 0; s < clip.GetSubClipListSize(); ++s) {
        for (size_t i = 0; i < clip.GetSubClip(s)->GetFrameListSize(); ++i) {
            frames.push_back(clip.GetSubClip(s)->GetFrame(i));
        }
    }
    if (n < 0 || static_cast<size_t>(n) >= frames.size()) {
        std::fprintf(stderr, "imgconv: %s has %zu frames, no frame %d\n", path.c_str(), frames.size(), n);
        return false;
    }
    return FromBitmap(*frames[static_cast<size_t>(n)], false, out);
}

bool Read(const std::string& path, int frame, Rgb& out)
{
    std::string ext = Extension(path);
    if (ext == ".bmp") {
        OBitmap bitmap;
        return bitmap.LoadFromFile(path, false, PPathOrigin::USER) && FromBitmap(bitmap, false, out);
    }
    if (ext == ".tga") {
        OBitmap bitmap;
        return bitmap.LoadFromTgaFile(path, PPathOrigin::USER) && FromBitmap(bitmap, true, out);
    }
    if (ext == ".jpg" || ext == ".jpeg") {
        return ReadJpeg(path, out);
    }
    if (ext == ".clp") {
        return ReadClipFrame(path, frame, out);
    }
    std::fprintf(stderr, "imgconv: %s: not an image the engine reads (.bmp .tga .jpg .clp)\n", path.c_str());
    return false;
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

std::vector<uint8_t> EncodePpm(const Rgb& picture)
{
    std::string head = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    std::vector<uint8_t> file(head.begin(), head.end());
    file.insert(file.end(), picture.pixels.begin(), picture.pixels.end());
    return file;
}

std::vector<uint8_t> EncodeBmp(const Rgb& picture)
{
    uint32_t rowBytes = static_cast<uint32_t>(OBitmap::StrideFor(picture.width, 24));
    uint32_t dataBytes = rowBytes * static_cast<uint32_t>(picture.height);
    std::vector<uint8_t> file = {'B', 'M'};
    Put32(file, 54 + dataBytes);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(picture.width));
    Put32(file, static_cast<uint32_t>(picture.height));
    Put32(file, 1 | (24u << 16));
    Put32(file, 0);
    Put32(file, dataBytes);
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        size_t start = file.size();
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3];
            file.insert(file.end(), {p[2], p[1], p[0]});
        }
        file.resize(start + rowBytes, 0);
    }
    return file;
}

int Usage()
{
    std::fprintf(stderr, "usage: imgconv INPUT(.bmp|.tga|.jpg|.clp) OUTPUT(.ppm|.bmp) [--frame N]\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        return Usage();
    }
    int frame = 0;
    if (argc == 5) {
        if (std::string(argv[3]) != "--frame") {
            return Usage();
        }
        char* end = nullptr;
        long value = std::strtol(argv[4], &end, 10);
        if (end == argv[4] || *end != '\0' || value < 0 || value > 1000000) {
            return Usage();
        }
        frame = static_cast<int>(value);
    }
    std::string input = argv[1];
    std::string output = argv[2];
    std::string outExt = Extension(output);
    if (outExt != ".ppm" && outExt != ".bmp") {
        return Usage();
    }
    Rgb picture;
    if (!Read(input, frame, picture)) {
        return 1;
    }
    std::vector<uint8_t> file = outExt == ".ppm" ? EncodePpm(picture) : EncodeBmp(picture);
    if (!PWriteFileAtomic(output, file.data(), file.size(), PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
