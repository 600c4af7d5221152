/*
 * Activation passes the bubble itself to the grid's ExplodeAllBombs; without an owner only the
 * icon is shown.
 */
#include "game/GExplodeBombsBonus.h"

#include "game/GGrid.h"
#include "game/GIVBubble.h"

GExplodeBombsBonus::GExplodeBombsBonus(int c, GGrid* o)
    : owner(o)
{
    BuildBonusParts(c);
    FinishBonus(c);
}

void GExplodeBombsBonus::Activate()
{
    if (owner) {
        owner->ExplodeAllBombs(this);
    }
    ShowIcon();
}
