#pragma once

#include <cassert>
#include <cmath>

// Three floats: points, directions, normals, axis lengths. Arrays are tightly
// packed (12 bytes an element): vertex arrays and chunk files take them as
// they are.
class OVector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    OVector3() = default;
    OVector3(float x, float y, float z) : x(x), y(y), z(z) {}

    OVector3& Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
        return *this;
    }

    float operator[](int i) const
    {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float& operator[](int i)
    {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    OVector3 operator+(const OVector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    OVector3 operator-(const OVector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    OVector3 operator-() const { return {-x, -y, -z}; }
    OVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    OVector3 operator/(float s) const { return {x / s, y / s, z / s}; }

    OVector3& operator+=(const OVector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    OVector3& operator-=(const OVector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    OVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    OVector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Exact comparisons; a == 0.0f tests for the zero vector.
    bool operator==(const OVector3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const OVector3& b) const { return !(*this == b); }
    bool operator==(float s) const { return x == s && y == s && z == s; }
    bool operator!=(float s) const { return !(*this == s); }

    // In double precision: callers compare it against small thresholds.
    static double Dot(const OVector3& a, const OVector3& b)
    {
        return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y
            + static_cast<double>(a.z) * b.z;
    }
    static OVector3 Cross(const OVector3& a, const OVector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return static_cast<float>(std::sqrt(static_cast<double>(LengthSquared()))); }

    // In place. A vector of length exactly 0 becomes (1, 0, 0), so that callers
    // building frames always get a unit direction; callers that need to know
    // test for the zero vector first.
    OVector3& Normalize()
    {
        double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y
                                  + static_cast<double>(z) * z);
        if (length == 0.0) {
            return Set(1.0f, 0.0f, 0.0f);
        }
        return Set(static_cast<float>(x / length), static_cast<float>(y / length),
                   static_cast<float>(z / length));
    }

    // The angle in radians, 0 to pi; not a number when either vector is zero.
    static float AngleTo(const OVector3& a, const OVector3& b);
};

inline OVector3 operator*(float s, const OVector3& v)
{
    return v * s;
}

inline float OVector3::AngleTo(const OVector3& a, const OVector3& b)
{
    double d = Dot(a, b);
    double l = std::sqrt(Dot(a, a) * Dot(b, b));
    float r = static_cast<float>(d / l);
    if (r >= 1.0f) {
        return 0.0f;
    }
    if (r <= -1.0f) {
        return 3.1415927f;
    }
    return static_cast<float>(std::acos(static_cast<double>(r)));
}

static_assert(sizeof(OVector3) == 12, "OVector3 arrays must be tightly packed");
