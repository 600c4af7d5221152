#pragma once

// Four floats x, y, z, w with w last in memory; a new quaternion is (0, 0, 0, 0).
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

    bool operator==(const OQuaternion& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool operator!=(const OQuaternion& b) const { return !(*this == b); }
};

static_assert(sizeof(OQuaternion) == 16, "OQuaternion arrays must be tightly packed");
