/*
 * Builds a bomb that stays at rest until StartTicking sets its pulse going; from then on Update
 * changes the size each frame and reverses at the bounds.
 */
#include "app/visuals/GVTimerBombBonus.h"

#include "app/scene/GResources.h"
#include "core/OMath.h"
#include "core/OSound.h"
#include "game/GBonusID.h"
#include "game/GSoundId.h"
#include "scene/OGroupModel.h"

#include <cmath>

void GVTimerBombBonus::Create(int c, const float* lengths)
{
    ticking = false;
    BuildBonus(c, lengths, GResources::MODEL_BOMB, false, BONUS_TIMER_BOMB);
    pulseRate = SLOW_RATE;
}

void GVTimerBombBonus::Update(double dt)
{
    GVBubble::Update(dt);
    if (!ticking || !body) {
        return;
    }
    // Tested before the step: the size may overshoot the bounds by one step.
    if (size < PULSE_LOW * baseSize) {
        // The sign is forced, not flipped, so a size still out of bounds on the next frame cannot
        // turn the pulse back outwards.
        pulseRate = std::fabs(pulseRate);
    }
    if (size > PULSE_HIGH * baseSize) {
        pulseRate = -std::fabs(pulseRate);
    }
    size += dt * pulseRate;
    SetBodyScale(size);
}

void GVTimerBombBonus::StartTicking()
{
    ticking = true;
    size = baseSize;
    // The pulse starts by growing at the fast rate or, about half the time, by shrinking at the
    // slow one.
    pulseRate = FAST_RATE;
    if (RandomRange(0.0f, 1.0f) > 0.5f) {
        pulseRate = -SLOW_RATE;
    }
    if (g_Sound != nullptr) {
        g_Sound->Play(SOUND_BOMB_TICKING, false);
    }
}
