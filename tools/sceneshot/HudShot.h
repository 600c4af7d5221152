#pragma once

#include <string>

// The strategy level's start with the launcher and both bubbles, an aiming
// line with two reflections, the tries row, three bonus icons with a hint and
// a score, drawn by the game's scene; reduced 2:1 and written as a binary
// PPM. 0 on success.
int HudShot(const std::string& runDir, const std::string& out);
