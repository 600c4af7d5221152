#pragma once

#include "core/OMatrix4.h"

#include <cmath>

// Four floats x, y, z, w with w last in memory; a new quaternion is (0, 0, 0, 0).
// Nothing here normalises: rotation keys are stored of unit length, and a
// quaternion of another length turns and scales by its squared length.
class OQuaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    OQuaternion() = default;

    // Note the argument order: w first, although w is stored last.
    OQuaternion& Set(float newW, float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
        return *this;
    }

    OQuaternion operator+(const OQuaternion& b) const
    {
        OQuaternion out;
        return out.Set(w + b.w, x + b.x, y + b.y, z + b.z);
    }
    OQuaternion operator*(float s) const
    {
        OQuaternion out;
        return out.Set(w * s, x * s, y * s, z * s);
    }

    bool operator==(const OQuaternion& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool operator!=(const OQuaternion& b) const { return !(*this == b); }

    static float Dot(const OQuaternion& a, const OQuaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Writes the rotation into the upper-left 3 x 3 of m; the position column
    // and the fourth row stay as they are.
    static void ToMatrix(OMatrix4& m, const OQuaternion& q);
    // From the upper-left 3 x 3 of a rotation matrix; either sign may come out.
    static OQuaternion FromMatrix(const OMatrix4& m);
    // Along the shorter arc: b is negated when the two lie more than 90 degrees
    // apart in four dimensions, so t = 1 may give -b. Nearly equal ends blend
    // linearly, unnormalised.
    static OQuaternion Slerp(const OQuaternion& a, const OQuaternion& b, float t);
};

inline OQuaternion operator*(float s, const OQuaternion& q)
{
    return q * s;
}

inline void OQuaternion::ToMatrix(OMatrix4& m, const OQuaternion& q)
{
    const float ww = q.w * q.w;
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    m.m[0] = ww + xx - yy - zz;
    m.m[1] = 2.0f * q.x * q.y + 2.0f * q.w * q.z;
    m.m[2] = 2.0f * q.x * q.z - 2.0f * q.w * q.y;
    m.m[4] = 2.0f * q.x * q.y - 2.0f * q.w * q.z;
    m.m[5] = ww - xx + yy - zz;
    m.m[6] = 2.0f * q.y * q.z + 2.0f * q.w * q.x;
    m.m[8] = 2.0f * q.x * q.z + 2.0f * q.w * q.y;
    m.m[9] = 2.0f * q.y * q.z - 2.0f * q.w * q.x;
    m.m[10] = ww - xx - yy + zz;
}

inline OQuaternion OQuaternion::FromMatrix(const OMatrix4& m)
{
    OQuaternion q;
    const float trace = m.m[0] + m.m[5] + m.m[10];
    if (trace >= 0.0f) {
        q.w = std::sqrt(trace + 1.0f) / 2.0f;
        const float s = 0.25f / q.w;
        q.x = (m.m[6] - m.m[9]) * s;
        q.y = (m.m[8] - m.m[2]) * s;
        q.z = (m.m[1] - m.m[4]) * s;
        return q;
    }
    // The largest diagonal value keeps the square root away from zero.
    int i = m.m[5] > m.m[0] ? 1 : 0;
    if (m.m[10] > m.m[5 * i]) {
        i = 2;
    }
    const int j = (i + 1) % 3;
    const int l = (j + 1) % 3;
    auto at = [&m](int r, int c) { return m.m[4 * c + r]; };
    float* component[3] = {&q.x, &q.y, &q.z};
    const float r0 = std::sqrt(at(i, i) - at(j, j) - at(l, l) + 1.0f);
    const float s = 0.5f / r0;
    *component[i] = r0 / 2.0f;
    q.w = (at(l, j) - at(j, l)) * s;
    *component[j] = (at(j, i) + at(i, j)) * s;
    *component[l] = (at(l, i) + at(i, l)) * s;
    return q;
}

inline OQuaternion OQuaternion::Slerp(const OQuaternion& a, const OQuaternion& b, float t)
{
    float d = Dot(a, b);
    float sign = 1.0f;
    if (d < 0.0f) {
        d = -d;
        sign = -1.0f;
    }
    if (d > 1.0f) {
        d = 1.0f;
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    if (std::fabs(s) >= 0.00001f) {
        return a * (std::sin((1.0f - t) * theta) / s) + b * (sign * std::sin(t * theta) / s);
    }
    return a * (1.0f - t) + b * (sign * t);
}

static_assert(sizeof(OQuaternion) == 16, "OQuaternion arrays must be tightly packed");
