/*
 * Advances the field and the flying shot in sub-steps of at most 5 ms, and computes the shot's
 * path ahead of its flight. TraceShot sets the velocity and Trace fills path with straight
 * segments, alternating sweeps over the grid with a search for the next wall. Update then leads
 * the shot along those points and clears movingBubble at the last one. In a sub-step the cell
 * springs overwrite the accelerations of the bubbles in place, the neighbour springs and the
 * shot's push add to them, and the field is integrated last, so that order must stay.
 */
#include "game/GPhysicalSpace.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GIShell.h"
#include "game/GPBubble.h"
#include "game/GSoundId.h"
#include "game/GWall.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr int MAX_UPDATE_MS = 100;
constexpr double SUB_STEP_MS = 5.0;
constexpr float CELL_SPRING = 0.00001f;
constexpr float NEIGHBOUR_SPRING = 0.00002f;
constexpr float PUSH_STRENGTH = 0.00025f;
// Below this squared distance the push's direction is undefined (a shot on a
// bubble's centre): no push.
constexpr double MIN_PUSH_DISTANCE_SQUARED = 1e-6;
// Share of the flying speed a shot keeps once the physics lets it go.
constexpr float LET_GO_SPEED = 0.03f;
constexpr float MAX_SQUASH = 0.2f;
constexpr float MIN_SCALE = 0.9f;
constexpr float MAX_SCALE = 1.1f;
constexpr float HOP_TIME_MS = 500.0f;
constexpr float HOP_START_RISE = 0.04f; // units per ms out of the plane (towards -z)
constexpr float HOP_GRAVITY = 0.00016f; // units per ms²

OVector3 OnPlane(const GVector2& p) { return {float(p.x), float(p.y), 0.0f}; }

double Dot2(const OVector3& a, const GVector2& b) { return double(a.x) * b.x + double(a.y) * b.y; }

float LengthOf(double lengthSquared) { return float(std::sqrt(lengthSquared)); }

} // namespace

GPhysicalSpace::GPhysicalSpace(GGrid* g, GWall* const* w, int count)
    : walls(w), grid(g), wallCount(w ? std::max(count, 0) : 0)
{
    assert(grid);
}

bool GPhysicalSpace::IsRock(const GBubble* bubble) { return bubble && bubble->GetBonusID() == BONUS_ROCK; }

bool GPhysicalSpace::IsSupermanBubble(const GBubble* bubble)
{
    return bubble && bubble->GetBonusID() == BONUS_SUPERMAN;
}

GBubble* GPhysicalSpace::TakeMovingBubble()
{
    GBubble* bubble = movingBubble;
    movingBubble = nullptr;
    return bubble;
}

bool GPhysicalSpace::HasMovingBubble() const { return movingBubble && movingBubble->Model()->IsMoving(); }

// Rocks and hopping bubbles come back as null, which keeps springs, pushes and field integration
// off them.
GBubble* GPhysicalSpace::GridBubble(int cell) const
{
    GBubble* b = grid->Cell(cell);
    return (b && !IsRock(b) && b->Model()->IsInPlace()) ? b : nullptr;
}

OVector3 GPhysicalSpace::GridVelocity() const { return OnPlane(grid->GetVelocity()); }

void GPhysicalSpace::Update(int16_t ms)
{
    // A negative frame time would run the field backwards.
    const int limited = std::clamp(int(ms), 0, MAX_UPDATE_MS);
    // Hops take the whole frame in one step, so a bubble that lands here is already on its springs
    // in the sub-steps below.
    StepHops(float(limited));

    // Rounds the number of 5 ms pieces up: 16 ms gives 15 / 5 + 1 = 4 pieces of 4 ms, 100 ms gives
    // 20 of 5 ms, and 0 ms gives trunc(0.8) = 0, which ends the update.
    const int n = int(std::trunc((limited - 1) / SUB_STEP_MS + 1.0));
    if (n <= 0) {
        return;
    }
    StepFactors f;
    f.h = float(limited) / float(n);
    f.velocityDamping = float(std::exp(-0.003 * f.h));
    f.squashDamping = float(std::exp(-double(f.h) / 800.0));
    f.phaseStep = float(2.0 * M_PI * f.h / 1000.0);
    for (int i = 0; i < n; ++i) {
        ApplyCellSprings();
        ApplyNeighbourSprings();
        if (movingBubble) {
            StepShot(f);
        }
        StepField(f);
    }
}

