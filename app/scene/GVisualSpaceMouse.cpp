// The player's mouse on the scene: aiming, shooting, the menu object, the
// hints and the water under the pointer.
#include "app/scene/GVisualSpace.h"

#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVTryLeft.h"
#include "game/GBonusID.h"
#include "game/GGame.h"

namespace {
constexpr double R = GVBubble::R;
// Points this close above the launcher's bubble, or below it, never aim or fire.
constexpr double LAUNCHER_DEAD_ZONE = 3.0 * R;
constexpr double RIGHT_CLICK_SPLASH = 300.0;
// Offsets in thirds of the texture, one for each state of the button.
constexpr float FRAME_NORMAL = 0.0f;
constexpr float FRAME_HOVER = 0.33333334f;
constexpr float FRAME_PRESSED = 0.6666667f;
constexpr int MENU_NORMAL = 0;
constexpr int MENU_HOVER = 1;
constexpr int MENU_PRESSED = 2;
constexpr int LAST_PLAIN_COLOUR = 5;
constexpr int TRIES_HINT_COLOUR = -1;

// Whether p lies in the square of half-side s round the visual's body.
bool UnderPoint(const GVBubble& v, const GVector2& p, double s)
{
    if (!v.body || v.body->active == 0) {
        return false;
    }
    const OVector3 at = v.body->GetPosition();
    return at.x - s <= p.x && p.x <= at.x + s && at.y - s <= p.y && p.y <= at.y + s;
}

// Plain bubbles of the six colours explain nothing.
bool HasHint(const GVBubble& v)
{
    return v.kind != BONUS_PLAIN || v.colour > LAST_PLAIN_COLOUR;
}
} // namespace

// The hit area is a square round the menu model, which the scene passes place beside the flower
// each frame. With a radius of 2, a point 1.9 off on both axes hits although it is 2.7 away.
bool GVisualSpace::HitSceneButton(int x, int y) const
{
    GVector2 p;
    Pick(p, x, y);
    const OVector3 m = menuModel.GetPosition();
    const double r = menuModel.sphereRadius;
    return m.x - r <= p.x && p.x <= m.x + r && m.y - r <= p.y && p.y <= m.y + r;
}

// y grows down the field, so above means smaller. With the bubble at y = 10 R, a point at 6.9 R
// passes and one at 7 R does not. Without a current bubble nothing passes, which stops aiming and
// firing alike.
bool GVisualSpace::AboveLauncher(const GVector2& p) const
{
    const GVBubble* current = launcher != nullptr ? launcher->Current() : nullptr;
    if (current == nullptr || !current->body) {
        return false;
    }
    return p.y < current->body->GetPosition().y - LAUNCHER_DEAD_ZONE;
}

void GVisualSpace::OnLMouseDown(int x, int y)
{
    if (paused) {
        return;
    }
    GVector2 p;
    Pick(p, x, y);
    if (AboveLauncher(p)) {
        // With the line on, the shot goes to the line's own aim point, which a freeze can hold
        // away from the click.
        if (aimingLine != nullptr && aimingLine->active) {
            p = aimingLine->aimPoint;
        }
        if (game != nullptr) {
            game->Shoot(p.x, p.y, true);
        }
    }
    // The menu opens whether or not the click also fired.
    if (HitSceneButton(x, y)) {
        ShowMenuFrame(MENU_PRESSED);
        if (hooks.menuFromScene) {
            hooks.menuFromScene();
        }
    } else {
        ShowMenuFrame(MENU_NORMAL);
    }
}

// Neither the pause nor the launcher's dead zone stops a splash.
void GVisualSpace::OnRMouseDown(int x, int y)
{
    GVector2 p;
    Pick(p, x, y);
    SplashAt(p.x, p.y, RIGHT_CLICK_SPLASH);
}

void GVisualSpace::OnMouseMove(int x, int y)
{
    if (paused) {
        return;
    }
    GVector2 p;
    Pick(p, x, y);
    // In the dead zone the line keeps its last aim point.
    if (aimingLine != nullptr && AboveLauncher(p)) {
        aimingLine->SetAimPointUnlessFrozen(p.x, p.y);
    }
    ShowMenuFrame(HitSceneButton(x, y) ? MENU_HOVER : MENU_NORMAL);
    ShowHintUnder(p);
    ChaseDragonFly(p);
}

void GVisualSpace::ShowHintUnder(const GVector2& p)
{
    // Hidden first, so a pointer over nothing leaves no hint.
    bonusBar.HideHint();
    // The last match wins: the list, then the next bubble, then the tries.
    const GVBubble* match = nullptr;
    int colour = 0;
    for (const GVBubble* v : bubbleVisuals) {
        if (HasHint(*v) && UnderPoint(*v, p, R)) {
            match = v;
            colour = v->colour;
        }
    }
    const GVBubble* next = launcher != nullptr ? launcher->Next() : nullptr;
    // The square is scaled by the bubble's own base size, unlike in the list above.
    if (next != nullptr && HasHint(*next) && UnderPoint(*next, p, R * next->baseSize)) {
        match = next;
        colour = next->colour;
    }
    if (tryLeft != nullptr) {
        // There is no HasHint test here: even a plain bubble in this row has something to explain.
        for (const auto& v : tryLeft->bubbles) {
            if (v && UnderPoint(*v, p, R * v->baseSize)) {
                match = v.get();
                colour = TRIES_HINT_COLOUR;
            }
        }
    }
    if (match != nullptr) {
        // The marker colour overrides the real kind, so every bubble in the tries row gives the
        // same hint.
        bonusBar.ShowHint(colour == TRIES_HINT_COLOUR ? BONUS_PLAIN : match->kind, colour);
    }
}

void GVisualSpace::ShowMenuFrame(int frame)
{
    static constexpr float OFFSETS[3] = {FRAME_NORMAL, FRAME_HOVER, FRAME_PRESSED};
    // The range check has to come before OFFSETS is indexed. A model with no child, material or
    // texture just keeps its look.
    if (frame < 0 || frame > 2 || menuModel.GetChildCount() == 0) {
        return;
    }
    OModel* child = menuModel.GetChild(0).Get();
    OMaterial* material = child != nullptr ? child->GetMaterial(0) : nullptr;
    if (material == nullptr || material->GetTextureSlot(0).Get() == nullptr) {
        return;
    }
    OMatrix4* matrix = material->GetTextureSlot(0)->textureMatrix.Get();
    // The translation replaces the matrix instead of multiplying it, so repeated calls do not add
    // up.
    if (matrix != nullptr) {
        *matrix = OMatrix4::Translation(OVector3(OFFSETS[frame], 0.0f, 0.0f));
    }
}
