/*
 * Bubble bonus that tells its grid on activation how many lines to remove, one when newly built,
 * and saves that count after the base bubble's data.
 */
#include "game/GRemoveLineBonus.h"

#include "core/OKeyValueStore.h"
#include "game/GGrid.h"

GRemoveLineBonus::GRemoveLineBonus(int c, GGrid* o)
    : owner(o)
{
    BuildBonusParts(c);
    numLines = 1;
    FinishBonus(c);
}

void GRemoveLineBonus::Activate()
{
    if (owner) {
        owner->SetLinesToRemove(numLines);
    }
    ShowIcon();
}

void GRemoveLineBonus::Save(OKeyValueStore& store, const char* prefix, int index) const
{
    GBubble::Save(store, prefix, index);
    store.SetInt(Key(prefix, index, "num_lines").c_str(), numLines, "");
}

bool GRemoveLineBonus::Load(OKeyValueStore& store, const char* prefix, int index)
{
    if (!GBubble::Load(store, prefix, index)) {
        return false;
    }
    // numLines changes only after status 0, so a failed read keeps the old count.
    const int n = store.GetInt(Key(prefix, index, "num_lines").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    numLines = n;
    return true;
}
