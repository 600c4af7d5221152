#pragma once

#include "PpmPicture.h"

#include <optional>
#include <string>

// A rectangle of a picture, in pixels from its top-left corner.
struct ShotRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Reads a screenshot: an X window dump (as `xwd` writes it: ZPixmap, true
// colour, 16, 24 or 32 bits a pixel) or a binary PPM, told apart by their
// bytes. On failure error says why.
std::optional<PpmPicture> ReadScreenshot(const std::string& path, std::string& error);

// The part of picture inside region; nullopt when region is empty or does not lie wholly inside.
std::optional<PpmPicture> CropPicture(const PpmPicture& picture, const ShotRegion& region);

bool WritePng(const PpmPicture& picture, const std::string& path);
