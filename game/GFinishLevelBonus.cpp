/*
 * Activation only notifies the game and shows the icon; the constructor sets the visual's kind
 * itself, because BuildBonusParts leaves it alone.
 */
#include "game/GFinishLevelBonus.h"

#include "game/GGame.h"
#include "game/GIVBubble.h"

GFinishLevelBonus::GFinishLevelBonus(int c, GGame* o)
    : owner(o)
{
    BuildBonusParts(c);
    visual->kind = BONUS_FINISH_LEVEL;
    FinishBonus(c);
}

void GFinishLevelBonus::Activate()
{
    if (owner) {
        owner->ActivateFinishLevel();
    }
    ShowIcon();
}
