/*
 * Hands a number of turns to the game on activation and saves that number next to the bubble's own
 * keys.
 */
#include "game/GShowPathBonus.h"

#include "core/OKeyValueStore.h"
#include "game/GGame.h"

GShowPathBonus::GShowPathBonus(int c, GGame* o)
    : owner(o)
{
    BuildBonusParts(c);
    numTurns = 5;
    FinishBonus(c);
}

void GShowPathBonus::Activate()
{
    // A default-constructed bonus has no owner and only shows its icon.
    if (owner) {
        owner->SetShowPath(numTurns);
    }
    ShowIcon();
}

void GShowPathBonus::Save(OKeyValueStore& store, const char* prefix, int index) const
{
    GBubble::Save(store, prefix, index);
    store.SetInt(Key(prefix, index, "num_turns").c_str(), numTurns, "");
}

bool GShowPathBonus::Load(OKeyValueStore& store, const char* prefix, int index)
{
    if (!GBubble::Load(store, prefix, index)) {
        return false;
    }
    const int n = store.GetInt(Key(prefix, index, "num_turns").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    // Assigned after the status check, so a failed read keeps the old count.
    numTurns = n;
    return true;
}
