#pragma once

#include <string>

// The text of "DATA/bubbles.cfg": both game kinds' field sizes and levels,
// from the design table in LevelSet.cpp.
std::string BuildLevelConfigText();
