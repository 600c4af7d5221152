/*
 * Draws one bubble from a body, a shine shell, a glow and a particle burst, and animates it by
 * state. Create must come first, since without a body Update does nothing. SetState prepares a
 * state, Update runs the matching step, and OverlayStep then makes the shine and glow follow the
 * body. The glint value links the last two: IdleStep raises and lowers it, and OverlayStep turns
 * it into alpha and glow size.
 */
#include "app/visuals/GVBubble.h"

#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GColor4.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"

namespace {
constexpr float HALF_TURN = 3.14159265f;
// A plain bubble's random tilt per axis: 5 degrees.
constexpr float TILT = 0.08726646502812703f;
constexpr double GLINT_START = 0.1;
constexpr float GLINT_DRAW_RANGE = 1500.0f;
constexpr int JOKER = 13;
constexpr int BLACK = 14;
constexpr int LAST_TABLE_COLOUR = 5;

// Accepts a null material, so the results of the material getters can be passed in unchecked.
// Without withSpecular the material keeps the specular colour it had.
void SetColours(OMaterial* material, const OVector4& c, bool withSpecular)
{
    if (material == nullptr) {
        return;
    }
    material->ambient = c;
    material->diffuse = c;
    if (withSpecular) {
        material->specular = c;
    }
}
} // namespace

GVBubble::GVBubble() = default;

GVBubble::~GVBubble() = default;

OMaterial* GVBubble::BodyMaterial() const { return body ? GroupMaterial(*body) : nullptr; }

OMaterial* GVBubble::ShineMaterial() const { return shine ? GroupMaterial(*shine) : nullptr; }

OMaterial* GVBubble::GlowMaterial() const { return glow ? glow->GetMaterial(0) : nullptr; }

void GVBubble::CloneBody(short model)
{
    body = std::make_unique<OGroupModel>();
    body->CloneFrom(g_Resources.GetModel(model).Get());
    undeformed.reset();
}

// The lengths are not copied: IdleStep reads three floats through this pointer at each step, so
// the array must outlive its use here. Null means no scaling per axis.
void GVBubble::Create(int c, const float* lengths)
{
    baseSize = R;
    body.reset();
    // Dropped before SetColor runs, so a body swapped there is not given the old blend; the new
    // one is attached below, to the final body.
    blend = OPtr<OBlend>();
    shine.reset();
    glow.reset();
    const int code = c < 0 ? 0 : c;
    CloneBody(GResources::MODEL_SPHERE);
    body->sphereRadius = static_cast<float>(R);
    MakeOverlays();
    axisLengths = lengths;
    SetColor(code);
    // Has to follow SetColor, which may swap the body whose first child is copied here.
    PrepareBurstCore();
    size = baseSize;
    state = GVB_IDLE;
    body->RotateY(HALF_TURN);
    body->RotateZ(HALF_TURN);
    body->SetPosition(OVector3(0.0f, 0.0f, 0.0f));
    // Replaces what SetColor stored: Create(7) keeps 7 with the look of 0.
    colour = code;
    blend = OPtr<OBlend>(new OBlend());
    blend->enabled = 1;
    body->AddState(blend);
    glintState = 1;
    glint = 0.0;
}

void GVBubble::MakeOverlays()
{
    shine = std::make_unique<OGroupModel>();
    shine->CloneFrom(g_Resources.GetModel(GResources::MODEL_SHINE_SHELL).Get());
    shine->sphereRadius = static_cast<float>(R);
    shine->active = 0;
    glow = std::make_unique<OModel>(g_Resources.GetModel(GResources::MODEL_GLOW).Get());
    glow->active = 0;
}

void GVBubble::PrepareBurstCore()
{
    burst.CloneFrom(body ? body->GetChild(0).Get() : nullptr);
    burst.SetPoolSize(BURST_POOL);
    burst.active = 0;
    burst.emissionRate = 0.0f;
}

