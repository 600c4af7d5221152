#pragma once

#include "core/OVector3.h"
#include "game/GGridConstants.h"

#include <cstdint>
#include <vector>

class GBubble;
class GGrid;
class GPhysicalModel;
class GPBubble;
struct GWall;

// Moves the bubbles between frames: the field's bubbles on springs towards
// their cells, hops into far cells, squash against the walls, and the shot
// along the path the tracer computed. Owns no bubble, grid or wall.
// Lengths in bubble units, times in ms, velocities in units per ms.
class GPhysicalSpace {
public:
    static constexpr float SHOT_SPEED = 0.05f;
    // Points of a trace (start and contacts) plus the points already passed
    // in flight; a contact reflects the shot only while this is not exceeded.
    static constexpr int REFLECTION_LIMIT = 20;
    // Fixed from the start-up unit, never from the level's pitch.
    static constexpr float SUPERMAN_HIT_DISTANCE = GRID_DISTANCE_AT_START * g_BubbleUnit;

    // The grid and walls stay the caller's and must outlive the space.
    GPhysicalSpace(GGrid* grid, GWall* const* walls, int wallCount);
    virtual ~GPhysicalSpace() = default;

    GPhysicalSpace(const GPhysicalSpace&) = delete;
    GPhysicalSpace& operator=(const GPhysicalSpace&) = delete;

    // One frame: ms is the frame time in whole ms, limited to 100.
    virtual void Update(int16_t ms);

    void SetMovingBubble(GBubble* bubble) { movingBubble = bubble; }
    GBubble* TakeMovingBubble();
    GBubble* GetMovingBubble() const { return movingBubble; }
    // A bubble is held and still moves; the flight ends when this turns false.
    bool HasMovingBubble() const;

    // Aims the moving bubble at (x, y) at the shot speed and traces from the
    // launcher (passed points 0). Returns the landing cell or -1.
    int TraceShot(double x, double y, double t);
    // Traces again from the moving bubble's position and velocity, keeping the
    // passed points. -1: no moving bubble, no wall met, or no free cell at the
    // final contact (the path still ends there).
    int Trace(double t);
    // The free cell nearest to the last path point, or -1.
    int SnapFlyingBubble() const;

    const std::vector<OVector3>& GetPath() const { return path; }
    int GetPathIndex() const { return pathIndex; }
    int GetLandingCell() const { return landingCell; }
    int GetPassedPoints() const { return passedPoints; }

    static bool IsRock(const GBubble* bubble);
    static bool IsSupermanBubble(const GBubble* bubble);

private:
    // Constants of one update, from its sub-step length h.
    struct StepFactors {
        float h = 0;
        float velocityDamping = 1;
        float squashDamping = 1;
        float phaseStep = 0;
    };
    // Where a grid sweep ended.
    struct SweepResult {
        bool contact = false; // false: the shot touched nothing in the field
        int landing = -1;     // with a final contact: the free cell nearest to it, or -1
    };

    // A cell holding a bubble that is no rock and is in place.
    GBubble* GridBubble(int cell) const;
    void StepHops(float ms);
    // Moves a hopping model towards target; true when it has arrived.
    static bool HopStep(GPhysicalModel& model, const OVector3& target, const OVector3& gridVelocity, float dt);
    void ApplyCellSprings();
    void ApplyNeighbourSprings();
    void StepShot(const StepFactors& f);
    void PushNeighbours(GPhysicalModel& shot, bool superman);
    void FollowPath(GPhysicalModel& shot);
    void StepField(const StepFactors& f);
    // firstCandidateAnyType: the last wall of the list is the first candidate
    // whatever its type (the field's bubbles); the shot considers type 1 only.
    void ApplyWallSquash(GPhysicalModel& model, float radius, bool firstCandidateAnyType) const;
    static void ApplyScale(GPhysicalModel& model);

    bool ReflectionAllowed() const;
    SweepResult SweepGrid(OVector3& v, float contactDistance, float tau, bool superman);
    int FreeCellNear(const OVector3& contact, float tau) const;
    OVector3 GridVelocity() const;

    std::vector<OVector3> path;
    GWall* const* walls = nullptr; // not owned
    int pathIndex = 0;
    int landingCell = -1;
    GGrid* grid = nullptr;           // not owned
    GBubble* movingBubble = nullptr; // not owned
    int wallCount = 0;
    int passedPoints = 0;
};
