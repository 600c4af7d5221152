#include "game/GPhysicalSpace.h"

#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GIShell.h"
#include "game/GPBubble.h"
#include "game/GWall.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double R = g_BubbleUnit;
constexpr float SUPERMAN_HIT_DISTANCE = GRID_DISTANCE_AT_START * g_BubbleUnit;
// Below this squared distance the push of the shot has no direction.
constexpr double PUSH_EPSILON = 1e-12;

OVector3 Plane(const GVector2& v) { return OVector3(float(v.x), float(v.y), 0.0f); }

float Dot(const OVector3& a, const OVector3& b) { return float(OVector3::Dot(a, b)); }
} // namespace

GPhysicalSpace::GPhysicalSpace(GGrid* g, const GWall* w, int count)
    : walls(w)
    , grid(g)
    , wallCount(count)
{
}

GBubble* GPhysicalSpace::TakeMovingBubble()
{
    GBubble* b = movingBubble;
    movingBubble = nullptr;
    return b;
}

bool GPhysicalSpace::HasMovingBubble() const { return movingBubble && movingBubble->Model()->IsMoving(); }

bool GPhysicalSpace::IsRock(const GBubble* b) { return b && b->GetBonusID() == BONUS_ROCK; }

bool GPhysicalSpace::IsSupermanBubble(const GBubble* b) { return b && b->GetBonusID() == BONUS_SUPERMAN; }

GBubble* GPhysicalSpace::GridBubble(int cell) const
{
    GBubble* b = grid->Cell(cell);
    return (b && !IsRock(b) && b->Model()->IsInPlace()) ? b : nullptr;
}

OVector3 GPhysicalSpace::GridVelocity() const { return Plane(grid->GetVelocity()); }

bool GPhysicalSpace::HopStep(GPhysicalModel& m, const OVector3& target, const OVector3& g, float dt)
{
    if (m.velocity == 0.0f) {
        m.velocity = (target - m.position) / 500.0f + g;
        m.velocity.z -= 0.04f;
    }
    m.position += m.velocity * dt;
    m.position.z += 0.00008f * dt * dt;
    m.velocity.z += 0.00016f * dt;
    if (m.velocity.z > 0 && Dot(target - m.position, m.velocity) < 0) {
        m.position = target;
        return true;
    }
    return false;
}