void GPhysicalSpace::StepHops(float ms)
{
    const OVector3 g = GridVelocity();
    for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
        GBubble* b = grid->Cell(i);
        if (!b || IsRock(b) || b->Model()->hopping != 1) {
            continue;
        }
        // The target is read afresh each frame, so a hop follows its cell while the grid moves.
        // SetHopping(0) also zeroes the velocity, so the springs take over a bubble at rest.
        if (HopStep(*b->Model(), OnPlane(grid->CellCenter(i)), g, ms)) {
            b->Model()->SetHopping(0);
        }
    }
}

bool GPhysicalSpace::HopStep(GPhysicalModel& m, const OVector3& target, const OVector3& g, float dt)
{
    // Zero velocity marks a hop not yet started. The start speed covers the gap in 500 ms; for a
    // hop within the plane, z turns after 0.04 / 0.00016 = 250 ms, 5 units out, and is level again
    // at 500 ms.
    if (m.velocity == 0.0f) {
        m.velocity = (target - m.position) / HOP_TIME_MS + g;
        m.velocity.z -= HOP_START_RISE;
    }
    m.position += m.velocity * dt;
    m.position.z += HOP_GRAVITY / 2 * dt * dt;
    m.velocity.z += HOP_GRAVITY * dt;
    // Arrival counts only on the way down, once the target lies behind the motion. A bubble rising
    // straight from its cell centre already has the target behind it, so the z test must stay.
    if (m.velocity.z > 0 && OVector3::Dot(target - m.position, m.velocity) < 0) {
        m.position = target;
        return true;
    }
    return false;
}

void GPhysicalSpace::ApplyCellSprings()
{
    const double r2 = double(g_BubbleUnit) * g_BubbleUnit;
    for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
        GBubble* b = GridBubble(i);
        if (!b) {
            continue;
        }
        GPBubble& m = *b->Model();
        const OVector3 offset = OnPlane(grid->CellCenter(i)) - m.position;
        // The spring stiffens with distance: factor 1 at the centre, 1.25 at half a bubble unit,
        // and 2 from one unit on.
        const double stiffening = 1.0 + std::min(OVector3::Dot(offset, offset) / r2, 1.0);
        m.acceleration = offset * float(CELL_SPRING * stiffening);
    }
}

void GPhysicalSpace::ApplyNeighbourSprings()
{
    for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
        GBubble* bi = GridBubble(i);
        if (!bi) {
            continue;
        }
        for (int axis = grid->GetAxisCount() - 1; axis >= 0; --axis) {
            // Looking only towards +1 meets each pair once; both ends then get the force, with
            // opposite signs.
            const int j = grid->Neighbour(i, axis, +1);
            GBubble* bj = GridBubble(j);
            if (!bj) {
                continue;
            }
            // The rest length is the gap between the cell centres, so bubbles displaced by the
            // same amount do not pull on each other.
            const OVector3 lattice = OnPlane(grid->CellCenter(j) - grid->CellCenter(i));
            const OVector3 force =
                ((bj->Model()->position - bi->Model()->position) - lattice) * NEIGHBOUR_SPRING;
            bi->Model()->acceleration += force;
            bj->Model()->acceleration -= force;
        }
    }
}

void GPhysicalSpace::StepShot(const StepFactors& f)
{
    // PushNeighbours or FollowPath may clear movingBubble; this reference still lets the last
    // sub-step update the scale.
    GPBubble& m = *movingBubble->Model();
    const bool superman = IsSupermanBubble(movingBubble);
    m.acceleration = OVector3(0, 0, 0);
    m.position += m.velocity * f.h;
    m.squash *= f.squashDamping;
    m.phase += f.phaseStep;
    PushNeighbours(m, superman);
    if (movingBubble) {
        ApplyWallSquash(m, m.radius, false);
        // A superman stopped above keeps its 3 %: the path must not speed it up again.
        FollowPath(m);
    }
    ApplyScale(m);
}

