/*
 * Lays a row of moving dots along the path of a traced shot. Init makes the dots and the ghost
 * bubble; after that, each active Update traces from the ghost towards aimPoint, advances phase
 * and spreads the dots over the tracer's points. CountDots and LayoutDots split the segments by
 * the same rule, so a change to one needs the same change in the other. The dots that are shown
 * also splash the scene.
 */
#include "app/visuals/GVPath.h"

#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GVBubble.h"
#include "game/GBubble.h"
#include "game/GColor4.h"
#include "game/GPhysicalSpace.h"
#include "render/OMaterial.h"
#include "scene/OModel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double R = GVBubble::R;
constexpr int WHITE_JOKER_TINT = 6;
constexpr int BLACK_TINT = 7;

void Paint(OModel& dot, float r, float g, float b)
{
    if (OMaterial* m = dot.GetMaterial(0)) {
        m->GetDiffuse().Set(r, g, b, 1.0f);
        m->GetSpecular().Set(r, g, b, 1.0f);
    }
}

void PaintEntry(OModel& dot, int entry)
{
    const GColor4& c = g_ColourTable[entry];
    Paint(dot, c.r, c.g, c.b);
}

// The empty list is static because callers hold a reference to it.
const std::vector<OVector3>& NoPoints()
{
    static const std::vector<OVector3> none;
    return none;
}
} // namespace

GVPath::GVPath() = default;

GVPath::~GVPath() = default;

void GVPath::Init(GPhysicalSpace* space, double x, double y)
{
    phase = 0.0;
    tracer = space;
    dots.clear();
    const OPtr<OModel> prototype = g_Resources.GetModel(GResources::MODEL_PATH_DOT);
    for (int i = 0; i < DOT_COUNT; ++i) {
        auto dot = std::make_unique<OModel>();
        if (prototype) {
            dot->CloneFrom(prototype.Get());
        }
        PaintEntry(*dot, tint);
        dot->SetScale(DOT_SCALE);
        dots.push_back(std::move(dot));
    }
    ghost = std::make_unique<GBubble>();
    ghost->CreateParts(-1);
    ghost->SetPosition(x, y);
    start = GVector2(x, y);
}

void GVPath::SetStart(double x, double y)
{
    start = GVector2(x, y);
    // The ghost has to move too, because TraceShot is given only the aim point.
    if (ghost) {
        ghost->SetPosition(x, y);
    }
}

void GVPath::SetAimPointUnlessFrozen(double x, double y)
{
    if (!frozen) {
        aimPoint = GVector2(x, y);
    }
}

void GVPath::AttachToScene()
{
    if (g_Scene) {
        g_Scene->SetPath(this);
    }
}

void GVPath::SetColor(int code)
{
    if (code == 13) {
        code = WHITE_JOKER_TINT;
    } else if (code == 14) {
        code = BLACK_TINT;
    } else if (code < 0 || code >= COLOUR_TABLE_SIZE) {
        // Codes without a table entry read no further than the table.
        code = 0;
    }
    if (code == tint) {
        return;
    }
    tint = code;
    for (auto& dot : dots) {
        if (code == WHITE_JOKER_TINT || code == BLACK_TINT) {
            Paint(*dot, 1.0f, 1.0f, 1.0f);
        } else {
            PaintEntry(*dot, code);
        }
        if (OMaterial* m = dot->GetMaterial(0)) {
            m->SetAlpha(1.0f);
        }
    }
}

size_t GVPath::SegmentEnd(const std::vector<OVector3>& points) const
{
    // A one-point path has no second point to read.
    return firstSegmentOnly ? std::min<size_t>(2, points.size()) : points.size();
}

// Each segment gives its length in R, rounded down: segments of 3.7 and 0.8 give 3 + 0 dots, as
// the remainders are not carried over.
int GVPath::CountDots(const std::vector<OVector3>& points) const
{
    int n = 0;
    const size_t end = SegmentEnd(points);
    for (size_t i = 1; i < end; ++i) {
        n += static_cast<int>((points[i] - points[i - 1]).Length() / R);
        if (n >= MAX_SHOWN) {
            return MAX_SHOWN;
        }
    }
    return n;
}

int GVPath::CountDots() const
{
    return CountDots(tracer ? tracer->GetPath() : NoPoints());
}

void GVPath::LayoutDots()
{
    LayoutDots(tracer ? tracer->GetPath() : NoPoints());
}

void GVPath::LayoutDots(const std::vector<OVector3>& points)
{
    const int n = CountDots(points);
    for (size_t i = 0; i < dots.size(); ++i) {
        dots[i]->active = static_cast<int>(i) < n ? 1 : 0;
    }
    size_t j = 0;
    const size_t end = SegmentEnd(points);
    for (size_t i = 1; i < end; ++i) {
        const OVector3 d = points[i] - points[i - 1];
        const double length = d.Length();
        const int m = static_cast<int>(length / R);
        if (m == 0) {
            continue; // shorter than R: no dot, and no division by zero
        }
        // The m dots are spread evenly: a segment of 3.7 gets 3 dots about 1.23 apart. The first
        // sits at the segment's start and the last one step before its end, so a corner does not
        // get two.
        const OVector3 step = d * (1.0f / static_cast<float>(m));
        OVector3 q = points[i - 1];
        q.z = static_cast<float>(DOT_Z * R);
        // The shift is phase units long whatever the length of step, so dots on all segments move
        // at the same speed.
        const OVector3 offset = step * static_cast<float>(phase / step.Length());
        // With four points only the second of the three segments is faded; the first and the last
        // stay opaque.
        const bool middle = i >= 2 && i + 1 < points.size();
        for (int k = 0; k < m; ++k) {
            // Positions may be set beyond the MAX_SHOWN active dots, but not beyond the vector.
            if (j >= dots.size()) {
                return;
            }
            dots[j]->SetPosition(q + offset);
            if (OMaterial* mat = dots[j]->GetMaterial(0)) {
                mat->SetAlpha(middle ? MIDDLE_ALPHA : 1.0f);
            }
            q = q + step;
            ++j;
        }
    }
}

void GVPath::Update(double dt)
{
    if (!active) {
        return;
    }
    if (tracer && ghost) {
        tracer->SetMovingBubble(ghost.get());
        tracer->TraceShot(aimPoint.x, aimPoint.y, 1.0);
        // The ghost still belongs to this object, so the tracer must give it up as soon as the
        // trace is done.
        tracer->TakeMovingBubble();
    }
    // At 0.0012 per ms the phase passes 1 after about 833 ms, and the next update starts it again
    // at 0.
    if (phase <= 1.0) {
        phase += PHASE_SPEED * dt;
    } else {
        phase = 0.0;
    }
    LayoutDots();
    if (!g_Scene) {
        return;
    }
    for (const auto& dot : dots) {
        if (dot->active != 0) {
            const OVector3 p = dot->GetPosition();
            g_Scene->SplashAt(p.x, p.y, SPLASH);
        }
    }
}
