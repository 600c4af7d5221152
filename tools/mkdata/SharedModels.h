#pragma once

#include <string>

// The model files of the shared table: the bubble sphere and its shell, the
// bonus bubbles with their symbols, the stones, the flower, the landscapes,
// the menu object, the dragonfly and the six fish. Authored with y up and
// the front toward +z; each is one group whose first child is what the game
// colours or textures.
[[nodiscard]] bool MakeSharedModels(const std::string& outDir);
