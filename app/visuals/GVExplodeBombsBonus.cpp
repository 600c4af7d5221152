/*
 * Passes this bonus's model and kind, with the caller's colour and lengths, to BuildBonus.
 */
#include "app/visuals/GVExplodeBombsBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVExplodeBombsBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_EXPLODE_BOMBS, true, BONUS_EXPLODE_BOMBS);
}
