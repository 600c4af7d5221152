#pragma once

#include "core/OVector3.h"

// A point mass of unit mass on the playing plane (z: depth out of it), in
// bubble units and milliseconds.
class GPhysicalModel {
public:
    OVector3 acceleration{0, 0, 0};
    OVector3 velocity{0, 0, 0};
    OVector3 squash{0, 0, 0};
    float phase = 0;
    OVector3 position{0, 0, 0};
    OVector3 scale{1, 1, 1}; // read by the bubble's visual every frame

    // Moves by dt: position, then velocity, then the squash decays and its phase turns.
    virtual void Step(float dt);
    virtual GPhysicalModel* Self() { return this; }
    virtual bool IsMoving() const;

    void SetPosition(double x, double y) { position = OVector3(float(x), float(y), 0.0f); }
    void SetZ(double z) { position.z = float(z); }
    void GetPosition(double& x, double& y, double& z) const
    {
        x = position.x;
        y = position.y;
        z = position.z;
    }
    const float* ScalePointer() const { return &scale.x; }

protected:
    ~GPhysicalModel() = default;
};
