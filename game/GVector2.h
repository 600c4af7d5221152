/*
 * Gives points and offsets plain value arithmetic. The binary operators return new vectors, while
 * the compound forms and NormalizeSelf change the object itself.
 */
#pragma once

#include <cmath>

// A point or offset on the playing plane, in bubble units, in double precision.
struct GVector2 {
    double x = 0, y = 0;

    constexpr GVector2() = default;
    constexpr GVector2(double px, double py) : x(px), y(py) {}

    constexpr GVector2 operator+(const GVector2& b) const { return {x + b.x, y + b.y}; }
    constexpr GVector2 operator-(const GVector2& b) const { return {x - b.x, y - b.y}; }
    constexpr GVector2 operator-() const { return {-x, -y}; }
    constexpr GVector2 operator*(double s) const { return {x * s, y * s}; }
    constexpr GVector2 operator/(double s) const { return {x / s, y / s}; }
    GVector2& operator+=(const GVector2& b) { x += b.x; y += b.y; return *this; }
    GVector2& operator-=(const GVector2& b) { x -= b.x; y -= b.y; return *this; }
    GVector2& operator*=(double s) { x *= s; y *= s; return *this; }
    // Exact, without a tolerance: two calculations of the same point can differ in the last bits
    // and then compare unequal.
    constexpr bool operator==(const GVector2& b) const { return x == b.x && y == b.y; }
    constexpr bool operator!=(const GVector2& b) const { return !(*this == b); }

    // Against a unit vector this is the signed length along it: (3, 4) and (1, 0) give 3.
    constexpr double Dot(const GVector2& b) const { return x * b.x + y * b.y; }
    // Saves the root when lengths are only compared: (3, 4) gives 25, Length gives 5.
    constexpr double LengthSquared() const { return x * x + y * y; }
    double Length() const { return std::sqrt(LengthSquared()); }
    // In place; a zero vector stays zero and false is returned.
    bool NormalizeSelf()
    {
        // Taken once before x changes, so both parts are divided by the same length: (3, 4)
        // becomes (0.6, 0.8).
        const double length = Length();
        if (length == 0.0) {
            return false;
        }
        x /= length;
        y /= length;
        return true;
    }
};

// Allows the factor on the left, as in 2.0 * v.
constexpr GVector2 operator*(double s, const GVector2& v) { return v * s; }

constexpr double Sqr(double x) { return x * x; }
