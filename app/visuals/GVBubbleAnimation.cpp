// The animated states of the bubble visual: rise, wobble, burst and fall.
#include "app/visuals/GVBubble.h"

#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
#include "core/OMath.h"
#include "core/OSound.h"
#include "game/GBonusID.h"
#include "game/GColor4.h"
#include "game/GSoundId.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float TWO_PI = 6.2831854820251465f;
constexpr double PI = 3.14159265358979323846;
// Over RISE_MS the body travels 700 * 0.0045 = 3.15 units, slightly more than RISE_DEPTH, so
// speed, duration and depth have to be changed together.
constexpr double RISE_SPEED = 0.0045;
constexpr double RISE_GROWTH = 0.001;
constexpr float RISE_JITTER = 0.01f;
constexpr double RISE_FADE = 0.001;
constexpr double SURFACE_DIP = -0.1;
constexpr double START_FADE = 0.0001;
constexpr double START_SIZE = 0.1;
constexpr float CONTACT_RADIUS = 0.7f;
constexpr double BURST_SINK = 0.005;
constexpr float BURST_JITTER = 0.001f;
constexpr float DROPLET_LIGHTER = 0.15f;
constexpr double FALL_PULL = 0.0002;
constexpr double FALL_DECAY = 0.001;
constexpr int JOKER = 13;
constexpr int BLACK = 14;
} // namespace

// Prepares the sunken, small bubble that RiseStep brings up. The random phases are read later by
// Wobble, so that bubbles do not sway in step.
void GVBubble::SetUpRise()
{
    phaseX = Random01() * TWO_PI;
    phaseY = Random01() * TWO_PI;
    timer = RISE_MS;
    SetBodyZ(BodyZ() + RISE_DEPTH * R);
    fade = START_FADE;
    if (kind != BONUS_ROCK) {
        size = START_SIZE * baseSize;
        SetBodyScale(size);
    }
    body->active = 1;
    visible = true;
    EnableBlend();
    if (shine) {
        shine->active = 0;
    }
    if (glow) {
        glow->active = 0;
    }
    if (active && g_Sound != nullptr) {
        int sound = SOUND_APPEAR_KIND + kind;
        if ((colour == JOKER || colour == BLACK) && kind != BONUS_SUPERMAN) {
            sound = colour == JOKER ? SOUND_APPEAR_JOKER : SOUND_APPEAR_BLACK;
        }
        g_Sound->Play(sound, false);
    }
}

// Growth is linear but the timer may cut it short: with baseSize 1 the size goes from 0.1 to about
// 0.8 in 700 ms and then jumps to 1, while with baseSize 0.55 it is full after 495 ms and held
// there.
void GVBubble::RiseStep(double dt)
{
    size += RISE_GROWTH * dt;
    timer -= dt;
    const float u1 = RandomRange(-RISE_JITTER, RISE_JITTER);
    const float u2 = RandomRange(-RISE_JITTER, RISE_JITTER);
    const OVector3 m(static_cast<float>(u1 * dt), static_cast<float>(u2 * dt), static_cast<float>(RISE_SPEED * dt));
    SetBodyZ(BodyZ() - m.z);
    if (timer < 0.0) {
        size = baseSize;
        SetState(GVB_FINISHED);
    }
    if (size >= baseSize) {
        size = baseSize;
    }
    if (kind != BONUS_ROCK) {
        SetBodyScale(size);
    }
    motion = m;
    fade += RISE_FADE * dt;
    // It stops at the surface; while the rise lasts it may dip and snap back.
    if (BodyZ() < SURFACE_DIP) {
        fade = 1.0;
        SetBodyZ(0.0);
    }
    if (state != GVB_RISE) {
        if (OMaterial* material = BodyMaterial()) {
            material->SetAlpha(static_cast<float>(fade));
        }
    }
}

void GVBubble::SetUpWobble()
{
    wobbleTime = 0.0;
    // Every clone shares the sphere: the wobble deforms a copy of its own,
    // drawn without display lists, and keeps the undeformed one to restore.
    const OPtr<OModel> child = body->GetChild(0);
    // The copy is taken only once: by a second wobble the child may hold deformed vertices, which
    // must not become the shape that RestoreMesh brings back.
    if (child && !undeformed) {
        undeformed = std::make_unique<OModel>();
        undeformed->CopyMeshFrom(child.Get());
        undeformed->frame = child->frame;
        child->CopyMeshFrom(undeformed.get());
    }
}

