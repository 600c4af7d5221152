/*
 * Reads the generated caustics picture and judges it by statistics, not by exact texels. One pass
 * over the picture gathers the peak, the dark and lit counts and the brightness steps between
 * neighbours, and the limits are checked afterwards.
 */
#include "Caustics.h"

#include "render/OBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// The strongest of the three channels, so their order in memory does not matter.
int Brightness(const OBitmap& bitmap, int x, int y)
{
    const uint8_t* p = bitmap.GetPixels() + static_cast<size_t>(y) * bitmap.GetStride() + 3 * x;
    return std::max({p[0], p[1], p[2]});
}
}

// The generated file as the game reads it: a dim web on black, and no seam
// where it repeats.
TEST(Caustics, TheGeneratedPatternIsADimWebThatTiles)
{
    OBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(std::string(GLIMMER_RUN_DIR) + "/DATA/caustics.bmp", false, PPathOrigin::USER));
    ASSERT_EQ(bitmap.GetBits(), 24);
    ASSERT_EQ(bitmap.GetWidth(), CAUSTICS_SIZE);
    ASSERT_EQ(bitmap.GetHeight(), CAUSTICS_SIZE);
    const int n = CAUSTICS_SIZE;
    int peak = 0;
    int dark = 0;
    int lit = 0;
    long long inner = 0;
    long long seam = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int b = Brightness(bitmap, x, y);
            peak = std::max(peak, b);
            dark += b < 12 ? 1 : 0;
            lit += b > 50 ? 1 : 0;
            // The modulo makes the last column's right neighbour column 0, and likewise for rows,
            // as when the texture repeats.
            const int step = std::abs(b - Brightness(bitmap, (x + 1) % n, y))
                + std::abs(b - Brightness(bitmap, x, (y + 1) % n));
            (x == n - 1 || y == n - 1 ? seam : inner) += step;
        }
    }
    const int count = n * n;
    EXPECT_LE(peak, 130) << "added onto the floor, it must stay dim";
    EXPECT_GE(peak, 90);
    EXPECT_GT(dark, count / 3) << "mostly black";
    EXPECT_GT(lit, count / 20) << "a web of lines";
    EXPECT_LT(lit, count / 3);
    // Across the wrap the picture changes no more than between any two neighbours.
    const double innerMean = static_cast<double>(inner) / ((n - 1) * (n - 1));
    // The last row and column share a corner, so the seam has 2n - 1 texels: for n = 4, 7 of the
    // 16, leaving 9 inner ones.
    const double seamMean = static_cast<double>(seam) / (2 * n - 1);
    EXPECT_LT(seamMean, 1.5 * innerMean);
}
