#pragma once

#include <string>

// The bubble visuals at rest, one glinting and one half-way through its
// burst, one per cell, seeded; written as a binary PPM. 0 on success.
int BubbleShot(const std::string& runDir, const std::string& out);
