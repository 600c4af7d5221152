// The fish under the field: how many, how they swim, and the border gesture
// that brings one to rest.
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GRandomInt.h"
#include "render/OScreenMode.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr float BELOW_FIELD = 50.0f;
constexpr float START_DRIFT = -0.001f;
constexpr float LOOK_AHEAD_MS = 800.0f;
constexpr double TURN_CHANCE_PER_MS = 0.0025;
constexpr double TURN_PER_MS = 0.001;
constexpr int TURN_TRIES = 255;
constexpr float SCARED_FACTOR = 4.0f;
constexpr double FISH_SPACING_SQUARED = 2.0 * g_BubbleUnit * g_BubbleUnit;
// The gesture's bands, in client pixels.
constexpr int BORDER_NEAR = 40;
constexpr int BORDER_RIGHT = 600;
constexpr int BORDER_BOTTOM = 440;

// The point snaps to its nearest cell, and a null cell counts as free water.
bool HoldsRock(const GGrid& g, double x, double y)
{
    const GBubble* b = g.Cell(g.NearestCell(GVector2(x, y)));
    return b != nullptr && b->GetBonusID() == BONUS_ROCK;
}
} // namespace

// The fish models have consecutive ids starting at MODEL_FISH. UpdateFish dresses a fish again on
// each return, so its look can change.
void GVisualSpace::DressFish(GVFish& f)
{
    f.modelIndex = GRandomInt(0, GVFish::MODEL_VARIANTS - 1);
    f.CloneFrom(g_Resources.GetModel(static_cast<short>(GResources::MODEL_FISH + f.modelIndex)).Get());
}

// Growing appends at once, shrinking only marks: with 5 fish and 3 wanted, fish 0 and 1 are
// flagged, and UpdateFish erases each when its wait below the field runs out. fishCount is
// therefore the target, and fish.size() can stay above it for a while.
void GVisualSpace::SetFishCount(int n)
{
    // A negative count from a level file means no fish.
    const size_t wanted = n > 0 ? static_cast<size_t>(n) : 0;
    const size_t have = fish.size();
    const float d = g_GridDistance;
    const float h = static_cast<float>(fieldHeight);
    if (wanted > have) {
        const float w = static_cast<float>(fieldWidth);
        float x = RandomRange(-w, -0.85f * w);
        for (size_t k = 0; k < wanted - have; ++k) {
            OPtr<GVFish> f(new GVFish());
            DressFish(*f);
            f->Setup(h);
            // Staggers the arrivals: the third new fish waits 3000 to 6000 ms.
            f->timer = static_cast<double>(RandomRange(1000.0f, 2000.0f)) * static_cast<double>(k + 1);
            f->SetPosition(OVector3(x, h + BELOW_FIELD, f->GetPosition().z));
            (void)f->PlayRange(RandomRange(0.0f, 1.0f), -1.0f, -1.0f);
            x += RandomRange(4.0f, 5.0f) * d;
            fish.push_back(f);
            const float heading[2] = {-f->drift.x, -f->drift.y};
            AlignXAxis(*f, heading);
        }
    } else {
        for (size_t k = 0; k < have - wanted; ++k) {
            fish[k]->leaving = true;
        }
    }
    fishCount = static_cast<int>(wanted);
}

