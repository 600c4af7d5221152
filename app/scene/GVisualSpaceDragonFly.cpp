// Where the dragonfly flies: to the bubbles of the field, to a far corner,
// away from the pointer.
#include "app/scene/GVisualSpace.h"

#include "app/visuals/GVBubble.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GRandomInt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Squared distances, compared with LengthSquared so that no root is needed: CLOSE is about 0.35 R
// and NEAR about 1.41 R.
constexpr double CLOSE = 0.125 * GVBubble::R * GVBubble::R;
constexpr double NEAR = 2.0 * GVBubble::R * GVBubble::R;
constexpr int BUBBLE_VISITS = 10;
constexpr int MIN_VISUALS = 3;
constexpr int CORNER_WAIT = 100;
constexpr size_t MIN_LANDING_CHOICE = 5;
constexpr int CORNER_MARGIN = 5;

// One side of a far corner: -1 or +1.
float CornerSide()
{
    // A drawn 0 counts as +1, so a corner never has a zero coordinate.
    const int s = GRandomInt(-1, 1);
    return s == 0 ? 1.0f : static_cast<float>(s);
}
} // namespace

OVector3 GVisualSpace::FarCorner() const
{
    // The larger field side serves both axes: a field of 20 by 14 gives m = 25 and corners at
    // (±25, ±25).
    const auto m = static_cast<float>(std::max(fieldWidth, fieldHeight) + CORNER_MARGIN);
    const float sx = CornerSide();
    const float sy = CornerSide();
    return OVector3(sx * m, sy * m, 0.0f);
}

int GVisualSpace::ChooseLandingCell() const
{
    const GGrid* g = dragonfly.game != nullptr ? dragonfly.game->GetGrid() : nullptr;
    if (g == nullptr) {
        return -1;
    }
    std::vector<int> cells;
    for (int i = 0; i < g->GetCellCount(); ++i) {
        const GBubble* b = g->Cell(i);
        if (b != nullptr && b->GetState() == BUBBLE_NORMAL && b->GetBonusID() != BONUS_ROCK) {
            cells.push_back(i);
        }
    }
    // Five candidates still give -1; six are the fewest from which one is drawn.
    if (cells.size() <= MIN_LANDING_CHOICE) {
        return -1;
    }
    return cells[static_cast<size_t>(GRandomInt(0, static_cast<int>(cells.size()) - 1))];
}

// A bubble of the list to fly to, or null for one that will not do.
const GVBubble* GVisualSpace::DragonFlyGoal(int k) const
{
    // Accepts any k, including one outside the list. The result has a body, which FlyToBubble
    // relies on when it dereferences it.
    const int n = static_cast<int>(bubbleVisuals.size());
    const GVBubble* v = k >= 0 && k < n ? bubbleVisuals[static_cast<size_t>(k)] : nullptr;
    return v != nullptr && v->kind != BONUS_ROCK && v->body && v->body->active != 0 ? v : nullptr;
}

void GVisualSpace::FlyToBubble(const GVBubble& v)
{
    const OVector3 q = v.body->GetPosition();
    // Only x and y come from the bubble; the target's z is -R whatever the body's own z is.
    dragonfly.FlyTo(OVector3(q.x, q.y, -static_cast<float>(GVBubble::R)));
    if (dragonfly.game != nullptr) {
        // The landing cell is drawn from the whole grid, independently of v. Without a game the
        // previous cell stays.
        dragonfly.landingCell = ChooseLandingCell();
    }
}

void GVisualSpace::DragonFlyTakeOff()
{
    OVector3 p = dragonfly.GetPosition();
    // Heights are dropped here and for each bubble, so distances are measured in the field's
    // plane.
    p.z = 0.0f;
    bool close = false;
    bool near = false;
    for (const GVBubble* v : bubbleVisuals) {
        if (!v->body) {
            continue;
        }
        OVector3 q = v->body->GetPosition();
        q.z = 0.0f;
        const double e = (p - q).LengthSquared();
        if (e < CLOSE) {
            close = true;
        }
        // A non-idle bubble this near is enough for a take-off by itself, so the search can stop
        // and the value of close no longer matters.
        if (e <= NEAR && v->state != GVB_IDLE) {
            near = true;
            break;
        }
    }
    const bool resting = dragonfly.state == GVDragonFly::STATE_RESTING;
    // A near, non-idle bubble starts a flight in any state. Otherwise the dragonfly must be
    // resting, and either no bubble is close or its rest timer has dropped below zero.
    if (!near && !(resting && (!close || dragonfly.restTimer < 0.0))) {
        return;
    }

    const int n = static_cast<int>(bubbleVisuals.size());
    // With an empty list the upper bound is -1, but k is used only when there are at least three
    // visuals.
    const int k = static_cast<int>(std::trunc(RandomRange(0.0f, static_cast<float>(n - 1))));
    if (takeOffCounter < BUBBLE_VISITS && n >= MIN_VISUALS) {
        // An unsuitable bubble means no flight this time, yet the counter below still advances.
        if (const GVBubble* v = DragonFlyGoal(k)) {
            FlyToBubble(*v);
        }
    } else {
        // The corner flight is ordered once, and later calls only count. With enough visuals, a
        // counter of 10 sends it off; at 101 the counter and flag are reset, and the increment
        // below leaves 1, so bubbles are tried again from the next call.
        if (!flownAway) {
            dragonfly.FlyTo(FarCorner());
            dragonfly.landingCell = -1;
            flownAway = true;
        }
        if (flownAway && takeOffCounter > CORNER_WAIT) {
            takeOffCounter = 0;
            flownAway = false;
        }
    }
    ++takeOffCounter;
}

void GVisualSpace::ChaseDragonFly(const GVector2& p)
{
    const OVector3 at = dragonfly.GetPosition();
    const double d = g_GridDistance;
    // The pointer must be inside a square reaching g_GridDistance to each side of the dragonfly,
    // edges included; height plays no part.
    if (p.x < at.x - d || p.x > at.x + d || p.y < at.y - d || p.y > at.y + d) {
        return;
    }
    // The update's counter and corner flag stay as they are.
    const int n = static_cast<int>(bubbleVisuals.size());
    if (n >= MIN_VISUALS) {
        if (const GVBubble* v = DragonFlyGoal(GRandomInt(0, n - 1))) {
            FlyToBubble(*v);
        }
    } else {
        dragonfly.FlyTo(FarCorner());
    }
}
