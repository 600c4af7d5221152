#pragma once

#include <string>
#include <vector>

// The text of "DATA/bubbles.cfg": both game kinds' field sizes and levels,
// from the design table in LevelSet.cpp.
std::string BuildLevelConfigText();
// The bonus-information names the levels give, each once, in level order.
std::vector<std::string> LevelSetBonusInfoNames();
