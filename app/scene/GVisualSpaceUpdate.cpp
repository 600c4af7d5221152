// What moves by itself in the scene, once a frame.
#include "app/scene/GVisualSpace.h"

#include "app/scene/GVWater.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVTryLeft.h"
#include "core/OSound.h"
#include "game/GGridConstants.h"
#include "game/GRandomInt.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int SOUND_WAIT_MIN = 500;
constexpr int SOUND_WAIT_MAX = 1000;
constexpr int FIRST_WATER_SOUND = 19;
constexpr float FLOAT_DECAY = 0.003f;
constexpr float SPIN_TORQUE = 0.00015f;
// Longer frames would throw the flower over; the decay still takes the whole dt.
constexpr double TORQUE_DT_CAP = 30.0;
constexpr float FLOWER_Z_SCALE = 0.25f;
constexpr float FLOWER_Z_LIFT = 0.9f;
constexpr float FLOWER_TIME_SCALE = 10.0f;
constexpr float BACKGROUND_TIME_SCALE = 0.25f;
constexpr float SOURCE_PULL = -300.0f;
constexpr double FIELD_MARGIN_X = 2.3;
// The same 3.55 rows as WATER_EXTRA_ROWS at set-up, so that y positions map onto the water's full
// height.
constexpr double FIELD_MARGIN_Y = 3.55;

// The pool's side along a field side of n cells.
float PoolSide(int n, double margin)
{
    // A side of 10 cells with a margin of 2.3 gives 12.3 grid distances.
    return static_cast<float>((n + margin) * g_GridDistance);
}
} // namespace

// Finds the water cell under a point. i and j are written only when it returns true; on false they
// keep their old values and must not be used.
bool GVisualSpace::WaterCell(const OVector3& at, float wx, float wy, unsigned& i, unsigned& j) const
{
    const auto cell = WaterCellOf(at.x, at.y, wx, wy);
    // Negative indices have to be refused while still signed: as unsigned values they would turn
    // into huge cell numbers.
    if (!cell || cell->first < 0 || cell->second < 0 || cell->first >= waterColumns || cell->second >= waterRows) {
        return false;
    }
    i = static_cast<unsigned>(cell->first);
    j = static_cast<unsigned>(cell->second);
    return true;
}

