#pragma once

#include "TgaFile.h"

#include <string>

// A baseline colour JPEG of the picture's red, green and blue (alpha is
// dropped), written atomically; false when it cannot be encoded or written.
[[nodiscard]] bool WriteJpeg(const std::string& path, const MkImage& image, int quality);