// Colours 0 to 5 come from the table, 13 is white and 14 black; anything else falls back to 0, so
// both -3 and 9 end up as 0. A rock returns early and keeps its materials and its stored colour.
void GVBubble::SetColor(int code)
{
    if (!body) {
        return;
    }
    // Kept beyond the plain branch because a body swapped in further down needs the same tilt
    // again.
    std::unique_ptr<O3D> tilt;
    if (kind == BONUS_PLAIN) {
        tilt = std::make_unique<O3D>();
        const float ax = RandomRange(-TILT, TILT);
        const float ay = RandomRange(-TILT, TILT);
        const float az = RandomRange(-TILT, TILT);
        tilt->RotateX(ax);
        tilt->RotateY(ay);
        tilt->RotateZ(az);
        body->SetLocalMatrix(*tilt);
    }
    if (kind == BONUS_ROCK) {
        return;
    }
    if (code < 0) {
        code = 0;
    }
    // The swapped body keeps where it is, how it is turned and scaled, the
    // blend that fades it and the fresh tilt.
    const bool swaps = SwapsJokerModel() && kind == BONUS_PLAIN;
    const auto reclone = [this, &tilt](short model) {
        const OMatrix4 frame = body->frame;
        const int bodyActive = body->active;
        CloneBody(model);
        body->frame = frame;
        body->active = bodyActive;
        if (blend) {
            body->AddState(blend);
        }
        if (tilt) {
            body->SetLocalMatrix(*tilt);
        }
    };
    // The member colour still holds the previous code here. Leaving the joker brings the sphere
    // back before the new tint is applied, so the tint reaches the right body.
    if (swaps && code != JOKER && colour == JOKER) {
        reclone(GResources::MODEL_SPHERE);
    }
    const OVector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    const OVector4 black(0.0f, 0.0f, 0.0f, 1.0f);
    if (code == JOKER) {
        if (swaps) {
            reclone(GResources::MODEL_WHITE);
        }
        SetColours(BodyMaterial(), white, false);
        SetColours(ShineMaterial(), white, false);
        SetColours(GlowMaterial(), white, false);
    } else if (code == BLACK) {
        SetColours(BodyMaterial(), black, false);
        SetColours(ShineMaterial(), black, true);
        SetColours(GlowMaterial(), black, true);
    } else {
        if (code > LAST_TABLE_COLOUR) {
            code = 0;
        }
        const GColor4& entry = g_ColourTable[ColourTableIndex(code)];
        const OVector4 tint(entry.r, entry.g, entry.b, 1.0f);
        SetColours(BodyMaterial(), tint, true);
        SetColours(ShineMaterial(), tint, true);
        SetColours(GlowMaterial(), tint, true);
    }
    // A swapped body is a new model, so the radius is set again.
    body->sphereRadius = static_cast<float>(R);
    colour = code;
}

void GVBubble::Update(double dt)
{
    if (!body) {
        return;
    }
    const float fdt = static_cast<float>(dt);
    burst.SetPosition(body->GetPosition());
    burst.Update(fdt);
    // Stops emission in the other states, while burst.Update above still runs so that particles
    // already out can finish.
    if (state != GVB_BURST && state != GVB_FALL) {
        burst.emissionRate = 0.0f;
    }
    body->Update(fdt);
    switch (state) {
    case GVB_IDLE:
    case GVB_FINISHED:
        IdleStep(dt);
        break;
    case GVB_RISE:
    case GVB_RISE_FADE_IN:
        RiseStep(dt);
        break;
    case GVB_WOBBLE:
        WobbleStep(dt);
        break;
    case GVB_BURST:
        BurstStep(dt);
        break;
    case GVB_FALL:
        FallStep(dt);
        break;
    // Repaint lasts a single Update and then counts as finished.
    case GVB_REPAINT:
        SetState(GVB_FINISHED);
        break;
    default:
        break;
    }
    OverlayStep();
}

// The glint cycles through three states: 1 waits for a random draw, 2 climbs to GLINT_MAX, 3 sinks
// to GLINT_MIN and returns to 1. Plain bubbles do not take part.
void GVBubble::IdleStep(double dt)
{
    if (axisLengths != nullptr) {
        body->Scale(axisLengths[0], axisLengths[1], axisLengths[2]);
        if (shine) {
            shine->Scale(axisLengths[0], axisLengths[1], axisLengths[2]);
        }
    }
    if (!shine || kind == BONUS_PLAIN) {
        return;
    }
    if (glintState == 1) {
        // The chance per step grows with kind: kind 1 needs a draw below 30 out of 1500, about 2
        // percent, and kind 10 one below 210, about 14 percent. The draw is made once per step,
        // whatever dt is.
        if (colour != BLACK && RandomRange(0.0f, GLINT_DRAW_RANGE) < 20.0f * static_cast<float>(kind) + 10.0f) {
            glintState = 2;
            glint = GLINT_START;
            shine->active = 1;
        }
    } else if (glintState == 2) {
        if (glint >= GLINT_MAX) {
            glintState = 3;
        } else {
            glint += GLINT_STEP * dt;
        }
    } else if (glintState == 3) {
        if (glint <= GLINT_MIN) {
            glintState = 1;
            glint = 0.0;
            shine->active = 0;
        } else {
            glint -= GLINT_STEP * dt;
        }
    }
}

