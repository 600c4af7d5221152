#pragma once

#include "TgaFile.h"

#include <string>

// An uncompressed 24-bit BMP of the picture's colours (alpha dropped; blue,
// green, red; bottom row first, rows padded to 4 bytes), written atomically;
// false when it cannot be.
[[nodiscard]] bool WriteBmp24(const std::string& path, const MkImage& image);
