#pragma once

#include <string>

// A pixel differs when a channel is off by more than this; two pictures
// differ when more than MAX_DIFFERING_PERMILLE of their pixels do.
constexpr int PICTURE_CHANNEL_TOLERANCE = 16;
constexpr int PICTURE_MAX_DIFFERING_PERMILLE = 5;

// Compares two PPM files as the picture tools' goldens are compared; prints
// how many pixels differ. 0 alike, 1 different (or of other sizes), 2 when a
// file cannot be read (said on stderr after the tool's name).
int ComparePictureFiles(const char* tool, const std::string& a, const std::string& b);