// Zero drift means a fish at rest on the water, y beyond hy one waiting below the field, and
// anything else one that swims. The index moves on in every branch except the erase.
void GVisualSpace::UpdateFish(float dt)
{
    const float d = g_GridDistance;
    const float h = static_cast<float>(fieldHeight);
    const float hx = static_cast<float>(fieldWidth) * 0.5f * d;
    const float hy = h * 0.5f * d;
    const double wx = (fieldWidth + 2.3) * d;
    const double wy = (fieldHeight + 3.55) * d;
    size_t i = 0;
    while (i < fish.size()) {
        GVFish& f = *fish[i];
        // A resting fish only tilts to the water's normal and plays slowly; picking, the timer and
        // steering are skipped. Over no water cell it keeps its attitude.
        if (f.drift == 0.0f) {
            if (const auto cell = WaterCellOf(f.GetPosition().x, f.GetPosition().y, wx, wy)) {
                OVector3 n;
                g_Water.GetNormal(static_cast<unsigned>(cell->first), static_cast<unsigned>(cell->second), n);
                f.TurnTo(f.GetPosition() + n, f.GetAxis(1));
            }
            f.OGroupModel::Update(dt * 0.1f);
            ++i;
            continue;
        }

        // The animation follows the swimming speed: a drift of 0.001 plays at 0.4 of the frame
        // time, four times that drift at 1.6.
        f.OGroupModel::Update(dt * 1000.0f * f.drift.Length() / 2.5f);
        f.SetPosition(f.GetPosition() + f.drift * dt);

        int mouseX = 0;
        int mouseY = 0;
        GetPointerPosition(g_SceneWindow, mouseX, mouseY);
        // The fish share one gesture state, so the end of the lap stops just the fish being
        // updated when it is seen.
        BorderGesture(mouseX, mouseY, f.drift);

        // A pick that finds no point leaves one no fish is near.
        const double far = std::numeric_limits<double>::max();
        GVector2 p(far, far);
        Pick(p, mouseX, mouseY);
        const OVector3 at = f.GetPosition();
        const bool near = at.x - d <= p.x && p.x <= at.x + d && at.y - d <= p.y && p.y <= at.y + d;
        // Without the flag the drift would grow fourfold on every frame the pointer stays near.
        if (near && !f.scared) {
            f.drift *= SCARED_FACTOR;
            f.scared = true;
        } else if (!near && f.scared) {
            f.drift *= 1.0f / SCARED_FACTOR;
            f.scared = false;
        }

        // The timer runs only down here. Fish swim out through the bottom by themselves, because
        // the path test leaves that edge open.
        if (at.y > hy) {
            f.timer -= dt;
            if (f.timer >= 0.0) {
                ++i;
                continue;
            }
            if (f.leaving) {
                // The next fish slides into slot i, so i stays, and f must not be touched after
                // this.
                fish.erase(fish.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const float z = at.z;
            DressFish(f);
            f.drift = OVector3(0.0f, START_DRIFT, 0.0f);
            const float x = RandomRange(-hx, hx);
            f.SetPosition(OVector3(x, hy, z));
            (void)f.PlayRange(RandomRange(0.0f, 1.0f), -1.0f, -1.0f);
            const float heading[2] = {-f.drift.x, -f.drift.y};
            AlignXAxis(f, heading);
            f.timer = RandomRange(3000.0f, 4000.0f);
            ++i;
            continue;
        }

        OVector3 q = at + f.drift * LOOK_AHEAD_MS;
        const int self = static_cast<int>(i);
        const bool turn = !IsFishPathClear(self, at, q, grid, hx, hy) || Random01() < dt * TURN_CHANCE_PER_MS;
        if (turn) {
            double a = (Random01() - 0.5) * dt * TURN_PER_MS;
            bool cleared = false;
            // A widening zigzag round the old course.
            for (int tries = 0; tries < TURN_TRIES && !cleared; ++tries) {
                // Each turn adds to the ones before, so from a start of a the course stands at
                // -2a, +2a, -6a, then +10a from the old one. In a 20 ms frame a is at most 0.01
                // radians.
                a = -2.0 * a;
                const double c = std::cos(a);
                const double s = std::sin(a);
                const double dx = f.drift.x;
                const double dy = f.drift.y;
                // A rotation keeps the drift's length, so a scared fish stays fast. dx and dy are
                // copied first because x is overwritten before y is worked out.
                f.drift.x = static_cast<float>(dx * c + dy * s);
                f.drift.y = static_cast<float>(dy * c - dx * s);
                q = at + f.drift * LOOK_AHEAD_MS;
                cleared = IsFishPathClear(self, at, q, grid, hx, hy);
            }
            if (!cleared) {
                f.Setup(h);
            }
            const float heading[2] = {-f.drift.x, -f.drift.y};
            AlignXAxis(f, heading);
        }
        ++i;
    }
}

// Rocks are looked for at q and halfway to it. Other fish are measured from q to where they are
// now, waiting and resting ones included. A null grid skips the rocks only.
bool GVisualSpace::IsFishPathClear(
    int i, const OVector3& position, const OVector3& q, const GGrid* g, float hx, float hy) const
{
    if (std::fabs(q.x) > hx || q.y < -hy) {
        return false;
    }
    if (g != nullptr
        && (HoldsRock(*g, q.x, q.y)
            || HoldsRock(*g, (position.x + q.x) * 0.5, (position.y + q.y) * 0.5))) {
        return false;
    }
    for (size_t k = 0; k < fish.size(); ++k) {
        if (static_cast<int>(k) != i && (q - fish[k]->GetPosition()).LengthSquared() <= FISH_SPACING_SQUARED) {
            return false;
        }
    }
    return true;
}

// The pointer has to lap the window: from the top left corner along the top, down the right side,
// back along the bottom and up the left. Stages 1 to 4 stand for the side being followed, and
// straying from its band drops the lap to 0.
void GVisualSpace::BorderGesture(int x, int y, OVector3& drift)
{
    // Stage 4 is excluded because it ends in this same corner: restarting here would keep the lap
    // from ever closing.
    if (x < BORDER_NEAR && y < BORDER_NEAR && borderGesture < 4) {
        borderGesture = 1;
        return;
    }
    switch (borderGesture) {
    case 1:
        if (y > BORDER_NEAR) {
            borderGesture = 0;
        } else if (x > BORDER_RIGHT) {
            borderGesture = 2;
        }
        break;
    case 2:
        if (x < BORDER_RIGHT) {
            borderGesture = 0;
        } else if (y > BORDER_BOTTOM) {
            borderGesture = 3;
        }
        break;
    case 3:
        if (y < BORDER_BOTTOM) {
            borderGesture = 0;
        } else if (x < BORDER_NEAR) {
            borderGesture = 4;
        }
        break;
    case 4:
        if (x > BORDER_NEAR) {
            borderGesture = 0;
        } else if (y < BORDER_NEAR) {
            drift = OVector3(0.0f, 0.0f, 0.0f);
            borderGesture = 0;
        }
        break;
    default:
        break;
    }
}
