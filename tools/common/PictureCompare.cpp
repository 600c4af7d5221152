/*
 * Loads both pictures, rules out unreadable files and unequal sizes, and only then counts the
 * differing pixels and weighs them against the permitted share.
 */
#include "PictureCompare.h"

#include "PpmPicture.h"

#include <cstdio>
#include <optional>

int ComparePictureFiles(const char* tool, const std::string& a, const std::string& b)
{
    const std::optional<PpmPicture> first = PpmPicture::Read(a);
    const std::optional<PpmPicture> second = PpmPicture::Read(b);
    if (!first || !second) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, !first ? a.c_str() : b.c_str());
        return 2;
    }
    if (first->width != second->width || first->height != second->height) {
        std::fprintf(stderr, "%s: sizes differ: %dx%d and %dx%d\n", tool, first->width, first->height,
            second->width, second->height);
        return 1;
    }
    const size_t pixels = first->rgb.size() / 3;
    const size_t differing = static_cast<size_t>(first->CountDiffering(*second, PICTURE_CHANNEL_TOLERANCE));
    std::printf("%zu of %zu pixels differ\n", differing, pixels);
    // Whole numbers on both sides avoid rounding: of 1000 pixels, 5 differing still pass (5000 >
    // 5000 is false) and 6 fail.
    return differing * 1000 > pixels * PICTURE_MAX_DIFFERING_PERMILLE ? 1 : 0;
}
