#pragma once

#include "core/OVector3.h"

#include <cassert>
#include <cmath>

// Sixteen floats in the order glLoadMatrixf takes: element (row r, column c)
// is m[4c + r]. Points are column vectors multiplied on the right (p' = M * p),
// so A * B applies B first. Angles are in radians.
//
// Read as a local frame, columns 0 to 2 are the x, y and z axes and column 3 the
// position, all in the parent's coordinates; the axis lengths are the scale.
class OMatrix4 {
public:
    float m[16] = {};

    // All zero; SetIdentity or a builder gives a usable matrix.
    OMatrix4() = default;

    OMatrix4& SetIdentity()
    {
        for (float& value : m) {
            value = 0.0f;
        }
        m[0] = m[5] = m[10] = m[15] = 1.0f;
        return *this;
    }

    float operator[](int i) const
    {
        assert(i >= 0 && i < 16);
        return m[i];
    }
    float& operator[](int i)
    {
        assert(i >= 0 && i < 16);
        return m[i];
    }
    const float* ToFloatPtr() const { return m; }
    float* ToFloatPtr() { return m; }

    // The first three values of column c: an axis (0 to 2) or the position (3).
    OVector3 GetColumn(int c) const
    {
        assert(c >= 0 && c < 4);
        return {m[4 * c], m[4 * c + 1], m[4 * c + 2]};
    }
    void SetColumn(int c, const OVector3& v)
    {
        assert(c >= 0 && c < 4);
        m[4 * c] = v.x;
        m[4 * c + 1] = v.y;
        m[4 * c + 2] = v.z;
    }

    // out = a * b; out may be a or b, since every value is computed first.
    static void Multiply(const OMatrix4& a, const OMatrix4& b, OMatrix4& out)
    {
        float result[16];
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) {
                    sum += static_cast<double>(a.m[4 * k + i]) * b.m[4 * j + k];
                }
                result[4 * j + i] = static_cast<float>(sum);
            }
        }
        for (int i = 0; i < 16; ++i) {
            out.m[i] = result[i];
        }
    }

    OMatrix4 operator*(const OMatrix4& b) const
    {
        OMatrix4 out;
        Multiply(*this, b, out);
        return out;
    }

    bool operator==(const OMatrix4& b) const
    {
        for (int i = 0; i < 16; ++i) {
            if (m[i] != b.m[i]) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const OMatrix4& b) const { return !(*this == b); }

    // M * (p, 1), its first three components.
    OVector3 TransformPoint(const OVector3& p) const
    {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }

    OMatrix4 Transpose() const
    {
        OMatrix4 out;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                out.m[4 * c + r] = m[4 * r + c];
            }
        }
        return out;
    }
    OMatrix4& TransposeSelf()
    {
        *this = Transpose();
        return *this;
    }

    // The exact inverse of a frame whose axes are perpendicular, of any
    // non-zero lengths; for skewed axes it is no inverse. A zero axis gives
    // infinite or NaN entries: frames never have one.
    OMatrix4 InverseOfFrame() const;

    static OMatrix4 Scaling(const OVector3& v)
    {
        OMatrix4 out;
        out.m[0] = v.x;
        out.m[5] = v.y;
        out.m[10] = v.z;
        out.m[15] = 1.0f;
        return out;
    }
    static OMatrix4 Translation(const OVector3& v)
    {
        OMatrix4 out;
        out.SetIdentity();
        out.m[12] = v.x;
        out.m[13] = v.y;
        out.m[14] = v.z;
        return out;
    }
    // Turns the x axis toward +z: the right-handed rotation about y by -a.
    static OMatrix4 RotationY(float a)
    {
        OMatrix4 out;
        float c = std::cos(a);
        float s = std::sin(a);
        out.m[0] = c;
        out.m[2] = s;
        out.m[8] = -s;
        out.m[10] = c;
        out.m[5] = out.m[15] = 1.0f;
        return out;
    }
    // The usual right-handed rotation: x turns toward +y.
    static OMatrix4 RotationZ(float a)
    {
        OMatrix4 out;
        float c = std::cos(a);
        float s = std::sin(a);
        out.m[0] = c;
        out.m[1] = s;
        out.m[4] = -s;
        out.m[5] = c;
        out.m[10] = out.m[15] = 1.0f;
        return out;
    }
    // Rx(ax) * Ry(ay) * Rz(az), each the right-handed rotation about its axis.
    static OMatrix4 RotationEuler(float ax, float ay, float az);
};

inline OMatrix4 OMatrix4::InverseOfFrame() const
{
    OVector3 axisX = GetColumn(0);
    OVector3 axisY = GetColumn(1);
    OVector3 axisZ = GetColumn(2);
    OVector3 position = GetColumn(3);
    double kx = 1.0 / OVector3::Dot(axisX, axisX);
    double ky = 1.0 / OVector3::Dot(axisY, axisY);
    double kz = 1.0 / OVector3::Dot(axisZ, axisZ);
    OMatrix4 out;
    const OVector3* axes[3] = {&axisX, &axisY, &axisZ};
    const double k[3] = {kx, ky, kz};
    for (int row = 0; row < 3; ++row) {
        const OVector3& axis = *axes[row];
        out.m[row] = static_cast<float>(k[row] * axis.x);
        out.m[4 + row] = static_cast<float>(k[row] * axis.y);
        out.m[8 + row] = static_cast<float>(k[row] * axis.z);
        out.m[12 + row] = static_cast<float>(-OVector3::Dot(position, axis) * k[row]);
    }
    out.m[15] = 1.0f;
    return out;
}

inline OMatrix4 OMatrix4::RotationEuler(float ax, float ay, float az)
{
    float cx = std::cos(ax);
    float sx = std::sin(ax);
    float cy = std::cos(ay);
    float sy = std::sin(ay);
    float cz = std::cos(az);
    float sz = std::sin(az);
    OMatrix4 out;
    out.m[0] = cy * cz;
    out.m[4] = -cy * sz;
    out.m[8] = sy;
    out.m[1] = cx * sz + sx * sy * cz;
    out.m[5] = cx * cz - sx * sy * sz;
    out.m[9] = -sx * cy;
    out.m[2] = sx * sz - cx * sy * cz;
    out.m[6] = sx * cz + cx * sy * sz;
    out.m[10] = cx * cy;
    out.m[15] = 1.0f;
    return out;
}

static_assert(sizeof(OMatrix4) == 64, "OMatrix4 is handed to OpenGL as 16 floats");
