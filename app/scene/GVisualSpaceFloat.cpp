// Bubbles on the water: they push it when displaced, settle on it, roll when
// shot and sway with its normal.
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GGridConstants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double PUSH_THRESHOLD = 0.003 * g_BubbleUnit * g_BubbleUnit;
constexpr float PUSH = 25.0f;
constexpr double LONGEST_STEP_MS = 30.0;
constexpr float SETTLE_FACTOR = 0.5f;
constexpr float REMOVE_LINE_DROP = 0.15f;
constexpr float ROLL_RATE = 0.02f;
constexpr float SWAY_RATE = 0.0003f;
constexpr float JITTER = 0.001f;
constexpr float JITTER_DECAY = 0.9f;
constexpr int STATE_IDLE = 0;
constexpr int STATE_RISING_WATER = 3;
constexpr int STATE_FINISHED = 7;

void Push(long long i, long long j, float amount)
{
    // Cells off the grid, negative ones included, are the water's to ignore.
    if (i >= 0 && j >= 0 && i <= 0xFFFFFFFFLL && j <= 0xFFFFFFFFLL) {
        g_Water.Disturb(static_cast<unsigned>(i), static_cast<unsigned>(j), 0.0f, amount);
    }
}

// 25 along the cells from (i0, j0) to (i1, j1), the end cell excluded, split
// between the two cells nearest the line; i is the major axis, with along
// cells, and swapped says it is the water's j.
void PushLine(long long i0, long long j0, long long i1, long long j1, long long along, bool swapped)
{
    if (i1 < i0) {
        std::swap(i0, i1);
        std::swap(j0, j1);
    }
    const double slope = static_cast<double>(j1 - j0) / static_cast<double>(i1 - i0);
    // Only the cells over the grid matter; a bubble far off would loop for ages.
    const long long from = std::max(i0, -1LL);
    const long long to = std::min(i1, along + 1);
    for (long long i = from; i < to; ++i) {
        const double y = static_cast<double>(j1) - static_cast<double>(i1 - i) * slope;
        const double jj = std::trunc(y);
        const double f = y - jj;
        const auto cell = static_cast<long long>(jj);
        const float near = PUSH * static_cast<float>(1.0 - f);
        const float next = PUSH * static_cast<float>(f);
        if (swapped) {
            Push(cell, i, near);
            Push(cell + 1, i, next);
        } else {
            Push(i, cell, near);
            Push(i, cell + 1, next);
        }
    }
}
} // namespace

std::optional<std::pair<int, int>> GVisualSpace::WaterCellOf(double x, double y, double wx, double wy) const
{
    const std::optional<int> i = GVWater::CellIndex((x + wx / 2) / wx * waterColumns);
    const std::optional<int> j = GVWater::CellIndex((y + wy / 2) / wy * waterRows);
    if (!i || !j) {
        return std::nullopt;
    }
    return std::make_pair(*i, *j);
}

void GVisualSpace::FloatOnWater(GVBubble& v, double dt, float decay, float wx, float wy)
{
    if (!v.body) {
        return;
    }
    OGroupModel& b = *v.body;
    const OVector3 at = b.GetPosition();
    const auto rest = WaterCellOf(at.x - v.motion.x, at.y - v.motion.y, wx, wy);
    const auto current = WaterCellOf(at.x, at.y, wx, wy);
    if (v.state != STATE_RISING_WATER) {
        v.motion.z = 0.0f;
    }

    // Equal cells draw no line.
    if (v.motion.LengthSquared() > PUSH_THRESHOLD && rest && current && *rest != *current) {
        const long long i0 = rest->first;
        const long long j0 = rest->second;
        const long long i1 = current->first;
        const long long j1 = current->second;
        if (std::llabs(i1 - i0) > std::llabs(j1 - j0)) {
            PushLine(i0, j0, i1, j1, waterColumns, false);
        } else {
            PushLine(j0, i0, j1, i1, waterRows, true);
        }
    }

    // Out of every cell reads as flat water.
    const unsigned ri = rest ? static_cast<unsigned>(rest->first) : ~0u;
    const unsigned rj = rest ? static_cast<unsigned>(rest->second) : ~0u;
    const bool floating = v.state == STATE_IDLE || v.state == STATE_FINISHED;
    // The launcher's next bubble waits on the flower, not on the water.
    const bool onFlower = launcher != nullptr && launcher->Next() == &v;
    if (floating && !onFlower && b.GetPosition().z == 0.0f) {
        OVector3 p = b.GetPosition();
        p.z = SETTLE_FACTOR * g_Water.GetHeight(ri, rj);
        if (v.kind == BONUS_REMOVE_LINE) {
            p.z -= REMOVE_LINE_DROP;
        }
        b.SetPosition(p);
    }

    const float t = static_cast<float>(std::min(dt, LONGEST_STEP_MS));
    if (floating) {
        if (v.flying) {
            // A bubble that does not move does not roll.
            const float length = v.motion.Length();
            if (length > 0.0f && std::isfinite(length)) {
                b.RotateEuler(OVector3::Cross(-b.GetAxis(2), v.motion) / length * (ROLL_RATE * t));
            }
        } else if (v.glintState > 1) {
            v.spin.z += RandomRange(-JITTER, JITTER) * static_cast<float>(v.glintState);
        } else {
            v.spin.z *= JITTER_DECAY;
        }
    }

    OVector3 n;
    g_Water.GetNormal(ri, rj, n);
    v.spin -= OVector3::Cross(b.GetAxis(1), n) * (SWAY_RATE * t);
    v.spin *= decay;
    b.RotateEuler(v.spin * static_cast<float>(dt));
}
