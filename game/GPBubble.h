#pragma once

#include "game/GPhysicalModel.h"

// The physical model every bubble owns.
class GPBubble final : public GPhysicalModel {
public:
    float radius = 1.0f;
    int hopping = 0; // 1 while the bubble jumps into its cell

    void Step(float dt) override { GPhysicalModel::Step(dt); }
    virtual void SetRadius(float r) { radius = r; }
    void SetHopping(int h)
    {
        hopping = h;
        velocity = OVector3(0, 0, 0);
    }
    bool IsInPlace() const { return hopping == 0; }
};