void GPhysicalSpace::SquashRule(GPhysicalModel& m, float radius, bool gridBubble) const
{
    const GWall* nearest = nullptr;
    double nearestDistance = 0;
    for (int i = wallCount - 1; i >= 0; --i) {
        const GWall& w = walls[i];
        const bool candidate = w.type == GWall::REFLECTS || (gridBubble && i == wallCount - 1);
        if (!candidate) {
            continue;
        }
        const double distance = std::fabs((w.point - GVector2(m.position.x, m.position.y)).Dot(w.normal));
        if (!nearest || distance < nearestDistance) {
            nearest = &walls[i];
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        return;
    }
    const OVector3 n = Plane(nearest->normal);
    if (radius - std::fabs(Dot(m.squash, n)) > nearestDistance) {
        const float s = std::min(float(1.0 - nearestDistance / radius), 0.2f);
        m.squash = std::fabs(n.y) < std::fabs(n.x) ? OVector3(s, -s, -s) : OVector3(-s, s, -s);
        m.phase = 0;
    }
}

void GPhysicalSpace::ScaleRule(GPhysicalModel& m)
{
    const float c = std::cos(m.phase);
    m.scale = OVector3(1, 1, 1) - m.squash * c;
    m.scale.x = std::clamp(m.scale.x, 0.9f, 1.1f);
    m.scale.y = std::clamp(m.scale.y, 0.9f, 1.1f);
    m.scale.z = std::clamp(m.scale.z, 0.9f, 1.1f);
}

void GPhysicalSpace::Update(short msIn)
{
    const int ms = std::min<int>(msIn, 100);
    const int cellCount = grid->GetCellCount();
    const OVector3 g = GridVelocity();

    for (int i = cellCount - 1; i >= 0; --i) {
        GBubble* b = grid->Cell(i);
        if (!b || IsRock(b) || b->Model()->hopping != 1) {
            continue;
        }
        if (HopStep(*b->Model(), Plane(grid->CellCenter(i)), g, float(ms))) {
            b->Model()->SetHopping(0);
        }
    }
    if (ms <= 0) {
        return;
    }
    const int n = (ms - 1) / 5 + 1;
    const float h = float(ms) / float(n);
    const float fv = float(std::exp(-0.003 * h));
    const float fs = float(std::exp(-h / 800.0));
    const float dPhase = float(2.0 * M_PI * h / 1000.0);

    for (int step = 0; step < n; ++step) {
        for (int i = cellCount - 1; i >= 0; --i) {
            if (GBubble* b = GridBubble(i)) {
                GPhysicalModel& m = *b->Model();
                const OVector3 d = Plane(grid->CellCenter(i)) - m.position;
                const float k = float(0.00001 * (1.0 + std::min(double(d.LengthSquared()) / (R * R), 1.0)));
                m.acceleration = d * k;
            }
        }
        for (int i = cellCount - 1; i >= 0; --i) {
            GBubble* bi = GridBubble(i);
            if (!bi) {
                continue;
            }
            for (int axis = 2; axis >= 0; --axis) {
                const int j = grid->Neighbour(i, axis, +1);
                GBubble* bj = GridBubble(j);
                if (!bj) {
                    continue;
                }
                const OVector3 force = ((bj->Model()->position - bi->Model()->position) -
                                        (Plane(grid->CellCenter(j)) - Plane(grid->CellCenter(i)))) *
                                       0.00002f;
                bi->Model()->acceleration += force;
                bj->Model()->acceleration -= force;
            }
        }
        if (movingBubble) {
            GBubble* shot = movingBubble;
            GPhysicalModel& m = *shot->Model();
            const bool superman = IsSupermanBubble(shot);
            m.acceleration = OVector3(0, 0, 0);
            m.position += m.velocity * h;
            m.squash *= fs;
            m.phase += dPhase;
            const int k = grid->NearestCell(GVector2(m.position.x, m.position.y));
            for (int axis = 2; axis >= 0; --axis) {
                for (int side : {+1, -1}) {
                    const int j = grid->Neighbour(k, axis, side);
                    GBubble* b = GridBubble(j);
                    if (!b) {
                        continue;
                    }
                    const OVector3 d = b->Model()->position - m.position;
                    const double d2 = d.LengthSquared();
                    if (d2 > PUSH_EPSILON) {
                        b->Model()->acceleration += d * float(0.00025 * R * R / d2);
                    }
                    if (superman && d2 < double(SUPERMAN_HIT_DISTANCE) * SUPERMAN_HIT_DISTANCE) {
                        if (!grid->SupermanHit(j, movingBubble)) {
                            m.velocity *= 0.03f;
                            movingBubble = nullptr;
                        }
                    }
                }
            }
            if (movingBubble) {
                SquashRule(m, shot->Model()->radius, false);
                if (pathIndex < int(path.size()) && Dot(m.position - path[size_t(pathIndex)], m.velocity) > 0) {
                    m.position = path[size_t(pathIndex)];
                    ++passedPoints;
                    ++pathIndex;
                    if (pathIndex == int(path.size())) {
                        m.velocity *= 0.03f;
                        movingBubble = nullptr;
                    } else {
                        OVector3 direction = path[size_t(pathIndex)] - m.position;
                        direction.Normalize();
                        m.velocity = direction * SHOT_SPEED;
                        if (g_Shell) {
                            g_Shell->PlaySound(13, false);
                        }
                    }
                }
            }
            ScaleRule(m);
        }
        for (int i = cellCount - 1; i >= 0; --i) {
            if (GBubble* b = GridBubble(i)) {
                GPBubble& m = *b->Model();
                m.Step(h);
                SquashRule(m, m.radius, true);
                m.velocity *= fv;
                ScaleRule(m);
            }
        }
    }
}

int GPhysicalSpace::TraceShot(double x, double y, double t)
{
    if (!movingBubble) {
        return -1;
    }
    GPhysicalModel& m = *movingBubble->Model();
    OVector3 v(float(x - m.position.x), float(y - m.position.y), -m.position.z);
    if (!(v == 0.0f)) {
        v.Normalize();
        v *= SHOT_SPEED;
    }
    m.velocity = v;
    passedPoints = 0;
    return Trace(t);
}

GPhysicalSpace::SweepResult GPhysicalSpace::Sweep(OVector3& v, float contactDistance, float tau, bool superman)
{
    const float db2 = contactDistance * contactDistance;
    for (;;) {
        const OVector3 g = GridVelocity();
        const OVector3 start = path.back();
        const OVector3 rel = v - g;
        const float v2 = v.LengthSquared();
        const float rel2 = rel.LengthSquared();
        int best = -1;
        float bestLength2 = 0;
        OVector3 bestP;
        for (int i = grid->GetCellCount() - 1; i >= 0; --i) {
            const GBubble* b = grid->Cell(i);
            if (!b) {
                continue;
            }
            const bool rock = IsRock(b);
            if (!rock && superman) {
                continue;
            }
            const OVector3& dir = rock ? v : rel;
            const float dir2 = rock ? v2 : rel2;
            if (dir2 <= 0) {
                continue;
            }
            const OVector3 target = rock ? Plane(b->GetPosition()) : Plane(grid->CellCenter(i)) + g * tau;
            const OVector3 q = target - start;
            const float qd = Dot(q, dir);
            if (qd < 0) {
                continue;
            }
            OVector3 p = dir * (qd / dir2);
            const float disc = db2 - (q - p).LengthSquared();
            if (disc <= 0) {
                continue;
            }
            p = p - dir * std::sqrt(disc / dir2);
            const float length2 = p.LengthSquared();
            if (best < 0 || length2 < bestLength2) {
                best = i;
                bestLength2 = length2;
                bestP = p;
            }
        }
        if (best < 0) {
            return {};
        }
        const bool rock = IsRock(grid->Cell(best));
        tau += bestP.Length() / (rock ? std::sqrt(v2) : std::sqrt(rel2));
        const OVector3 contact = start + bestP;
        path.push_back(contact);
        if (rock && !superman && ReflectionAllowed()) {
            const OVector3 n = Plane(grid->Cell(best)->GetPosition()) - contact;
            const float n2 = n.LengthSquared();
            if (n2 > 0) {
                v = v - n * (2.0f * Dot(n, v) / n2);
            }
            continue;
        }
        const OVector3 at = contact - g * tau;
        return {true, grid->NearestFreeCell(GVector2(at.x, at.y))};
    }
}

int GPhysicalSpace::Trace(double t)
{
    if (!movingBubble) {
        return -1;
    }
    const bool superman = IsSupermanBubble(movingBubble);
    const float dw = float(g_WallContactFar - (g_WallContactFar - g_WallContactNear) * t);
    const float db = float(g_BubbleContactFar - g_BubbleContactNear * t);
    path.clear();
    path.push_back(movingBubble->Model()->position);
    OVector3 v = movingBubble->Model()->velocity;
    float tau = 0;
    pathIndex = 1;
    landingCell = -1;
    if (v == 0.0f) {
        return -1; // no direction: it meets no wall
    }
    SweepResult result = Sweep(v, db, tau, superman);
    while (!result.contact) {
        const OVector3 last = path.back();
        const GWall* kept = nullptr;
        OVector3 keptHit;
        float keptLength2 = 0;
        for (int i = wallCount - 1; i >= 0; --i) {
            const GWall& w = walls[i];
            if (w.type == GWall::IGNORED) {
                continue;
            }
            const OVector3 n = Plane(w.normal);
            const OVector3 r = Plane(w.point) - last;
            const float dn = Dot(v, n);
            if (dn == 0 || Dot(r, n) * dn < 0) {
                continue;
            }
            const OVector3 r2 = r - n * ((dn > 0 ? 1.0f : -1.0f) * dw);
            const float s = Dot(r2, n) / dn;
            const OVector3 hit = v * s;
            if (!kept || hit.LengthSquared() < keptLength2) {
                kept = &w;
                keptHit = hit;
                keptLength2 = hit.LengthSquared();
            }
        }
        if (!kept) {
            return -1;
        }
        tau += keptHit.Length() / SHOT_SPEED;
        const OVector3 contact = last + keptHit;
        path.push_back(contact);
        if (kept->type == GWall::REFLECTS && !superman && ReflectionAllowed()) {
            const OVector3 n = Plane(kept->normal);
            v = v - n * (2.0f * Dot(n, v) / n.LengthSquared());
            result = Sweep(v, db, tau, false);
            continue;
        }
        // A final contact ends the trace, also when no cell is free (-1).
        const OVector3 at = contact - GridVelocity() * tau;
        result = {true, grid->NearestFreeCell(GVector2(at.x, at.y))};
    }
    landingCell = result.landing;
    return landingCell;
}

int GPhysicalSpace::SnapFlyingBubble() const
{
    if (path.empty()) {
        return -1;
    }
    return grid->NearestFreeCell(GVector2(path.back().x, path.back().y));
}
