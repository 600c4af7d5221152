#pragma once

#include "TgaFile.h"

#include <string>

constexpr int CAUSTICS_SIZE = 256;

// The caustics pattern: a soft web of dim, slightly cyan lines on black that
// tiles without seams (every distance and warp wraps around the square).
MkImage DrawCaustics();

// "DATA/caustics.bmp" (24-bit) into outDir (the run folder).
[[nodiscard]] bool MakeCaustics(const std::string& outDir);
