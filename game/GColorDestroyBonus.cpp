/*
 * Activation passes the bubble itself to the grid's DestroyColour; without an owner only the icon
 * is shown.
 */
#include "game/GColorDestroyBonus.h"

#include "game/GGrid.h"
#include "game/GIVBubble.h"

GColorDestroyBonus::GColorDestroyBonus(int c, GGrid* o)
    : owner(o)
{
    BuildBonusParts(c);
    FinishBonus(c);
}

void GColorDestroyBonus::Activate()
{
    if (owner) {
        owner->DestroyColour(this);
    }
    ShowIcon();
}
