#pragma once

class GPhysicalSpace;

// What the rules see of the aiming line's visual.
class GIVPath {
public:
    virtual ~GIVPath() = default;

    bool active = false; // only while set does the line trace and show its dots

    virtual void Init(GPhysicalSpace* tracer, double x, double y) = 0;
    virtual void SetFirstSegmentOnly(bool firstOnly) = 0;
    virtual void SetStart(double x, double y) = 0;
    virtual void SetFrozen(bool frozen) = 0;
    virtual void SetAimPoint(double x, double y) = 0;
    virtual void AttachToScene() = 0;
};