// Puts back the vertices, and the frame too because Deform moves the child. Differing vertex
// counts are skipped, as the copy would run past a buffer.
void GVBubble::RestoreMesh()
{
    const OPtr<OModel> child = body ? body->GetChild(0) : OPtr<OModel>();
    if (!child || !undeformed) {
        return;
    }
    const OMesh& from = undeformed->GetMesh();
    OMesh& to = child->GetMesh();
    if (from.vertices && to.vertices && from.vertexCount == to.vertexCount) {
        std::copy(from.vertices.get(), from.vertices.get() + from.vertexCount, to.vertices.get());
    }
    child->frame = undeformed->frame;
}

void GVBubble::WobbleStep(double dt)
{
    // Wobble time runs at twice the rate of dt, so its end at PI * PI / 0.008, about 1234, comes
    // after roughly 617 ms.
    wobbleTime += 2.0 * dt;
    body->sphereRadius = static_cast<float>(R);
    // Deform changes the vertices in place, so each step has to start from the undeformed mesh or
    // the deformations would multiply.
    RestoreMesh();
    if (Wobble(CONTACT_RADIUS, body->sphereRadius, static_cast<float>(wobbleTime))) {
        if (const OPtr<OModel> child = body->GetChild(0)) {
            child->active = 1;
        }
        SetState(GVB_FINISHED);
    }
    body->sphereRadius = 0.0f;
}

bool GVBubble::Wobble(float a, float r, float t)
{
    const double period = std::pow(PI - std::asin(a / r), 2.0) / 0.008;
    const double shear = 0.08 * r / a;
    const double stretch = 0.1;
    const double px = 0.013 * t + phaseX;
    const double py = 0.011 * t + phaseY;
    const double omega = 2.0 * PI * t / period;
    const double after = t - PI * PI / 0.008;
    if (after > 0.0) {
        const double e1 = shear * std::exp(-after / 600.0);
        const double e2 = stretch * std::exp(-after / 800.0);
        Squash(a, r, static_cast<float>(PI), static_cast<float>(e1 * std::cos(px)),
            static_cast<float>(e1 * std::cos(py)), static_cast<float>(e2 * std::cos(omega)));
        return true;
    }
    Squash(a, r, static_cast<float>(std::sqrt(0.008 * t)), static_cast<float>(shear * std::cos(px)),
        static_cast<float>(shear * std::cos(py)), static_cast<float>(stretch * std::cos(omega)));
    return false;
}

// Picks a sphere cap whose cut circle has radius a: its sphere radius a / sin(phi) is large while
// the cap is flat and shrinks to a at phi = pi / 2. Leaving out k0, the z stretch rises from 1 to
// 2 there and returns to 1 at pi; both formulas give 2 at c = 1, so the shape does not jump.
void GVBubble::Squash(float a, float r, float phi, float sx, float sy, float k0)
{
    const float c = 1.0f - std::cos(phi);
    const float s = std::sin(phi);
    const float rest = static_cast<float>(PI) - std::asin(a / r);
    // Catches phi = 0 and pi, where a / s would divide by zero or turn negative: PI as a float
    // lies just above pi, so its sine is slightly below zero.
    if (s <= 0.0f) {
        Deform(r, r, rest, 1.0f + k0, sx, sy);
    } else if (c >= 1.0f) {
        // Once r * sin(phi) falls to a, the radius a / s would grow past r, so the rest shape
        // takes over. For a = 0.7 and r = 1 this happens at phi = 2.366, where both calls agree.
        if (s * r > a) {
            Deform(r, a / s, phi, 3.0f - c + k0, sx, sy);
        } else {
            Deform(r, r, rest, 3.0f - c + k0, sx, sy);
        }
    } else {
        Deform(r, a / s, phi, c * c + 1.0f + k0, sx, sy);
    }
}

// Scales the mesh to radius rho, stretches z by k and cuts it at height h. Vertices below h are
// flattened onto the plane; those above lean in proportion to their distance from it, so the cut
// itself does not slide.
void GVBubble::Deform(float r, float rho, float theta, float k, float sx, float sy)
{
    const OPtr<OModel> child = body->GetChild(0);
    if (!child || r == 0.0f) {
        return;
    }
    const float h = k * rho * std::cos(theta);
    // This keeps the cut plane at z = -r: with r = rho = k = 1 and theta = 2.366, h is -0.714 and
    // the child moves to -0.286.
    child->SetPosition(OVector3(0.0f, 0.0f, -h - r));
    const float grow = rho / r;
    const float narrow = std::sin(theta);
    OMesh& mesh = child->GetMesh();
    for (int i = mesh.vertexCount - 1; i >= 0; --i) {
        OVector3& v = mesh.vertices[i];
        v = v * grow;
        v.z = k * v.z;
        if (v.z < h) {
            v.x = narrow * v.x;
            v.y = narrow * v.y;
            v.z = h;
        } else {
            const float d = v.z - h;
            v.x += sx * d;
            v.y += sy * d;
        }
    }
}

