#pragma once

#include <cassert>

// Two floats: texture coordinates and 2D points. Arrays are tightly packed
// (8 bytes an element): vertex arrays and chunk files take them as they are.
class OVector2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    OVector2() = default;
    OVector2(float x, float y) : x(x), y(y) {}

    OVector2& Set(float newX, float newY)
    {
        x = newX;
        y = newY;
        return *this;
    }

    float operator[](int i) const
    {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float& operator[](int i)
    {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    OVector2 operator+(const OVector2& b) const { return {x + b.x, y + b.y}; }
    OVector2 operator-(const OVector2& b) const { return {x - b.x, y - b.y}; }
    OVector2 operator-() const { return {-x, -y}; }
    OVector2 operator*(float s) const { return {x * s, y * s}; }
    OVector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const OVector2& b) const { return x == b.x && y == b.y; }
    bool operator!=(const OVector2& b) const { return !(*this == b); }
};

inline OVector2 operator*(float s, const OVector2& v)
{
    return v * s;
}

static_assert(sizeof(OVector2) == 8, "OVector2 arrays must be tightly packed");
