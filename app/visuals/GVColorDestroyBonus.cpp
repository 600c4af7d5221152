/*
 * Creates the bonus bubble by handing its model and kind to the inherited BuildBonus.
 */
#include "app/visuals/GVColorDestroyBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVColorDestroyBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_DESTROY_COLOUR, true, BONUS_COLOR_DESTROY);
}