void GVisualSpace::Update(double dt)
{
    // During a fade only the cover advances. The return also covers the frame in which the fade
    // ends, so the scene moves again from the next one.
    if (fadeCover.active != 0) {
        fadeCover.Update(static_cast<float>(dt));
        if (fadeCover.mode == GVFog::MODE_FADED_OUT) {
            Draw(true);
            fadeCover.SetMode(GVFog::MODE_FADE_IN);
        }
        return;
    }

    if (!soundStarted) {
        // The first call only picks a waiting time, so no water sound plays as the scene starts.
        soundStarted = true;
        soundCountdown = GRandomInt(SOUND_WAIT_MIN, SOUND_WAIT_MAX);
    }
    // The conversion drops the fraction: 500 - 16.7 leaves 483.
    soundCountdown = static_cast<int>(soundCountdown - dt);
    if (soundCountdown < 0) {
        soundCountdown = GRandomInt(SOUND_WAIT_MIN, SOUND_WAIT_MAX);
        const int id = FIRST_WATER_SOUND + GRandomInt(0, 2);
        if (g_Sound != nullptr) {
            g_Sound->Play(id, false);
        }
    }

    GVBubble* current = launcher != nullptr ? launcher->Current() : nullptr;
    if (current != nullptr) {
        current->SetDepth(0.0);
        // Set every frame, so the line follows when another bubble becomes the current one.
        if (aimingLine != nullptr) {
            aimingLine->SetColor(current->colour);
        }
    }
    if (tryLeft != nullptr) {
        for (const auto& bubble : tryLeft->bubbles) {
            bubble->SetDepth(0.0);
        }
    }

    // An exponential makes the damping independent of the frame rate: two frames of 16 ms give
    // 0.953 * 0.953 = 0.908, the same as one of 32 ms.
    const float decay = std::exp(-FLOAT_DECAY * static_cast<float>(dt));
    const float wx = PoolSide(fieldWidth, FIELD_MARGIN_X);
    const float wy = PoolSide(fieldHeight, FIELD_MARGIN_Y);
    for (GVBubble* bubble : bubbleVisuals) {
        FloatOnWater(*bubble, dt, decay, wx, wy);
    }
    // The loaded bubble is handled apart from the list; if it were in both, it would be floated
    // twice in a frame.
    if (current != nullptr) {
        FloatOnWater(*current, dt, decay, wx, wy);
    }

    const float torqueDt = static_cast<float>(std::min(dt, TORQUE_DT_CAP));
    const auto fdt = static_cast<float>(dt);
    unsigned i = 0;
    unsigned j = 0;
    OVector3 n;
    if (WaterCell(flowerModel.GetPosition(), wx, wy, i, j)) {
        OVector3 at = flowerModel.GetPosition();
        // A water height of 2 puts the flower at 2 * 0.25 + 0.9 = 1.4; x and y stay.
        at.z = g_Water.GetHeight(i, j) * FLOWER_Z_SCALE + FLOWER_Z_LIFT;
        flowerModel.SetPosition(at);
        g_Water.GetNormal(i, j, n);
        // The cross product is zero when the axis is parallel to the water's normal, so the torque
        // grows with the tilt between them. In a frame of 100 ms it counts only 30, while the
        // decay and the rotation use all 100.
        flowerSpin = flowerSpin - OVector3::Cross(flowerModel.GetAxis(1), n) * (SPIN_TORQUE * torqueDt);
    }
    // Outside the torque branch, so a flower off the pool still comes to rest.
    flowerSpin = flowerSpin * decay;
    flowerModel.RotateEuler(flowerSpin * fdt);
    if (WaterCell(menuModel.GetPosition(), wx, wy, i, j)) {
        g_Water.GetNormal(i, j, n);
        menuSpin = menuSpin + OVector3::Cross(menuModel.GetAxis(2), n) * (SPIN_TORQUE * torqueDt);
    }
    menuSpin = menuSpin * decay;
    menuModel.RotateEuler(menuSpin * fdt);

    // Comes after the flower and the menu, which have read the surface as the previous frame left
    // it.
    g_Water.Update(fdt);
    flowerModel.Update(FLOWER_TIME_SCALE * fdt);
    dragonfly.Update(fdt);
    DragonFlyTakeOff();

    UpdateFish(fdt);
    if (backgroundModel.active != 0) {
        backgroundModel.Update(fdt * BACKGROUND_TIME_SCALE);
    }
    if (particleStreams.enabled) {
        particleStreams.Update(fdt);
    }

    bonusBar.Update(dt);

    if (messageTime > 0.0) {
        messageTime -= dt;
        // Passing zero happens in one frame only, since the outer test fails from then on; so the
        // shrinking is started once per message.
        if (messageTime <= 0.0) {
            ShrinkMessage();
        }
    }

    // At least 4 columns keep waterColumns - 4 from going negative before it becomes unsigned.
    if (!arcade && waterColumns >= 4) {
        g_Water.Disturb(3, 3, 0.0f, SOURCE_PULL);
        g_Water.Disturb(static_cast<unsigned>(waterColumns - 4), 4, 0.0f, SOURCE_PULL);
    }

    if (aimingLine != nullptr && aimingLine->active) {
        aimingLine->Update(dt);
    }

    // Runs after the countdown, so a message whose time has just run out starts shrinking in the
    // same frame.
    AnimateBanner(levelBanner, bannerScale, bannerStep, dt);
    AnimateBanner(messageBanner, messageScale, messageStep, dt);
}

void GVisualSpace::SetVisible(bool on)
{
    visible = on;
}

// Only the viewports change. The screen camera keeps its 1024 by 768 projection, so its contents
// stretch with the window.
void GVisualSpace::OnResize(int width, int height)
{
    camera.SetViewport(0, 0, width, height);
    g_ScreenCamera.SetViewport(0, 0, width, height);
    g_UICamera.SetViewport(0, 0, width, height);
}
