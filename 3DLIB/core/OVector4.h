/*
 * A plain value type of four floats with componentwise arithmetic. The operators return new
 * vectors, while Set changes the vector in place and returns it for chaining.
 */
#pragma once

#include <cassert>

// Four floats; as a colour r, g, b, a in that order. 16 bytes an element.
class OVector4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    OVector4() = default;
    OVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    OVector4& Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
        return *this;
    }

    float operator[](int i) const
    {
        assert(i >= 0 && i < 4);
        // The assert is the only range check: with NDEBUG defined, any index other than 0, 1 or 2
        // gives w.
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float& operator[](int i)
    {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    OVector4 operator+(const OVector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    OVector4 operator-(const OVector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    OVector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Exact comparison without tolerance; a vector holding a NaN is unequal even to itself.
    bool operator==(const OVector4& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool operator!=(const OVector4& b) const { return !(*this == b); }

    // Points into this object, so it is valid only while the vector lives.
    const float* ToFloatPtr() const { return &x; }
    float* ToFloatPtr() { return &x; }
};

inline OVector4 operator*(float s, const OVector4& v)
{
    return v * s;
}

static_assert(sizeof(OVector4) == 16, "OVector4 arrays must be tightly packed");
