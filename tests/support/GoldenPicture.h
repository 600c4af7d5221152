#pragma once

#include "PpmPicture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// What the picture tests allow: a pixel differs when a channel is off by
// more than 16, and at most 0.5 % of the pixels may.
inline constexpr int GOLDEN_CHANNEL_TOLERANCE = 16;
inline constexpr long GOLDEN_MAX_DIFFERING_PERMILLE = 5;

// Compares a shot with the golden picture at path; script names what remakes it.
inline void ExpectLikeGolden(const PpmPicture& shot, const std::string& path, const std::string& script)
{
    const std::optional<PpmPicture> golden = PpmPicture::Read(path);
    ASSERT_TRUE(golden.has_value()) << "no golden picture: make it with " << script;
    const long differing = shot.CountDiffering(*golden, GOLDEN_CHANNEL_TOLERANCE);
    ASSERT_GE(differing, 0) << "the golden picture has another size";
    EXPECT_LE(differing * 1000, static_cast<long>(shot.rgb.size() / 3) * GOLDEN_MAX_DIFFERING_PERMILLE)
        << differing << " pixels differ from " << path;
}
