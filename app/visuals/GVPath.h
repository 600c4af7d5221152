#pragma once

#include "core/OVector3.h"
#include "game/GIVPath.h"
#include "game/GVector2.h"

#include <memory>
#include <vector>

class GBubble;
class OModel;

// The aiming line: dots along the path a shot toward the aim point would
// take. It traces nothing itself: each frame its ghost bubble is lent to the
// game's tracer and the dots follow the points the trace leaves.
class GVPath : public GIVPath {
public:
    static constexpr int DOT_COUNT = 500;
    static constexpr int MAX_SHOWN = 400;
    static constexpr float DOT_SCALE = 0.4f;
    static constexpr double DOT_Z = -0.5;
    static constexpr double PHASE_SPEED = 0.0012;
    static constexpr float MIDDLE_ALPHA = 0.35f;
    static constexpr double SPLASH = 20.0;

    GVPath();
    ~GVPath() override;
    GVPath(const GVPath&) = delete;
    GVPath& operator=(const GVPath&) = delete;

    void Init(GPhysicalSpace* tracer, double x, double y) override;
    void SetFirstSegmentOnly(bool firstOnly) override { firstSegmentOnly = firstOnly; }
    void SetStart(double x, double y) override;
    void SetFrozen(bool on) override { frozen = on; }
    // Also while frozen: freezing stops only the mouse.
    void SetAimPoint(double x, double y) override { aimPoint = GVector2(x, y); }
    void SetAimPointUnlessFrozen(double x, double y);
    void AttachToScene() override;

    // 13 and 14 give white; only a change of colour touches the dots.
    void SetColor(int code);
    void Update(double dt);

    // Over the tracer's points of the last trace (none without a tracer).
    int CountDots() const;
    void LayoutDots();
    // The same over any list of path points.
    int CountDots(const std::vector<OVector3>& points) const;
    void LayoutDots(const std::vector<OVector3>& points);

    std::vector<std::unique_ptr<OModel>> dots;
    GVector2 aimPoint;
    int tint = 0;
    bool firstSegmentOnly = false;
    GPhysicalSpace* tracer = nullptr;
    std::unique_ptr<GBubble> ghost;
    GVector2 start;
    bool frozen = false;
    double phase = 0.0;

private:
    // The last point index (exclusive) of the segments considered.
    size_t SegmentEnd(const std::vector<OVector3>& points) const;
};
