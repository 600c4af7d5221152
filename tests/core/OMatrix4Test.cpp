/*
 * Checks the 4x4 float matrix against values worked out apart from it. Expected matrices are
 * written row by row, as on paper, and FromRows turns them into the column-major array m, where
 * row r, column c sits at 4 * c + r. Builders are judged by the points they map, products and
 * transposes by exact comparison, and rotations and inverses within a small tolerance.
 */
#include "core/OMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float PI = 3.14159265358979f;

void ExpectNear(const OMatrix4& a, const OMatrix4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
    }
}

void ExpectNear(const OVector3& a, const OVector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

OMatrix4 FromRows(const float rows[16])
{
    OMatrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The value moves from 4 * r + c to 4 * c + r: rows[3], the top right corner, lands in
            // m[12].
            out.m[4 * c + r] = rows[4 * r + c];
        }
    }
    return out;
}

// The right-handed rotation about x, built independently of the class.
OMatrix4 RotationX(float a)
{
    // Column 1 is (0, cos, sin), so at PI / 2 the point (0, 1, 0) goes to (0, 0, 1).
    const float rows[16] = {1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1};
    return FromRows(rows);
}

TEST(OMatrix4, BuildersMapPointsAsDocumented)
{
    struct Case {
        const char* name;
        OMatrix4 matrix;
        OVector3 in;
        OVector3 out;
    };
    // The rightmost factor of a product acts first. In the last case (1, 1, 0) is doubled to (2,
    // 2, 0) and then moved to (3, 2, 0); the other order would give (4, 2, 0).
    const Case cases[] = {
        {"RotationY turns x toward +z", OMatrix4::RotationY(PI / 2), {1, 0, 0}, {0, 0, 1}},
        {"RotationY turns z toward -x", OMatrix4::RotationY(PI / 2), {0, 0, 1}, {-1, 0, 0}},
        {"RotationZ turns x toward +y", OMatrix4::RotationZ(PI / 2), {1, 0, 0}, {0, 1, 0}},
        {"Euler about x turns y toward +z", OMatrix4::RotationEuler(PI / 2, 0, 0), {0, 1, 0}, {0, 0, 1}},
        {"Euler about y turns z toward +x", OMatrix4::RotationEuler(0, PI / 2, 0), {0, 0, 1}, {1, 0, 0}},
        {"Translation", OMatrix4::Translation({1, 2, 3}), {1, 1, 1}, {2, 3, 4}},
        {"Scaling", OMatrix4::Scaling({2, 3, 4}), {1, 1, 1}, {2, 3, 4}},
        {"Translation after scaling", OMatrix4::Translation({1, 0, 0}) * OMatrix4::Scaling({2, 2, 2}),
         {1, 1, 0}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.matrix.TransformPoint(c.in), c.out);
        // These are the first and last elements of the bottom row, which stays 0 0 0 1 in an
        // affine matrix, so no rounding is allowed for.
        EXPECT_EQ(c.matrix.m[3], 0.0f);
        EXPECT_EQ(c.matrix.m[15], 1.0f);
    }
}

TEST(OMatrix4, EulerIsTheProductOfSingleAxisRotations)
{
    const float angles[][3] = {{0.3f, -1.1f, 2.0f}, {PI / 2, PI / 3, -PI / 4}, {-2.5f, 0.0f, 0.7f}};
    for (const auto& a : angles) {
        // RotationY is the right-handed rotation by -a, so it enters with -ay.
        OMatrix4 product = RotationX(a[0]) * OMatrix4::RotationY(-a[1]) * OMatrix4::RotationZ(a[2]);
        // Read from the right, the product turns about z, then y, then x.
        ExpectNear(OMatrix4::RotationEuler(a[0], a[1], a[2]), product);
    }
}