void GPhysicalSpace::PushNeighbours(GPhysicalModel& shot, bool superman)
{
    const double r2 = double(g_BubbleUnit) * g_BubbleUnit;
    const double hit2 = double(SUPERMAN_HIT_DISTANCE) * SUPERMAN_HIT_DISTANCE;
    const int k = grid->NearestCell({shot.position.x, shot.position.y});
    for (int axis = grid->GetAxisCount() - 1; axis >= 0; --axis) {
        for (int side : {+1, -1}) {
            const int j = grid->Neighbour(k, axis, side);
            GBubble* b = GridBubble(j);
            if (!b) {
                continue;
            }
            const OVector3 d = b->Model()->position - shot.position;
            const double d2 = OVector3::Dot(d, d);
            if (d2 > MIN_PUSH_DISTANCE_SQUARED) {
                // d is not normalised, so the push falls with 1 / distance: at two bubble units it
                // is half as strong as at one.
                b->Model()->acceleration += d * float(PUSH_STRENGTH * r2 / d2);
            }
            // After a refusal the shot is let go: later hits of this sub-step
            // go in without it (no splash from the shot).
            if (superman && d2 < hit2 && !grid->SupermanHit(j, movingBubble)) {
                shot.velocity *= LET_GO_SPEED;
                movingBubble = nullptr;
            }
        }
    }
}

// A point is passed once the shot lies beyond it along its velocity. The shot is put back on the
// point, which drops the overshoot, and heads for the next one at full speed; at the last point it
// is released with 0.05 * 0.03 = 0.0015 units per ms.
void GPhysicalSpace::FollowPath(GPhysicalModel& m)
{
    const int count = int(path.size());
    if (pathIndex < 0 || pathIndex >= count ||
        OVector3::Dot(m.position - path[size_t(pathIndex)], m.velocity) <= 0) {
        return;
    }
    // Points that coincide (a contact of length 0) are passed together: no
    // direction leads from a point to itself.
    do {
        m.position = path[size_t(pathIndex)];
        ++passedPoints;
        ++pathIndex;
    } while (pathIndex < count && path[size_t(pathIndex)] == m.position);
    if (pathIndex == count) {
        m.velocity *= LET_GO_SPEED;
        movingBubble = nullptr;
        return;
    }
    m.velocity = (path[size_t(pathIndex)] - m.position).Normalize() * SHOT_SPEED;
    if (g_Shell) {
        g_Shell->PlaySound(SOUND_BOUNCE, false);
    }
}

void GPhysicalSpace::StepField(const StepFactors& f)
{
    for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
        GBubble* b = GridBubble(i);
        if (!b) {
            continue;
        }
        GPBubble& m = *b->Model();
        m.Step(f.h);
        ApplyWallSquash(m, m.radius, true);
        m.velocity *= f.velocityDamping;
        ApplyScale(m);
    }
}

