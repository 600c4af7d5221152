#pragma once

#include "ScreenKit.h"

#include <string>

// The options screen's model file into outDir, its node names taken from the
// manifest's row; false when it cannot be made.
[[nodiscard]] bool MakeOptions(const Fonts& fonts, const std::string& outDir);
