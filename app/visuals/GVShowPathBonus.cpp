/*
 * Runs the inherited BuildBonus with the show-path model, overlays and kind.
 */
#include "app/visuals/GVShowPathBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVShowPathBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_SHOW_PATH, true, BONUS_SHOW_PATH);
}
