/*
 * Runs the inherited BuildBonus with the repaint model, overlays and kind.
 */
#include "app/visuals/GVRepaintBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVRepaintBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_REPAINT, true, BONUS_REPAINT);
}