void GVBubble::OverlayStep()
{
    if (shine) {
        // The shine's own flag is part of the test, so once switched off here it stays off until
        // it is set again, as IdleStep does when a new glint starts. Returning to idle does not
        // bring it back by itself.
        const bool on = glintState >= 1 && shine->active != 0 && state == GVB_IDLE && body->active != 0 && visible;
        shine->active = on ? 1 : 0;
        shine->SetPosition(body->GetPosition());
        shine->SetScale(static_cast<float>(baseSize));
        if (OMaterial* m = ShineMaterial()) {
            m->SetAlpha(static_cast<float>(glint));
        }
    }
    if (glow) {
        glow->active = shine ? shine->active : 0;
        OMaterial* m = GlowMaterial();
        if (glow->active != 0) {
            // With glint at 0.5 the glow is 1.3 times baseSize plus 0.2 in scale, and its alpha is
            // 0.75.
            glow->SetScale(static_cast<float>(1.3 * baseSize + 0.4 * glint));
            if (m != nullptr) {
                m->SetAlpha(static_cast<float>(1.5 * glint));
            }
        } else {
            glow->SetScale(static_cast<float>(1.5 * size));
            if (m != nullptr) {
                m->SetAlpha(0.3f);
            }
        }
    }
}

// Emission stops on each call, even when the state does not change. GVB_RECOLOUR is stored as
// GVB_RISE, and without a body only the state number is set.
void GVBubble::SetState(int s)
{
    burst.emissionRate = 0.0f;
    if (s == GVB_RECOLOUR) {
        s = GVB_RISE;
    }
    if (body) {
        // Wobble is the one state entered without restoring the mesh first.
        if (s != GVB_WOBBLE) {
            RestoreMesh();
        }
        switch (s) {
        case GVB_IDLE:
            size = baseSize;
            SetBodyScale(size);
            SetBodyZ(0.0);
            EnableBlend();
            fade = 1.0;
            if (OMaterial* m = BodyMaterial()) {
                m->SetAlpha(1.0f);
            }
            break;
        case GVB_RISE:
        case GVB_RISE_FADE_IN:
            SetUpRise();
            break;
        case GVB_WOBBLE:
            SetUpWobble();
            break;
        case GVB_BURST:
            // If the burst cannot be set up, the old state stays in force.
            if (!SetUpBurst()) {
                return;
            }
            break;
        case GVB_FALL:
            SetUpFall();
            break;
        default:
            break;
        }
    }
    state = s;
}

void GVBubble::AddToScene()
{
    // The scene is given a plain pointer and no ownership, so whoever owns the visual must call
    // RemoveFromScene before deleting it.
    if (g_Scene != nullptr) {
        g_Scene->AddBubbleVisual(this);
    }
}

void GVBubble::RemoveFromScene()
{
    if (g_Scene != nullptr) {
        g_Scene->RemoveBubbleVisual(this);
    }
}

// Writes only to motion; the body does not move until something else applies it. SetPosition moves
// the models at once.
void GVBubble::SetXY(double x, double y)
{
    motion.x = static_cast<float>(x);
    motion.y = static_cast<float>(y);
}

void GVBubble::SetDepth(double z)
{
    if (body) {
        SetBodyZ(z);
    }
}

void GVBubble::SetPosition(double x, double y)
{
    if (!body) {
        return;
    }
    // Depth is kept from the body, as only SetDepth and the state code change it.
    const OVector3 p(static_cast<float>(x), static_cast<float>(y), body->GetPosition().z);
    body->SetPosition(p);
    if (shine) {
        shine->SetPosition(p);
    }
    if (glow) {
        glow->SetPosition(p);
    }
}

// The colour is stored before the state is entered; the next Update with a body turns GVB_REPAINT
// into GVB_FINISHED.
void GVBubble::SetMode(int repaint)
{
    repaintColour = repaint;
    SetState(GVB_REPAINT);
}

void GVBubble::SetVisible(bool on)
{
    // Remembered apart from the body's flag, because OverlayStep needs it to keep the shine off.
    // SetBodyActive leaves it unchanged.
    visible = on;
    if (body) {
        body->active = on ? 1 : 0;
    }
}

void GVBubble::SetModelRadius(float radius)
{
    if (body) {
        body->sphereRadius = radius;
    }
}

void GVBubble::SetBodyActive(bool on)
{
    if (body) {
        body->active = on ? 1 : 0;
    }
}

// Needs a body, as do BodyZ and SetBodyScale; the callers test for it.
void GVBubble::SetBodyZ(double z)
{
    OVector3 p = body->GetPosition();
    p.z = static_cast<float>(z);
    body->SetPosition(p);
}

double GVBubble::BodyZ() const { return body->GetPosition().z; }

void GVBubble::SetBodyScale(double s) { body->SetScale(static_cast<float>(s)); }

void GVBubble::EnableBlend()
{
    if (blend) {
        blend->enabled = 1;
    }
}
