#include "core/OQuaternion.h"

#include "core/OMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
constexpr float PI = 3.14159265f;

OQuaternion AboutAxis(float angle, float x, float y, float z)
{
    OQuaternion q;
    float s = std::sin(angle / 2.0f);
    return q.Set(std::cos(angle / 2.0f), x * s, y * s, z * s);
}

void ExpectNear(const OQuaternion& a, const OQuaternion& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// q or -q: both stand for the same rotation.
bool SameRotation(const OQuaternion& a, const OQuaternion& b, float tolerance)
{
    float d = std::fabs(OQuaternion::Dot(a, b));
    return std::fabs(d - 1.0f) < tolerance;
}
}

TEST(OQuaternion, SumAndScale)
{
    OQuaternion a;
    OQuaternion b;
    a.Set(4.0f, 1.0f, 2.0f, 3.0f);
    b.Set(0.5f, -1.0f, 1.0f, 2.0f);
    OQuaternion expectedSum;
    EXPECT_EQ(a + b, expectedSum.Set(4.5f, 0.0f, 3.0f, 5.0f));
    OQuaternion expectedScaled;
    EXPECT_EQ(a * 2.0f, expectedScaled.Set(8.0f, 2.0f, 4.0f, 6.0f));
    EXPECT_EQ(0.5f * a, a * 0.5f);
}

TEST(OQuaternion, ToMatrixWritesOnlyTheRotation)
{
    OMatrix4 m = OMatrix4::Translation({7.0f, 8.0f, 9.0f});
    m.m[3] = 0.25f;
    m.m[0] = m.m[6] = 5.0f;
    OQuaternion identity;
    OQuaternion::ToMatrix(m, identity.Set(1.0f, 0.0f, 0.0f, 0.0f));
    OMatrix4 expected = OMatrix4::Translation({7.0f, 8.0f, 9.0f});
    expected.m[3] = 0.25f;
    EXPECT_EQ(m, expected);

    // The rotation of the quaternion agrees with the matrix builders'.
    const float angle = 0.7f;
    OQuaternion::ToMatrix(m, AboutAxis(angle, 0.0f, 0.0f, 1.0f));
    OMatrix4 rz = OMatrix4::RotationZ(angle);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_NEAR(m.m[i], rz.m[i], 1e-6f) << i;
    }
    EXPECT_EQ(m.GetColumn(3), OVector3(7.0f, 8.0f, 9.0f));

    // A quaternion of length 2 scales by 4.
    OQuaternion::ToMatrix(m, identity * 2.0f);
    EXPECT_EQ(m.m[0], 4.0f);
    EXPECT_EQ(m.m[5], 4.0f);
    EXPECT_EQ(m.m[1], 0.0f);
}

TEST(OQuaternion, FromMatrixOfAHalfTurnAboutY)
{
    OMatrix4 m = OMatrix4::RotationY(PI);
    ASSERT_LT(m.m[0] + m.m[5] + m.m[10], 0.0f);
    OQuaternion q = OQuaternion::FromMatrix(m);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
}

// Random unit quaternions through a matrix and back, over both trace branches
// and every axis the negative branch may pick.
TEST(OQuaternion, FromMatrixInvertsToMatrix)
{
    std::mt19937 generator(23);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    int positive = 0;
    int axis[3] = {};
    for (int n = 0; n < 2000; ++n) {
        OQuaternion q;
        q.Set(normal(generator), normal(generator), normal(generator), normal(generator));
        q = q * (1.0f / std::sqrt(OQuaternion::Dot(q, q)));
        OMatrix4 m;
        m.SetIdentity();
        OQuaternion::ToMatrix(m, q);
        if (m.m[0] + m.m[5] + m.m[10] >= 0.0f) {
            ++positive;
        } else {
            int i = m.m[5] > m.m[0] ? 1 : 0;
            ++axis[m.m[10] > m.m[5 * i] ? 2 : i];
        }
        OQuaternion back = OQuaternion::FromMatrix(m);
        ASSERT_TRUE(SameRotation(back, q, 1e-4f)) << q.x << " " << q.y << " " << q.z << " " << q.w;
        ASSERT_NEAR(OQuaternion::Dot(back, back), 1.0f, 1e-4f);
    }
    EXPECT_GT(positive, 100);
    EXPECT_GT(axis[0], 100);
    EXPECT_GT(axis[1], 100);
    EXPECT_GT(axis[2], 100);
}

TEST(OQuaternion, SlerpEndsAndShortWay)
{
    OQuaternion identity;
    identity.Set(1.0f, 0.0f, 0.0f, 0.0f);
    // The same rotation with the opposite sign: the short way stays put.
    OQuaternion negated = identity * -1.0f;
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        ExpectNear(OQuaternion::Slerp(identity, negated, t), identity);
    }

    OQuaternion a = AboutAxis(0.4f, 0.0f, 1.0f, 0.0f);
    OQuaternion b = AboutAxis(2.0f, 0.6f, 0.0f, 0.8f);
    ExpectNear(OQuaternion::Slerp(a, b, 0.0f), a);
    ExpectNear(OQuaternion::Slerp(a, b, 1.0f), b);
    ExpectNear(OQuaternion::Slerp(a, b * -1.0f, 1.0f), b);

    // Half-way between no turn and a quarter turn is an eighth turn, of unit length.
    OQuaternion quarter = AboutAxis(PI / 2.0f, 0.0f, 0.0f, 1.0f);
    OQuaternion half = OQuaternion::Slerp(identity, quarter, 0.5f);
    ExpectNear(half, AboutAxis(PI / 4.0f, 0.0f, 0.0f, 1.0f));
    // Across the long arc's sign the result is the same rotation.
    EXPECT_TRUE(SameRotation(OQuaternion::Slerp(identity, quarter * -1.0f, 0.5f), half, 1e-5f));
}

TEST(OQuaternion, SlerpOfNearlyEqualEndsBlendsLinearly)
{
    OQuaternion a = AboutAxis(0.3f, 1.0f, 0.0f, 0.0f);
    OQuaternion b = a * 2.0f;
    // The dot product is clamped to 1: no angle, so the plain blend.
    ExpectNear(OQuaternion::Slerp(a, b, 0.5f), a * 1.5f);
}
