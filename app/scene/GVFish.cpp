/*
 * Starts a fish at the field's lower edge, half a cell left of the middle, drifting towards
 * smaller y.
 */
#include "app/scene/GVFish.h"

#include "game/GGridConstants.h"

namespace {
constexpr float START_DRIFT = -0.001f;
} // namespace

void GVFish::Setup(const float& h)
{
    SetPosition(OVector3(-0.5f * g_GridDistance, h * 0.5f * g_GridDistance, SWIM_DEPTH));
    drift = OVector3(0.0f, START_DRIFT, 0.0f);
    leaving = false;
    scared = false;
}
