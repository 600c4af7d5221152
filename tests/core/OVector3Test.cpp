/*
 * Checks OVector3 arithmetic, using exact comparison where the float results are exact and a
 * tolerance elsewhere.
 */
#include "core/OVector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct NormalizeCase {
    OVector3 in;
    OVector3 out;
};

TEST(OVector3, NormalizeGivesUnitLengthAndAFixedDirectionForZero)
{
    const NormalizeCase cases[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 5}, {0, 0, 1}},
        {{-3, 0, 4}, {-0.6f, 0, 0.8f}},
        {{1e-30f, 0, 0}, {1, 0, 0}}, // float squares underflow; the direction must survive
    };
    for (const NormalizeCase& c : cases) {
        OVector3 v = c.in;
        OVector3& back = v.Normalize();
        // The result must be the vector itself, changed in place, not a copy.
        EXPECT_EQ(&back, &v);
        EXPECT_NEAR(v.x, c.out.x, 1e-6f);
        EXPECT_NEAR(v.y, c.out.y, 1e-6f);
        EXPECT_NEAR(v.z, c.out.z, 1e-6f);
    }
}

TEST(OVector3, AngleToClampsRoundingAndIsNaNForZero)
{
    OVector3 a(0.1f, 0.7f, 0.3f);
    // For parallel vectors rounding can push the cosine just past 1, where acos gives NaN;
    // clamping makes the result exactly 0, and exactly pi for opposite ones.
    EXPECT_EQ(OVector3::AngleTo(a, a * 3.0f), 0.0f);
    EXPECT_EQ(OVector3::AngleTo(a, -a), 3.1415927f);
    EXPECT_NEAR(OVector3::AngleTo({1, 0, 0}, {0, 2, 0}), 1.5707964f, 1e-6f);
    EXPECT_NEAR(OVector3::AngleTo({1, 0, 0}, {1, 1, 0}), 0.7853982f, 1e-6f);
    EXPECT_TRUE(std::isnan(OVector3::AngleTo({0, 0, 0}, {1, 0, 0})));
}

TEST(OVector3, ProductsAndComparisons)
{
    OVector3 a(1, 2, 3);
    OVector3 b(4, 5, 6);
    EXPECT_EQ(OVector3::Dot(a, b), 32.0);
    EXPECT_EQ(OVector3::Cross(a, b), OVector3(-3, 6, -3));
    EXPECT_EQ(OVector3::Cross({1, 0, 0}, {0, 1, 0}), OVector3(0, 0, 1));
    EXPECT_EQ(a.LengthSquared(), 14.0f);
    EXPECT_EQ(OVector3(2, 3, 6).Length(), 7.0f);
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(b / 2.0f, OVector3(2, 2.5f, 3));
    // c runs through (5, 7, 9), (4, 5, 6) and (8, 10, 12) to (2, 2.5, 3).
    OVector3 c = a;
    c += b;
    c -= a;
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, OVector3(2, 2.5f, 3));
    EXPECT_TRUE(OVector3() == 0.0f);
    // Comparing with a number tests the components exactly: even 1e-30 is not zero, although its
    // square would underflow to 0 in a float.
    EXPECT_FALSE(OVector3(0, 0, 1e-30f) == 0.0f);
    EXPECT_TRUE(OVector3(2, 2, 2) == 2.0f);
}
} // namespace
