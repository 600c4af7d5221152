/*
 * Flies the dragonfly through climb, cruise, landing and rest. FlyTo starts the climb; Update then
 * moves it and picks each next state from its position, and the rest goes on until FlyTo is called
 * again. While landingCell names a bubble with a body, each update takes the target from that
 * body, so the flight follows a moving bubble. Climbing lowers z and landing raises it.
 */
#include "app/scene/GVDragonFly.h"

#include "app/visuals/GVBubble.h"
#include "core/OMath.h"
#include "core/OSound.h"
#include "game/GBubble.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridState.h"
#include "game/GSoundId.h"

#include <cmath>

namespace {
constexpr float MIN_CLIMB = 2.0f;
constexpr float MAX_CLIMB = 3.0f;
constexpr float MIN_REST_MS = 4000.0f;
constexpr float MAX_REST_MS = 6000.0f;
constexpr float PER_MILLE = 1000.0f;
constexpr float PERCENT = 100.0f;
// One bubble radius up from the body's centre, so that it sits on top of the bubble.
const OVector3 ABOVE(0.0f, 0.0f, -static_cast<float>(GVBubble::R));
} // namespace

GVDragonFly::GVDragonFly() = default;

void GVDragonFly::FlyTo(const OVector3& to)
{
    target = to;
    state = STATE_CLIMBING;
    const float h = RandomRange(MIN_CLIMB, MAX_CLIMB) * static_cast<float>(GVBubble::R);
    // A draw of 2.5 ends the climb 2.5 bubble radii above the present place.
    waypoint = GetPosition() - OVector3(0.0f, 0.0f, h);
    velocity = OVector3(0.0f, 0.0f, -CLIMB_SPEED);
    (void)PlayRange(0.0f, -1.0f, -1.0f);
}

// Looked up anew at each update rather than kept, because the cell's bubble can change or go
// between updates.
const OGroupModel* GVDragonFly::LandingBody() const
{
    if (landingCell < 0 || game == nullptr || game->GetGrid() == nullptr) {
        return nullptr;
    }
    const GBubble* bubble = game->GetGrid()->Cell(landingCell);
    // Only the scene's own visuals have a body to sit on.
    const auto* visual = bubble != nullptr ? dynamic_cast<const GVBubble*>(bubble->Visual()) : nullptr;
    return visual != nullptr ? visual->body.get() : nullptr;
}

void GVDragonFly::Update(float dt)
{
    const int previous = state;
    // Nothing below changes the grid before the rest follows this body.
    const OGroupModel* landing = LandingBody();
    if (landing != nullptr) {
        target = landing->GetPosition() + ABOVE;
    }
    OVector3 at = GetPosition();
    switch (state) {
    case STATE_CRUISING: {
        at += velocity * dt;
        OVector3 toTarget = target - at;
        // Height is left out of the heading, so the cruise stays level.
        toTarget.z = 0.0f;
        // Right over the target there is no way to head.
        velocity = toTarget.LengthSquared() > 0.0f ? toTarget.Normalize() * CRUISE_SPEED : OVector3();
        SetPosition(at);
        AlignYAxis(*this, velocity);
        if (std::fabs(at.x - target.x) < ARRIVAL && std::fabs(at.y - target.y) < ARRIVAL) {
            state = STATE_LANDING;
            // It sinks straight down from where it arrived, up to 0.5 off the target on each axis;
            // over a bubble the rest then moves it onto the body.
            velocity = OVector3(0.0f, 0.0f, SINK_SPEED);
        }
        break;
    }
    case STATE_CLIMBING:
        at += velocity * dt;
        SetPosition(at);
        if (at.z < waypoint.z) {
            // The climb's velocity carries over into the first cruise step, which works out the
            // heading only after moving.
            state = STATE_CRUISING;
        }
        break;
    case STATE_LANDING:
        at += velocity * dt;
        if (at.z > target.z) {
            // Held at the target, so a long frame cannot sink it into the bubble.
            at.z = target.z;
            state = STATE_RESTING;
            restTimer = RandomRange(MIN_REST_MS, MAX_REST_MS);
            (void)PlayRange(0.0f, 0.0f, -1.0f);
            // A chance of 250 passes about one landing in four. The burst itself waits for the
            // rest.
            if (RandomRange(0.0f, PER_MILLE) < static_cast<float>(burstChance)) {
                willBurst = true;
            }
        }
        SetPosition(at);
        break;
    case STATE_RESTING: {
        GGrid* grid = game != nullptr ? game->GetGrid() : nullptr;
        if (game != nullptr && landingCell <= -1 && grid != nullptr) {
            // Once an update, whatever dt: the field's own sinking per millisecond.
            at.y += static_cast<float>(grid->GetVelocity().y);
            SetPosition(at);
        }
        if (landing != nullptr) {
            SetPosition(landing->GetPosition() + ABOVE);
            // A paused game stands still: a burst would change its field and
            // take its "Pause..." banner away while it is still paused.
            if (willBurst && game->i_state != GGame::RUN_PAUSED && game->GameState == GGame::STATE_AIMING
                && grid->GetState() == GRID_IDLE) {
                // A landing body exists only with a game and a grid, so both pointers are set
                // here.
                grid->BurstCell(landingCell);
                game->SetState(GGame::STATE_RESOLVE);
                // With no cell left, later updates let it drift with the field.
                landingCell = -1;
                willBurst = false;
            }
        }
        restTimer -= dt;
        if (restTimer < 0.0) {
            restTimer = -1.0;
        }
        break;
    }
    default:
        break;
    }
    OGroupModel::Update(dt);
    // Rolled for a change made within this update, such as cruise to landing. The change FlyTo
    // makes comes before previous is read and does not count.
    if (state != previous && RandomRange(0.0f, PERCENT) < static_cast<float>(TAKE_OFF_SOUND_PERCENT) &&
        g_Sound != nullptr) {
        g_Sound->Play(SOUND_DRAGONFLY, false);
    }
}

void AlignYAxis(O3D& node, const OVector3& direction)
{
    if (direction.x == 0.0f && direction.y == 0.0f) {
        return;
    }
    OVector3 y(direction.x, direction.y, 0.0f);
    y.Normalize();
    const OVector3 z(0.0f, 0.0f, 1.0f);
    // For direction (1, 0, 0) this gives (0, -1, 0), at right angles to both other axes.
    node.SetAxis(0, OVector3::Cross(y, z));
    node.SetAxis(1, y);
    node.SetAxis(2, z);
}
