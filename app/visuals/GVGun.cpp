/*
 * Drives the launcher's reload as a small state machine kept in reloadState. Init has to make both
 * bubbles first, since Update does not advance without them. Fire hides the current bubble;
 * Recharge stores the coming colour and kind and starts the hop, which Update carries on. On
 * landing, Update builds a new current visual from the next bubble's values, then a new next one
 * from the stored values, and becomes ready one running update later. ReplaceNext and
 * ReplaceCurrent instead burst the visuals in place and leave the recolouring to Update.
 */
#include "app/visuals/GVGun.h"

#include "app/GOptions.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVBubble.h"
#include "core/OLog.h"
#include "core/OSound.h"
#include "game/GBonusID.h"
#include "scene/OGroupModel.h"

namespace {
constexpr int WHITE_JOKER = 13;
constexpr int BLACK = 14;

OVector3 BodyPosition(const GVBubble* b)
{
    return b && b->body ? b->body->GetPosition() : OVector3();
}

void SetBodyActive(GVBubble* b, int on)
{
    if (b && b->body) {
        b->body->active = on;
    }
}
} // namespace

// The cast is unchecked, so nothing but a GVBubble or a class derived from it may be stored in
// current; the same holds for next.
GVBubble* GVGun::Current() const { return static_cast<GVBubble*>(current.get()); }

GVBubble* GVGun::Next() const { return static_cast<GVBubble*>(next.get()); }

void GVGun::Init()
{
    auto a = std::make_unique<GVBubble>();
    a->Create(-1, nullptr);
    current = std::move(a);
    auto b = std::make_unique<GVBubble>();
    b->Create(-1, nullptr);
    next = std::move(b);
    visible = false;
}

std::unique_ptr<GVBubble> GVGun::MakeBubbleVisual(int colour, int kind)
{
    std::unique_ptr<GVBubble> visual = GCreateBubbleVisual(colour, kind, true);
    if (!visual) {
        // The launcher never holds a rock; anything unknown shows as plain.
        g_Log.Error("GVGun::MakeBubbleVisual: no visual for kind %d", kind);
        // SetCurrent and SetNext use the result without a null check, so the fallback has to be a
        // kind that can be built.
        visual = GCreateBubbleVisual(colour, BONUS_PLAIN, true);
    }
    return visual;
}

void GVGun::SetCurrent(int colour, int kind)
{
    // A bursting bubble is not replaced, and the stored colour and kind stay as they were.
    if (Current() && Current()->state == GVB_BURST) {
        return;
    }
    // The position is read before the old visual is destroyed, so that the new one can take its
    // place.
    const OVector3 at = BodyPosition(Current());
    currentColour = colour;
    if (inScene && Current()) {
        Current()->RemoveFromScene();
    }
    current.reset();
    std::unique_ptr<GVBubble> made = MakeBubbleVisual(colour, kind);
    GVBubble* visual = made.get();
    current = std::move(made);
    if (inScene) {
        visual->AddToScene();
    }
    visual->SetPosition(at.x, at.y);
    currentKind = kind;
    if ((kind != BONUS_PLAIN || colour == WHITE_JOKER || colour == BLACK) && g_Scene) {
        g_Scene->ShowBonusHint(kind, colour);
    }
}

void GVGun::SetNext(int colour, int kind)
{
    const OVector3 at = BodyPosition(Next());
    next.reset();
    std::unique_ptr<GVBubble> made = MakeBubbleVisual(colour, kind);
    GVBubble* visual = made.get();
    next = std::move(made);
    visual->baseSize = NEXT_SIZE;
    visual->SetState(GVB_IDLE);
    nextColour = colour;
    visual->SetPosition(at.x, at.y);
    nextKind = kind;
}

// Only the colour of the visual changes later: once the burst has finished, Update recolours the
// same object and lets it rise. The new kind is just stored.
void GVGun::ReplaceNext(int colour, int kind)
{
    if (Next()) {
        Next()->SetState(GVB_BURST);
    }
    nextKind = kind;
    nextColour = colour;
    reloadState = RELOAD_NEXT_REPLACED;
}

// Update recolours the current bubble only in RELOAD_NEXT_REPLACED, which ReplaceNext sets and
// this method does not.
void GVGun::ReplaceCurrent(int colour, int kind)
{
    if (Current()) {
        Current()->SetState(GVB_BURST);
    }
    currentKind = kind;
    currentColour = colour;
}

void GVGun::SetPosition(double x, double y)
{
    position = GVector2(x, y);
    if (Current()) {
        Current()->SetPosition(x, y);
    }
}

void GVGun::Fire()
{
    if (Current()) {
        Current()->SetVisible(false);
    }
    reloadState = RELOAD_FIRED;
}

void GVGun::Recharge(int colour, int kind)
{
    reloadState = RELOAD_RECHARGING;
    rechargeKind = kind;
    rechargeColour = colour;
    if (Current()) {
        Current()->SetVisible(false);
    }
    if (g_Scene) {
        g_Scene->PlaySceneAnimation();
    }
    // Zero velocity tells MoveToward to work out a new launch.
    hopVelocity = OVector3();
    hopTime = 0.0;
}

