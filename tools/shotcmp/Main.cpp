// shotcmp compare SHOT X,Y GOLDEN [--tolerance T] [--max-differing N] [--png OUT] [--mask MASK]
//     the region of SHOT at X,Y as large as GOLDEN matches it: at most N pixels
//     (default 0) have a channel off by more than T (default 8). --png writes
//     that region of SHOT for a person to look at. With --mask only the
//     pixels that are white in MASK count. Exit 0 match, 1 differs.
// shotcmp mask GOLDEN OUT [--min-channel V]
//     the mask of GOLDEN's bright pixels (every channel at least V, default
//     220): white glyphs over a moving background are compared on their own.
// shotcmp ppm SHOT OUT [X,Y,W,H]   SHOT or a region of it as PPM (a golden crop)
// shotcmp png SHOT OUT [X,Y,W,H]   the same as PNG
// shotcmp size SHOT                prints "WIDTH HEIGHT"
// shotcmp pixel SHOT X,Y           prints "R G B"
// shotcmp bright SHOT X,Y,W,H L    prints how many pixels of the region have
//     every channel at least L: white text over a moving scene, counted
// SHOT is an X window dump (`xwd -root`) or a PPM picture. Exit 2: bad use or file.
#include "Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int EXIT_DIFFERS = 1;
constexpr int EXIT_ERROR = 2;
constexpr int DEFAULT_TOLERANCE = 8;
// Glyph cores are near white; lit water stays below this in its darkest channel.
constexpr int DEFAULT_MIN_CHANNEL = 220;

int Usage()
{
    std::fprintf(stderr, "usage: shotcmp compare SHOT X,Y GOLDEN [--tolerance T] [--max-differing N] [--png OUT]"
                         " [--mask MASK]\n"
                         "       shotcmp mask GOLDEN OUT [--min-channel V]\n"
                         "       shotcmp ppm|png SHOT OUT [X,Y,W,H]\n"
                         "       shotcmp size SHOT\n"
                         "       shotcmp pixel SHOT X,Y\n"
                         "       shotcmp bright SHOT X,Y,W,H LEVEL\n");
    return EXIT_ERROR;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "shotcmp: %s\n", message.c_str());
    return EXIT_ERROR;
}

// count comma-separated non-negative integers, nothing else.
bool ParseNumbers(const std::string& text, size_t count, std::vector<int>& numbers)
{
    numbers.clear();
    size_t at = 0;
    while (numbers.size() < count) {
        char* end = nullptr;
        const char* from = text.c_str() + at;
        if (*from < '0' || *from > '9') {
            return false;
        }
        const long value = std::strtol(from, &end, 10);
        if (value > 100000) {
            return false;
        }
        numbers.push_back(static_cast<int>(value));
        at = static_cast<size_t>(end - text.c_str());
        if (numbers.size() < count) {
            if (at >= text.size() || text[at] != ',') {
                return false;
            }
            ++at;
        }
    }
    return at == text.size();
}

int Compare(const std::vector<std::string>& args)
{
    if (args.size() < 3) {
        return Usage();
    }
    int tolerance = DEFAULT_TOLERANCE;
    int maxDiffering = 0;
    std::string pngPath;
    std::string maskPath;
    std::vector<int> number;
    for (size_t i = 3; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Usage();
        }
        if (args[i] == "--png") {
            pngPath = args[i + 1];
        } else if (args[i] == "--mask") {
            maskPath = args[i + 1];
        } else if ((args[i] == "--tolerance" || args[i] == "--max-differing") && ParseNumbers(args[i + 1], 1, number)) {
            (args[i] == "--tolerance" ? tolerance : maxDiffering) = number[0];
        } else {
            return Usage();
        }
    }
    std::vector<int> at;
    if (!ParseNumbers(args[1], 2, at)) {
        return Fail("bad position " + args[1] + " (X,Y)");
    }
    std::string error;
    const std::optional<PpmPicture> shot = ReadScreenshot(args[0], error);
    if (!shot) {
        return Fail(error);
    }
    const std::optional<PpmPicture> golden = ReadScreenshot(args[2], error);
    if (!golden) {
        return Fail(error);
    }
    std::optional<PpmPicture> region = CropPicture(*shot, {at[0], at[1], golden->width, golden->height});
    if (!region) {
        return Fail("the golden's " + std::to_string(golden->width) + "x" + std::to_string(golden->height)
            + " at " + args[1] + " does not fit in the shot");
    }
    if (!pngPath.empty() && !WritePng(*region, pngPath)) {
        return Fail("cannot write " + pngPath);
    }
    long compared = static_cast<long>(golden->width) * golden->height;
    long differing = 0;
    if (maskPath.empty()) {
        differing = region->CountDiffering(*golden, tolerance);
    } else {
        const std::optional<PpmPicture> mask = ReadScreenshot(maskPath, error);
        if (!mask) {
            return Fail(error);
        }
        if (mask->width != golden->width || mask->height != golden->height) {
            return Fail("the mask " + maskPath + " is not the golden's size");
        }
        // Outside the mask both pictures become black, so only the mask's pixels can differ.
        PpmPicture masked = *golden;
        compared = 0;
        for (size_t p = 0; p < mask->rgb.size(); p += 3) {
            if (mask->rgb[p] != 0 || mask->rgb[p + 1] != 0 || mask->rgb[p + 2] != 0) {
                ++compared;
                continue;
            }
            for (size_t c = 0; c < 3; ++c) {
                masked.rgb[p + c] = 0;
                region->rgb[p + c] = 0;
            }
        }
        differing = region->CountDiffering(masked, tolerance);
    }
    std::printf("%ld of %ld pixels differ by more than %d\n", differing, compared, tolerance);
    return differing <= maxDiffering ? 0 : EXIT_DIFFERS;
}

