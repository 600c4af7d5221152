#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture being made: straight (not premultiplied) RGBA, top row first.
struct MkImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    MkImage() = default;
    MkImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// An uncompressed 32-bit TGA (blue, green, red, alpha; bottom row first, as
// the engine's reader takes it), written atomically; false when it cannot be.
[[nodiscard]] bool WriteTga32(const std::string& path, const MkImage& image);
