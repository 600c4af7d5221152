/*
 * Turns a clone of a shared model into a bonus visual: BuildBonus colours, sizes and orients the
 * clone, then leaves it idle at the origin. Create only chooses the model, the overlays and the
 * kind, as the derived bonuses do.
 */
#include "app/visuals/GVRemoveLineBonus.h"

#include "app/scene/GResources.h"
#include "game/GBonusID.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"

namespace {
constexpr float HALF_TURN = 3.14159265f;
constexpr float QUARTER_TURN = 1.5707964f;
} // namespace

void GVRemoveLineBonus::Create(int c, const float* lengths)
{
    BuildBonus(c, lengths, GResources::MODEL_REMOVE_LINE, true, BONUS_REMOVE_LINE);
}

void GVRemoveLineBonus::BuildBonus(int c, const float* lengths, short model, bool overlays, int ownKind)
{
    body.reset();
    blend = OPtr<OBlend>();
    // A negative colour code falls back to colour 0.
    const int code = c < 0 ? 0 : c;
    body = std::make_unique<OGroupModel>();
    body->CloneFrom(g_Resources.GetModel(model).Get());
    body->sphereRadius = static_cast<float>(R);
    if (overlays) {
        MakeOverlays();
    }
    axisLengths = lengths;
    SetColor(code);
    PrepareBurstCore();
    size = R;
    state = GVB_IDLE;
    // The remove-line model takes a quarter turn and starts an animation range. For other kinds
    // the half turns about Y and Z add up to one half turn about X.
    if (ownKind == BONUS_REMOVE_LINE) {
        body->RotateX(-QUARTER_TURN);
        body->PlayRange(0.0f, -1.0f, -1.0f);
    } else {
        body->RotateY(HALF_TURN);
        body->RotateZ(HALF_TURN);
    }
    body->SetPosition(OVector3(0.0f, 0.0f, 0.0f));
    kind = ownKind;
    // Left disabled: drawn without blending until a state enables it.
    blend = OPtr<OBlend>(new OBlend());
    body->AddState(blend);
}
