#pragma once

#include <optional>
#include <string>
#include <vector>

// An RGB picture, top row first, as binary PPM files hold it: what the
// picture tools and tests write and compare with their goldens.
struct PpmPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // The window's colour buffer from (x, y) (lower-left, window pixels).
    static PpmPicture ReadFrameBuffer(int x, int y, int width, int height);
    static std::optional<PpmPicture> Read(const std::string& path);
    bool Write(const std::string& path) const;
    // Each factor × factor block averaged into one pixel; a ragged edge is dropped.
    PpmPicture Reduced(int factor) const;
    // Pixels with a channel off by more than tolerance; -1 for other sizes.
    long CountDiffering(const PpmPicture& other, int tolerance) const;
};
