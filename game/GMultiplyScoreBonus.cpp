/*
 * Bubble bonus that, on activation, hands its owner a score coefficient and a turn count, and
 * keeps both across save and load alongside the base bubble's data.
 */
#include "game/GMultiplyScoreBonus.h"

#include "core/OKeyValueStore.h"
#include "game/GGame.h"
#include "game/GRandomInt.h"

GMultiplyScoreBonus::GMultiplyScoreBonus(int c, GGame* o, int coefficient)
    : owner(o)
{
    BuildBonusParts(c);
    // An even draw gives 1 turn, an odd one 2.
    numTurns = GRandomRaw() % 2 + 1;
    multiplyCoeff = coefficient;
    FinishBonus(c);
}

void GMultiplyScoreBonus::Activate()
{
    if (owner) {
        owner->SetMultiplyScore(multiplyCoeff, numTurns);
    }
    ShowIcon();
}

void GMultiplyScoreBonus::Save(OKeyValueStore& store, const char* prefix, int index) const
{
    GBubble::Save(store, prefix, index);
    store.SetInt(Key(prefix, index, "multiply_coeff").c_str(), multiplyCoeff, "");
    store.SetInt(Key(prefix, index, "num_turns").c_str(), numTurns, "");
}

bool GMultiplyScoreBonus::Load(OKeyValueStore& store, const char* prefix, int index)
{
    if (!GBubble::Load(store, prefix, index)) {
        return false;
    }
    // The default 0 looks the same as a stored 0, so only the status tells whether the key was
    // read.
    const int coeff = store.GetInt(Key(prefix, index, "multiply_coeff").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    multiplyCoeff = coeff;
    const int turns = store.GetInt(Key(prefix, index, "num_turns").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    numTurns = turns;
    return true;
}
