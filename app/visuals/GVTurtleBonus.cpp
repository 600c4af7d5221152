/*
 * Runs the inherited BuildBonus with the turtle model, overlays and kind.
 */
#include "app/visuals/GVTurtleBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

void GVTurtleBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_TURTLE, true, BONUS_TURTLE);
}