TEST(OMatrix4, ProductIsColumnMajorAndMayOverwriteAnOperand)
{
    const float rowsA[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float rowsB[16] = {2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0};
    // Row 0 of A times column 0 of B is 1*2 + 2*0 + 3*1 + 4*0 = 5. Floats hold these small whole
    // numbers exactly, so no tolerance is needed.
    const float rowsAB[16] = {5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57};
    OMatrix4 a = FromRows(rowsA);
    OMatrix4 b = FromRows(rowsB);
    OMatrix4 expected = FromRows(rowsAB);
    EXPECT_EQ(a * b, expected);

    OMatrix4 first = a;
    // The output is in turn the left operand, the right one and both. Writing elements straight
    // into it would spoil inputs that later elements still need.
    OMatrix4::Multiply(first, b, first);
    EXPECT_EQ(first, expected);
    OMatrix4 second = b;
    OMatrix4::Multiply(a, second, second);
    EXPECT_EQ(second, expected);
    OMatrix4 both = a;
    OMatrix4::Multiply(both, both, both);
    EXPECT_EQ(both, a * a);
}

TEST(OMatrix4, TransposeAndIdentity)
{
    const float rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    OMatrix4 a = FromRows(rows);
    OMatrix4 t = a.Transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t.m[4 * c + r], a.m[4 * r + c]);
        }
    }
    EXPECT_EQ(t.Transpose(), a);
    OMatrix4 self = a;
    EXPECT_EQ(self.TransposeSelf(), t);

    OMatrix4 identity;
    EXPECT_EQ(identity, OMatrix4()); // zero-initialised
    // The matrix still holds 1 to 16 here, so SetIdentity has to overwrite the old elements, not
    // just the diagonal.
    a.SetIdentity();
    EXPECT_EQ(a, OMatrix4::Scaling({1, 1, 1}));
}

TEST(OMatrix4, InverseOfFrame)
{
    OMatrix4 scaled = OMatrix4::Translation({4, 0, 0}) * OMatrix4::Scaling({2, 2, 2});
    OMatrix4 inverse = scaled.InverseOfFrame();
    // The matrix sends p to 2p + (4, 0, 0), so its inverse takes x = 4 to 0 and x = 6 to (6 - 4) /
    // 2 = 1.
    ExpectNear(inverse.TransformPoint({4, 0, 0}), {0, 0, 0});
    ExpectNear(inverse.TransformPoint({6, 0, 0}), {1, 0, 0});

    // Perpendicular axes of different lengths, turned and moved: an exact inverse.
    OMatrix4 frames[] = {
        OMatrix4::Translation({1, -2, 3}) * OMatrix4::RotationEuler(0.4f, 1.2f, -0.7f)
            * OMatrix4::Scaling({0.5f, 3, 2}),
        OMatrix4::RotationY(2.0f) * OMatrix4::Translation({-5, 0, 8}),
    };
    OMatrix4 identity;
    identity.SetIdentity();
    for (const OMatrix4& frame : frames) {
        ExpectNear(frame.InverseOfFrame() * frame, identity);
        ExpectNear(frame * frame.InverseOfFrame(), identity);
    }

    // Skewed axes: the documented formula, which is no inverse.
    OMatrix4 skewed;
    skewed.SetIdentity();
    // Column 1 now leans toward x: its dot product with column 0 is 1, not 0.
    skewed.SetColumn(1, {1, 1, 0});
    OMatrix4 skewInverse = skewed.InverseOfFrame();
    // Row 1 of the result is column 1 divided by its squared length, 1 + 1 = 2, hence 0.5 twice.
    EXPECT_FLOAT_EQ(skewInverse.m[1], 0.5f);
    EXPECT_FLOAT_EQ(skewInverse.m[5], 0.5f);
    // Row 0 of the result, (1, 0, 0), times column 1, (1, 1, 0), gives about 1 where a true
    // inverse would give 0.
    EXPECT_GT(std::fabs((skewInverse * skewed).m[4]), 0.1f);
}
} // namespace