bool GVBubble::SetUpBurst()
{
    // A running burst keeps its timer and its droplets; the state set at the end of this method is
    // what this test relies on.
    if (state == GVB_BURST) {
        return false;
    }
    timer = BURST_MS;
    // Hiding the body here makes a falling bubble burst without the splash further down.
    if (state == GVB_FALL) {
        body->active = 0;
    }
    size = baseSize;
    SetBodyScale(size);

    burst.active = 0;
    burst.SetPoolSize(BURST_POOL);
    burst.material.ClearTextures();
    const OPtr<OTexture> particle = g_Resources.GetTexture(GResources::TEXTURE_PARTICLE);
    if (particle) {
        // The flags are changed on a copy, because the texture from g_Resources is shared.
        OPtr<OTexture> droplet(new OTexture(*particle));
        droplet->flagsLow = 0;
        droplet->flagsHigh = OTexture::ENV_MODULATE;
        (void)burst.material.AddTexture(droplet);
    }
    burst.material.flags &= ~OMaterial::FLAG_LIT;
    const GColor4& entry = g_ColourTable[ColourTableIndex(colour)];
    const OVector4 droplet(
        entry.r + DROPLET_LIGHTER, entry.g + DROPLET_LIGHTER, entry.b + DROPLET_LIGHTER, 1.0f);
    burst.material.diffuse = droplet;
    burst.material.specular = droplet;
    burst.colorRanges[0].Set(droplet, droplet);
    burst.colorRangeCount = 1;
    burst.timeUnit = 600.0f;
    burst.lifetime = 1.0f;
    burst.emissionRate = 15.0f;
    burst.emissionSpeed = 2.5f;
    burst.jitter = 0.9f;
    burst.startSize = 0.6f;
    burst.endSize = 0.01f;
    burst.blend.source = {0, 1};
    burst.blend.destination = {0, 1};
    burst.blend.enabled = 1;
    burst.depthTest.enabled = 0;
    burst.emitProc = OPCore::DefaultEmitProc;

    if (body->active != 0 && g_Scene != nullptr) {
        const OVector3 p = body->GetPosition();
        g_Scene->SplashAt(p.x, p.y, kind == BONUS_TIMER_BOMB ? SPLASH_TIMER_BOMB : SPLASH_OTHER);
    }
    body->active = 0;
    EnableBlend();
    state = GVB_BURST;
    return true;
}

void GVBubble::BurstStep(double dt)
{
    const OVector3 step(RandomRange(-BURST_JITTER, BURST_JITTER) * static_cast<float>(dt),
        RandomRange(-BURST_JITTER, BURST_JITTER) * static_cast<float>(dt), static_cast<float>(BURST_SINK * dt));
    body->SetPosition(body->GetPosition() + step);
    timer -= dt;
    if (timer < 0.0) {
        size = baseSize;
        visible = false;
        body->active = 0;
        // Emission has to stop so that the live count can reach zero. Later steps repeat this
        // block until the last droplet is gone, and only then does the burst finish.
        burst.emissionRate = 0.0f;
        // The droplets fly on after the bubble has gone.
        if (burst.GetLiveCount() == 0) {
            SetState(GVB_FINISHED);
        }
    }
    motion = step;
}

void GVBubble::SetUpFall()
{
    size = baseSize;
    timer = FALL_MS;
    fade = 1.0;
    EnableBlend();
}

void GVBubble::FallStep(double dt)
{
    timer -= dt;
    if (timer < 0.0) {
        SetState(GVB_FINISHED);
        return;
    }
    // The pull grows with elapsed time: 200 ms in, a call moves the bubble 0.04 of the remaining
    // way towards the camera's x and y, or towards the origin without a scene.
    const double f = (FALL_MS - timer) * FALL_PULL;
    OVector3 centre;
    if (g_Scene != nullptr) {
        centre = g_Scene->camera.GetPosition();
    }
    OVector3 p = body->GetPosition();
    p.y -= static_cast<float>(f * (p.y - centre.y));
    p.x -= static_cast<float>(f * (p.x - centre.x));
    body->SetPosition(p);
    if (OMaterial* material = BodyMaterial()) {
        material->SetAlpha(static_cast<float>(fade));
    }
    // Over 400 ms the size shrinks to exp(-0.4), about 0.67 of its start, and fade, which takes
    // the factor twice, to about 0.45, however the time is split into steps.
    const double e = std::exp(-FALL_DECAY * dt);
    fade *= e * e;
    size *= e;
    SetBodyScale(size);
}
