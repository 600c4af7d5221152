/*
 * Takes a bomb from idle through a countdown to its explosion in the grid. Activate draws a random
 * time, Update counts it down and asks the grid to explode the bomb, and the grid's answer decides
 * between exploded and another attempt. Saves carry the timer, the armed flag and the radius, but
 * not the exploded flag.
 */
#include "game/GTimerBomb.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GGrid.h"
#include "game/GIVBubble.h"
#include "game/GRandomInt.h"

GTimerBomb::GTimerBomb(int c, GGrid* o)
    : owner(o)
{
    BuildBonusParts(c);
    timer = 0;
    activated = false;
    exploded = false;
    FinishBonus(c);
}

void GTimerBomb::Activate()
{
    // A second hit must not restart a running countdown.
    if (activated) {
        return;
    }
    activated = true;
    // A raw value of 0 gives 500 ms, 32767 gives 2500 ms.
    timer = GRandomRaw() / 32767.0 * 2000.0 + 500.0;
    visual->StartTicking();
}

void GTimerBomb::Update(double dt)
{
    if (activated) {
        timer -= dt;
        if (timer < 0) {
            if (owner && owner->ExplodeTimerBomb(this)) {
                activated = false;
                exploded = true;
            } else {
                // Without an owner or the grid's consent the bomb stays armed at 0, so the next
                // update with a positive dt tries again.
                timer = 0;
            }
        }
    } else {
        visual->ticking = false;
    }
    GBubble::Update(dt);
}

void GTimerBomb::SetColor(int c, bool updateVisual)
{
    // A colour above COLOUR_LAST that is not the joker is turned into the joker.
    if (!(c <= COLOUR_LAST || c == COLOUR_JOKER)) {
        c = COLOUR_JOKER;
    }
    GBubble::SetColor(c, updateVisual);
}

void GTimerBomb::Save(OKeyValueStore& store, const char* prefix, int index) const
{
    GBubble::Save(store, prefix, index);
    store.SetFloat(Key(prefix, index, "timer").c_str(), float(timer), "");
    store.SetInt(Key(prefix, index, "is_activated").c_str(), activated ? 1 : 0, "");
    store.SetInt(Key(prefix, index, "radius").c_str(), radius, "");
}

bool GTimerBomb::Load(OKeyValueStore& store, const char* prefix, int index)
{
    // The bomb's own keys are read even when the base keys are missing.
    static_cast<void>(GBubble::Load(store, prefix, index));
    // Each field is assigned only after its own read succeeded; a later failure leaves the earlier
    // fields changed.
    const float t = store.GetFloat(Key(prefix, index, "timer").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    timer = t;
    const int isActivated = store.GetInt(Key(prefix, index, "is_activated").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    activated = isActivated != 0;
    const int r = store.GetInt(Key(prefix, index, "radius").c_str(), 1);
    if (store.GetStatus() != 0) {
        return false;
    }
    if (r < 0 || r > MAX_RADIUS) {
        g_Log.Error("GTimerBomb::Load: radius %d out of range", r);
        return false;
    }
    radius = r;
    exploded = false;
    if (activated) {
        // Activate would draw a new time, so only the ticking is started and the saved timer runs
        // on.
        visual->StartTicking();
    }
    return true;
}
