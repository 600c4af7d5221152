/*
 * Builds a bonus whose colour is fixed: BuildBonus calls the overridden SetColor, which ignores
 * the code passed in, paints the material gold and stores 13.
 */
#include "app/visuals/GVSupermanBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"

namespace {
constexpr int JOKER = 13;
} // namespace

void GVSupermanBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_SUPERMAN, false, BONUS_SUPERMAN);
}

void GVSupermanBonus::SetColor(int)
{
    if (OMaterial* material = BodyMaterial()) {
        const OVector4 gold(0.7f, 0.5f, 0.2f, 1.0f);
        material->diffuse = gold;
        material->specular = gold;
    }
    colour = JOKER;
}
