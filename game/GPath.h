#pragma once

#include <memory>

class GIVPath;
class GPhysicalSpace;

// Holds the aiming line's visual and forwards the game's settings to it; the
// line itself traces with the physics.
class GPath {
public:
    GPath();
    ~GPath();

    GPath(const GPath&) = delete;
    GPath& operator=(const GPath&) = delete;

    void Init(GPhysicalSpace* tracer, double x, double y);
    void SetActive(bool flag);
    void SetFirstSegmentOnly(bool flag);
    void SetStart(double x, double y);
    void SetFrozen(bool flag);
    void SetAimPoint(double x, double y);
    void AttachToScene();
    bool IsActive() const;
    GIVPath* Visual() const { return visual.get(); }

private:
    std::unique_ptr<GIVPath> visual;
};
