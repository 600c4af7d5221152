/*
 * Passes its current colour to the game on activation, then shows its icon; without an owner only
 * the icon appears.
 */
#include "game/GTurtleBonus.h"

#include "game/GGame.h"
#include "game/GIVBubble.h"

GTurtleBonus::GTurtleBonus(int c, GGame* o)
    : owner(o)
{
    BuildBonusParts(c);
    FinishBonus(c);
}

void GTurtleBonus::Activate()
{
    if (owner) {
        owner->ActivateTurtle(GetColor());
    }
    ShowIcon();
}
