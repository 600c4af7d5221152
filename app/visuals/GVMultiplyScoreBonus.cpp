/*
 * Builds the bonus bubble through BuildBonus, giving it this class's model and kind.
 */
#include "app/visuals/GVMultiplyScoreBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVMultiplyScoreBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_MULTIPLY, true, BONUS_MULTIPLY_SCORE);
}
