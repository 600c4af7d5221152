#pragma once

#include "core/OVector3.h"

#include <vector>

class GBubble;
class GGrid;
class GPhysicalModel;
struct GWall;

// Moves the field's bubbles between frames and flies the shot along the path
// the tracer computed. Owns no bubble.
class GPhysicalSpace {
public:
    static constexpr float SHOT_SPEED = 0.05f; // units per ms
    static constexpr int REFLECTION_LIMIT = 20;

    GPhysicalSpace(GGrid* grid, const GWall* walls, int wallCount);
    virtual ~GPhysicalSpace() = default;

    // One frame; ms is limited to 100.
    virtual void Update(short ms);

    void SetMovingBubble(GBubble* bubble) { movingBubble = bubble; }
    GBubble* TakeMovingBubble();
    GBubble* GetMovingBubble() const { return movingBubble; }
    bool HasMovingBubble() const;

    // Aims the moving bubble at (x, y) and traces its path: the landing cell or -1.
    int TraceShot(double x, double y, double t);
    // Traces again from the moving bubble's position and velocity.
    int Trace(double t);
    // The free cell nearest to the path's last point, or -1.
    int SnapFlyingBubble() const;

    const std::vector<OVector3>& GetPath() const { return path; }
    int GetPathIndex() const { return pathIndex; }
    int GetLandingCell() const { return landingCell; }
    int GetPassedPoints() const { return passedPoints; }

    static bool IsRock(const GBubble* bubble);
    static bool IsSupermanBubble(const GBubble* bubble);

    // The hop of a bubble into a cell that is not next to its old one; true on arrival.
    static bool HopStep(GPhysicalModel& model, const OVector3& target, const OVector3& gridVelocity, float dt);

private:
    struct SweepResult {
        bool contact = false; // a final contact was appended
        int landing = -1;
    };

    // A cell holding a bubble that is no rock and is in place.
    GBubble* GridBubble(int cell) const;
    void SquashRule(GPhysicalModel& model, float radius, bool gridBubble) const;
    static void ScaleRule(GPhysicalModel& model);
    bool ReflectionAllowed() const { return int(path.size()) + passedPoints <= REFLECTION_LIMIT; }
    SweepResult Sweep(OVector3& v, float contactDistance, float tau, bool superman);
    OVector3 GridVelocity() const;

    std::vector<OVector3> path;
    const GWall* walls = nullptr; // the game's, not owned
    int pathIndex = 0;
    int landingCell = -1;
    GGrid* grid = nullptr;
    GBubble* movingBubble = nullptr;
    int wallCount = 0;
    int passedPoints = 0;
};