void GVGun::StartShotAnim()
{
    if (Current()) {
        Current()->SetState(GVB_BURST);
    }
    if (Next()) {
        Next()->SetState(GVB_RISE);
    }
}

bool GVGun::MoveToward(GVBubble& b, const OVector3& target, const OVector3& extra, float step)
{
    if (!b.body) {
        return false;
    }
    OVector3 p = b.body->GetPosition();
    // The lift and the pull cancel out when the steps add up to HOP_MS: -0.04 * 500 + 0.5 *
    // 0.00016 * 500 * 500 = -20 + 20 = 0, so with no extra the parabola meets the target.
    if (hopVelocity.x == 0.0f && hopVelocity.y == 0.0f && hopVelocity.z == 0.0f) {
        hopVelocity = (target - p) * static_cast<float>(1.0 / HOP_MS) + extra;
        hopVelocity.z -= HOP_LIFT;
    }
    // The exact integral of the constant pull over the step.
    p += hopVelocity * step;
    p.z += 0.5f * HOP_GRAVITY * step * step;
    hopVelocity.z += HOP_GRAVITY * step;
    bool landed = false;
    // The hop ends on the way back, when z velocity is positive and the target lies behind the
    // motion. Snapping to it removes the overshoot of the last step.
    if (hopVelocity.z > 0.0f && OVector3::Dot(target - p, hopVelocity) < 0.0) {
        p = target;
        landed = true;
    }
    b.body->SetPosition(p);
    b.SetPosition(p.x, p.y);
    return landed;
}

void GVGun::Update(double dt)
{
    GVBubble* n = Next();
    if (n) {
        n->glintState = 0;
    }
    if (!visible || !Current() || !n) {
        return;
    }
    Current()->Update(dt);
    // At 16 times the speed, a rise of 700 ms takes the next bubble about 44 ms.
    n->Update(NEXT_SPEED_UP * dt);
    switch (reloadState) {
    case RELOAD_RECHARGING: {
        const OVector3 target = BodyPosition(Current());
        hopTime += dt;
        if (!MoveToward(*n, target, OVector3(), static_cast<float>(hopTime))) {
            break;
        }
        reloadState = RELOAD_ARRIVED;
        SetPosition(position.x, position.y);
        // This has to come before SetNext, which overwrites nextColour and nextKind.
        SetCurrent(nextColour, nextKind);
        GVBubble* c = Current();
        c->SetVisible(true);
        c->SetState(GVB_RISE);
        if (c->shine) {
            c->shine->active = 0;
        }
        if (c->glow) {
            c->glow->active = 0;
        }
        SetNext(rechargeColour, rechargeKind);
        // The new next bubble rises without its sound.
        if (g_Sound) {
            g_Sound->SetEnabled(false);
        }
        Next()->SetState(GVB_RISE);
        if (g_Sound) {
            g_Sound->SetEnabled(g_Options.iSound);
        }
        if (g_Scene) {
            g_Scene->SplashAt(position.x, position.y, ARRIVAL_SPLASH);
        }
        break;
    }
    case RELOAD_ARRIVED:
        SetBodyActive(n, 1);
        hopVelocity = OVector3();
        reloadState = RELOAD_READY;
        break;
    case RELOAD_NEXT_REPLACED:
        // The colour test keeps the rise from restarting when it reaches GVB_FINISHED itself.
        if (n->state == GVB_FINISHED && n->colour != nextColour) {
            n->SetColor(nextColour);
            n->SetState(GVB_RISE);
        }
        if (Current()->state == GVB_FINISHED && Current()->colour != currentColour) {
            Current()->SetColor(currentColour);
            Current()->SetState(GVB_RISE);
        }
        break;
    default:
        break;
    }
}

void GVGun::SetVisible(bool on)
{
    visible = on;
    for (GVBubble* b : {Current(), Next()}) {
        if (b && b->body) {
            b->body->active = reloadState == RELOAD_IDLE ? (on ? 1 : 0) : (b->body->active != 0 && on ? 1 : 0);
        }
    }
}

void GVGun::Reset()
{
    SetPosition(position.x, position.y);
    // The state has to be read before SetCurrent replaces the visual that holds it.
    const int s = Current() ? Current()->state : GVB_IDLE;
    SetCurrent(nextColour, nextKind);
    Current()->SetVisible(true);
    Current()->SetState(s);
    SetNext(rechargeColour, rechargeKind);
    Next()->baseSize = NEXT_SIZE;
    Next()->SetState(GVB_IDLE);
    SetBodyActive(Next(), 1);
    reloadState = RELOAD_READY;
}

void GVGun::AddToScene()
{
    if (Current()) {
        // Removing it first keeps a repeated call from adding the bubble twice.
        Current()->RemoveFromScene();
    }
    if (g_Scene) {
        g_Scene->AttachGun(this);
    }
    inScene = true;
    if (Current()) {
        Current()->AddToScene();
    }
}
