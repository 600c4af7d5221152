#pragma once

#include "game/GIVPath.h"

// The aiming line without dots: it keeps what it was told.
class GHeadlessPathVisual final : public GIVPath {
public:
    void Init(GPhysicalSpace* space, double px, double py) override
    {
        tracer = space;
        startX = px;
        startY = py;
    }
    void SetFirstSegmentOnly(bool flag) override { firstSegmentOnly = flag; }
    void SetStart(double px, double py) override
    {
        startX = px;
        startY = py;
    }
    // Freezing stops only the mouse: the owner's aim point is taken while frozen.
    void SetFrozen(bool flag) override { frozen = flag; }
    void SetAimPoint(double px, double py) override
    {
        aimX = px;
        aimY = py;
    }
    void AttachToScene() override { inScene = true; }

    GPhysicalSpace* tracer = nullptr;
    double startX = 0, startY = 0, aimX = 0, aimY = 0;
    bool firstSegmentOnly = false;
    bool frozen = false;
    bool inScene = false;
};
