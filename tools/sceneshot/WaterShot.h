#pragma once

#include <string>

// The game scene's strategy pool over a checker floor, with its caustics and
// reflection after fixed ripples, one fish and the dragonfly, drawn and
// presented by the scene itself (reduced 2:1); then the same frame as the
// fade cover's snapshot at half opacity. 0 when both pictures were written.
int WaterShot(const std::string& runDir, const std::string& waterOut, const std::string& coverOut);
