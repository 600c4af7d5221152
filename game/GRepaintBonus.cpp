/*
 * Builds the bonus for its colour; activation only shows its icon.
 */
#include "game/GRepaintBonus.h"

#include "game/GIVBubble.h"

GRepaintBonus::GRepaintBonus(int c)
{
    BuildBonusParts(c);
    FinishBonus(c);
}

void GRepaintBonus::Activate()
{
    ShowIcon();
}
