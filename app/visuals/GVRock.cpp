/*
 * Builds a bubble visual from one of two stone models, tipped a quarter turn and spun at random.
 * SetState swaps a burst for a fall before the base class acts on it, then adjusts a rise.
 */
#include "app/visuals/GVRock.h"

#include "app/scene/GResources.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GRandomInt.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"

namespace {
constexpr float HALF_TURN = 3.14159265f;
constexpr float QUARTER_TURN = 1.5707964f;
} // namespace

void GVRock::Create(int c, const float* lengths)
{
    body.reset();
    blend = OPtr<OBlend>();
    const short stone = GRandomInt(0, 1) == 0 ? GResources::MODEL_STONE : GResources::MODEL_STONE2;
    body = std::make_unique<OGroupModel>();
    body->CloneFrom(g_Resources.GetModel(stone).Get());
    body->sphereRadius = static_cast<float>(R);
    axisLengths = lengths;
    SetColor(c < 0 ? 0 : c);
    PrepareBurstCore();
    size = R;
    state = GVB_IDLE;
    body->RotateX(-QUARTER_TURN);
    body->RotateY(RandomRange(-HALF_TURN, HALF_TURN));
    body->SetPosition(OVector3(0.0f, 0.0f, 0.0f));
    kind = BONUS_ROCK;
    blend = OPtr<OBlend>(new OBlend());
    body->AddState(blend);
}

void GVRock::SetState(int s)
{
    GVBubble::SetState(s == GVB_BURST ? GVB_FALL : s);
    // Comes after the base call, so that the longer timer and the shift by R have the last word.
    // It tests the state that call left, not s.
    if (state == GVB_RISE && body) {
        timer = ROW_RISE_MS;
        SetBodyZ(BodyZ() + R);
    }
}