int Mask(const std::vector<std::string>& args)
{
    int minChannel = DEFAULT_MIN_CHANNEL;
    std::vector<int> number;
    if (args.size() == 4 && args[2] == "--min-channel" && ParseNumbers(args[3], 1, number) && number[0] <= 255) {
        minChannel = number[0];
    } else if (args.size() != 2) {
        return Usage();
    }
    std::string error;
    std::optional<PpmPicture> picture = ReadScreenshot(args[0], error);
    if (!picture) {
        return Fail(error);
    }
    long bright = 0;
    for (size_t p = 0; p < picture->rgb.size(); p += 3) {
        const bool on = picture->rgb[p] >= minChannel && picture->rgb[p + 1] >= minChannel
            && picture->rgb[p + 2] >= minChannel;
        bright += on ? 1 : 0;
        for (size_t c = 0; c < 3; ++c) {
            picture->rgb[p + c] = on ? 255 : 0;
        }
    }
    // A mask of nothing would make every compare pass.
    if (bright == 0) {
        return Fail("no pixel of " + args[0] + " has every channel at least " + std::to_string(minChannel));
    }
    if (!picture->Write(args[1])) {
        return Fail("cannot write " + args[1]);
    }
    std::printf("%ld of %d pixels in the mask\n", bright, picture->width * picture->height);
    return 0;
}

int Convert(const std::string& kind, const std::vector<std::string>& args)
{
    if (args.size() != 2 && args.size() != 3) {
        return Usage();
    }
    std::string error;
    std::optional<PpmPicture> picture = ReadScreenshot(args[0], error);
    if (!picture) {
        return Fail(error);
    }
    if (args.size() == 3) {
        std::vector<int> r;
        if (!ParseNumbers(args[2], 4, r)) {
            return Fail("bad region " + args[2] + " (X,Y,W,H)");
        }
        picture = CropPicture(*picture, {r[0], r[1], r[2], r[3]});
        if (!picture) {
            return Fail("the region " + args[2] + " does not fit in the shot");
        }
    }
    const bool written = kind == "png" ? WritePng(*picture, args[1]) : picture->Write(args[1]);
    return written ? 0 : Fail("cannot write " + args[1]);
}

int CountBright(const std::vector<std::string>& args)
{
    std::vector<int> r;
    std::vector<int> level;
    if (args.size() != 3 || !ParseNumbers(args[1], 4, r) || !ParseNumbers(args[2], 1, level)) {
        return Usage();
    }
    std::string error;
    const std::optional<PpmPicture> picture = ReadScreenshot(args[0], error);
    if (!picture) {
        return Fail(error);
    }
    const std::optional<PpmPicture> region = CropPicture(*picture, {r[0], r[1], r[2], r[3]});
    if (!region) {
        return Fail("the region " + args[1] + " does not fit in the shot");
    }
    long bright = 0;
    for (size_t i = 0; i + 2 < region->rgb.size(); i += 3) {
        const unsigned char* p = region->rgb.data() + i;
        bright += p[0] >= level[0] && p[1] >= level[0] && p[2] >= level[0] ? 1 : 0;
    }
    std::printf("%ld\n", bright);
    return 0;
}

int Describe(const std::string& kind, const std::vector<std::string>& args)
{
    std::vector<int> at;
    if (args.size() != (kind == "size" ? 1U : 2U) || (kind == "pixel" && !ParseNumbers(args[1], 2, at))) {
        return Usage();
    }
    std::string error;
    const std::optional<PpmPicture> picture = ReadScreenshot(args[0], error);
    if (!picture) {
        return Fail(error);
    }
    if (kind == "size") {
        std::printf("%d %d\n", picture->width, picture->height);
        return 0;
    }
    if (at[0] >= picture->width || at[1] >= picture->height) {
        return Fail(args[1] + " lies outside the shot");
    }
    const unsigned char* p = picture->rgb.data() + (static_cast<size_t>(at[1]) * picture->width + at[0]) * 3;
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "compare") {
        return Compare(args);
    }
    if (command == "mask") {
        return Mask(args);
    }
    if (command == "ppm" || command == "png") {
        return Convert(command, args);
    }
    if (command == "size" || command == "pixel") {
        return Describe(command, args);
    }
    if (command == "bright") {
        return CountBright(args);
    }
    return Usage();
}
