#include "app/visuals/GVFinishLevelBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"
#include "scene/OGroupModel.h"

namespace {
constexpr int JOKER = 13;
constexpr int JOKER_TEXTURE = 6;
} // namespace

void GVFinishLevelBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_LEVEL_UP, false, BONUS_FINISH_LEVEL);
}

void GVFinishLevelBonus::SetColor(int code)
{
    // Only the seven "lu" textures may be picked: the slot's mode word is
    // rewritten in the shared table, and codes past them would reach the
    // environment, path, shine, glow and cursor textures.
    int c = code < 0 ? 0 : code == JOKER ? JOKER_TEXTURE : code;
    if (c > JOKER_TEXTURE) {
        c = 0;
    }
    colour = c;
    OMaterial* material = BodyMaterial();
    if (material == nullptr) {
        return;
    }
    material->ClearTextures();
    (void)material->AddTexture(g_Resources.GetTexture(static_cast<short>(GResources::TEXTURE_LEVEL_UP + c)));
    OPtr<OTexture>& first = material->GetTextureSlot(0);
    if (first) {
        first->flagsLow = 0;
        first->flagsHigh = OTexture::ENV_MODULATE;
    }
    (void)material->AddTexture(g_Resources.GetTexture(GResources::TEXTURE_ENVIRONMENT));
}
