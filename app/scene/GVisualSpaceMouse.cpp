// The menu object and the water under the mouse.
#include "app/scene/GVisualSpace.h"

namespace {
constexpr double RIGHT_CLICK_SPLASH = 300.0;
constexpr float FRAME_NORMAL = 0.0f;
constexpr float FRAME_HOVER = 0.33333334f;
constexpr float FRAME_PRESSED = 0.6666667f;
} // namespace

bool GVisualSpace::HitSceneButton(int x, int y) const
{
    GVector2 p;
    Pick(p, x, y);
    const OVector3 m = menuModel.GetPosition();
    const double r = menuModel.sphereRadius;
    return m.x - r <= p.x && p.x <= m.x + r && m.y - r <= p.y && p.y <= m.y + r;
}

void GVisualSpace::OnRMouseDown(int x, int y)
{
    GVector2 p;
    Pick(p, x, y);
    SplashAt(p.x, p.y, RIGHT_CLICK_SPLASH);
}

void GVisualSpace::ShowMenuFrame(int frame)
{
    static constexpr float OFFSETS[3] = {FRAME_NORMAL, FRAME_HOVER, FRAME_PRESSED};
    if (frame < 0 || frame > 2 || menuModel.GetChildCount() == 0) {
        return;
    }
    OModel* child = menuModel.GetChild(0).Get();
    OMaterial* material = child != nullptr ? child->GetMaterial(0) : nullptr;
    if (material == nullptr || material->GetTextureSlot(0).Get() == nullptr) {
        return;
    }
    OMatrix4* matrix = material->GetTextureSlot(0)->textureMatrix.Get();
    if (matrix != nullptr) {
        *matrix = OMatrix4::Translation(OVector3(OFFSETS[frame], 0.0f, 0.0f));
    }
}