void GPhysicalSpace::ApplyWallSquash(GPhysicalModel& m, float radius, bool firstCandidateAnyType) const
{
    const GWall* nearest = nullptr;
    double nearestDistance = 0;
    auto distanceTo = [&m](const GWall& w) { return std::fabs(Dot2(OnPlane(w.point) - m.position, w.normal)); };
    if (firstCandidateAnyType && wallCount > 0 && walls[wallCount - 1]) {
        nearest = walls[wallCount - 1];
        nearestDistance = distanceTo(*nearest);
    }
    for (int i = wallCount - 1; i >= 0; --i) {
        const GWall* w = walls[i];
        if (!w || w->type != GWall::TYPE_REFLECT) {
            continue;
        }
        const double distance = distanceTo(*w);
        if (!nearest || distance < nearestDistance) {
            nearest = w;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        return;
    }
    const GVector2& n = nearest->normal;
    // Squash already present shortens the radius, so a bubble at the wall is not squashed anew
    // until it comes closer or the squash decays. With radius 1, distance 0.9 gives s = 0.1, and
    // distance 0.5 is capped at 0.2.
    if (radius - std::fabs(Dot2(m.squash, n)) > nearestDistance) {
        const float s = std::min(float(1.0 - nearestDistance / radius), MAX_SQUASH);
        if (std::fabs(n.y) < std::fabs(n.x)) {
            m.squash = OVector3(s, -s, -s);
        } else {
            m.squash = OVector3(-s, s, -s);
        }
        // Phase 0 makes the cosine in ApplyScale 1, so the flattening shows at once: s = 0.1 at a
        // side wall gives the scale 0.9, 1.1, 1.1.
        m.phase = 0;
    }
}

void GPhysicalSpace::ApplyScale(GPhysicalModel& m)
{
    const float c = std::cos(m.phase);
    for (int axis = 0; axis < 3; ++axis) {
        m.scale[axis] = std::clamp(1.0f - m.squash[axis] * c, MIN_SCALE, MAX_SCALE);
    }
}

// The tracer

int GPhysicalSpace::TraceShot(double x, double y, double t)
{
    if (!movingBubble) {
        return -1;
    }
    GPBubble& m = *movingBubble->Model();
    // The z part leads the shot back into the plane. A target equal to the position leaves v at
    // zero.
    OVector3 v(float(x - m.position.x), float(y - m.position.y), -m.position.z);
    const float length = v.Length();
    if (length != 0) {
        v *= SHOT_SPEED / length;
    }
    m.velocity = v;
    passedPoints = 0;
    return Trace(t);
}

// Callers push the contact first, so a fresh trace counts 2 at its first contact. The 19th contact
// makes 20 and may still reflect; the 20th ends the path.
bool GPhysicalSpace::ReflectionAllowed() const { return int(path.size()) + passedPoints <= REFLECTION_LIMIT; }

// The grid drifts by g * tau until the shot arrives; taking that off lets the contact be compared
// with the cells where they are now.
int GPhysicalSpace::FreeCellNear(const OVector3& contact, float tau) const
{
    const OVector3 g = GridVelocity();
    return grid->NearestFreeCell({double(contact.x) - double(g.x) * tau, double(contact.y) - double(g.y) * tau});
}

int GPhysicalSpace::Trace(double t)
{
    if (!movingBubble) {
        return -1;
    }
    const bool superman = IsSupermanBubble(movingBubble);
    const float wallDistance = float(g_WallContactFar - (g_WallContactFar - g_WallContactNear) * t);
    const float bubbleDistance = float(g_BubbleContactFar - g_BubbleContactNear * t);

    const GPBubble& m = *movingBubble->Model();
    path.clear();
    path.push_back(m.position);
    OVector3 v = m.velocity;
    float tau = 0;

    SweepResult sweep = SweepGrid(v, bubbleDistance, tau, superman);
    pathIndex = 1;
    int landing = sweep.landing;
    // The trace ends at its final contact even when no free cell is left there.
    bool finished = sweep.contact;
    while (!finished) {
        const OVector3 last = path.back();
        const GWall* hitWall = nullptr;
        OVector3 hit;
        double hitLength2 = 0;
        for (int i = wallCount - 1; i >= 0; --i) {
            const GWall* w = walls[i];
            if (!w || w->type == GWall::TYPE_IGNORED) {
                continue;
            }
            const GVector2 r(w->point.x - last.x, w->point.y - last.y);
            const double dn = Dot2(v, w->normal);
            // Skips walls parallel to the shot and walls behind it; after a reflection that
            // includes the wall just left, because dn has changed sign.
            if (dn == 0 || r.Dot(w->normal) * dn < 0) {
                continue;
            }
            // Moves the wall towards the shot by the contact distance, whichever way its normal
            // points. For a unit normal, a wall 10 units straight ahead, distance 1 and speed 0.05
            // give the factor 9 / 0.05 = 180, so the candidate is 9 units long.
            const GVector2 inside = r - w->normal * (std::copysign(1.0, dn) * wallDistance);
            const OVector3 candidate = v * float(inside.Dot(w->normal) / dn);
            const double length2 = OVector3::Dot(candidate, candidate);
            if (!hitWall || length2 < hitLength2) {
                hitWall = w;
                hit = candidate;
                hitLength2 = length2;
            }
        }
        if (!hitWall) {
            landingCell = -1;
            return -1;
        }
        tau += LengthOf(hitLength2) / SHOT_SPEED;
        const OVector3 contact = last + hit;
        path.push_back(contact);
        if (hitWall->type == GWall::TYPE_REFLECT && !superman && ReflectionAllowed()) {
            const GVector2& n = hitWall->normal;
            const double k = 2.0 * Dot2(v, n) / n.LengthSquared();
            v.x -= float(n.x * k);
            v.y -= float(n.y * k);
            sweep = SweepGrid(v, bubbleDistance, tau, false);
            landing = sweep.landing;
            finished = sweep.contact;
        } else {
            landing = FreeCellNear(contact, tau);
            finished = true;
        }
    }
    landingCell = landing;
    return landing;
}

GPhysicalSpace::SweepResult GPhysicalSpace::SweepGrid(OVector3& v, float contactDistance, float tau,
                                                      bool superman)
{
    const double reach2 = double(contactDistance) * contactDistance;
    // Each pass finds the first bubble touched from the end of the path. A reflecting rock turns
    // v, which the caller sees through the reference, and starts another pass; each pass adds a
    // point, so ReflectionAllowed bounds the loop.
    for (;;) {
        const OVector3 g = GridVelocity();
        const OVector3 start = path.back();
        const OVector3 rel = v - g;
        const double vv = OVector3::Dot(v, v);
        const double rr = OVector3::Dot(rel, rel);

        const GBubble* touched = nullptr;
        OVector3 touch;
        double touch2 = 0;
        for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
            const GBubble* b = grid->Cell(i);
            if (!b) {
                continue;
            }
            const bool rock = IsRock(b);
            if (!rock && superman) {
                continue;
            }
            // A rock stands where it is; a cell is met where it will be at the shot's time.
            const OVector3 dir = rock ? v : rel;
            const double dd = rock ? vv : rr;
            if (dd == 0) {
                continue;
            }
            const OVector3 q = (rock ? b->Model()->position : OnPlane(grid->CellCenter(i)) + g * tau) - start;
            const double along = OVector3::Dot(q, dir);
            // Leaves out bubbles behind the shot, including the rock just reflected from.
            if (along < 0) {
                continue;
            }
            // p is the closest approach; stepping back by half the chord gives the first touch.
            // With reach 2 and a bubble 10 ahead and 1.2 aside, disc is 4 - 1.44 = 2.56, its root
            // 1.6, and the touch lies at 8.4.
            OVector3 p = dir * float(along / dd);
            const OVector3 off = q - p;
            const double disc = reach2 - OVector3::Dot(off, off);
            if (disc <= 0) {
                continue;
            }
            p -= dir * float(std::sqrt(disc / dd));
            const double candidate = OVector3::Dot(p, p);
            if (!touched || candidate < touch2) {
                touched = b;
                touch = p;
                touch2 = candidate;
            }
        }
        if (!touched) {
            return {};
        }
        const bool rock = IsRock(touched);
        tau += LengthOf(touch2) / float(std::sqrt(rock ? vv : rr));
        const OVector3 contact = start + touch;
        path.push_back(contact);
        if (rock && !superman && ReflectionAllowed()) {
            const OVector3 n = touched->Model()->position - contact;
            v -= n * float(2.0 * OVector3::Dot(n, v) / OVector3::Dot(n, n));
            continue;
        }
        return {true, FreeCellNear(contact, tau)};
    }
}

// Takes the last path point without a drift correction, so the answer fits the grid as it stands
// at the call.
int GPhysicalSpace::SnapFlyingBubble() const
{
    if (path.empty()) {
        return -1;
    }
    return grid->NearestFreeCell({path.back().x, path.back().y});
}
