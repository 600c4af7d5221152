/*
 * Runs one emitter through a repeating cycle of waiting, travelling and emitting. Update counts
 * the timer down and, once it is below zero, calls SetState, which sets the timer, velocity and
 * visibility of the next state; the core's own update follows in every state. Init needs the
 * shared sphere model to be loaded, while the droplets' texture is looked up afresh at each emit.
 */
#include "app/scene/GParticle.h"

#include "app/scene/GResources.h"
#include "app/visuals/GVBubble.h"
#include "core/OMath.h"
#include "game/GColor4.h"
#include "render/OTexture.h"
#include "scene/OGroupModel.h"

namespace {
constexpr float SPHERE_SCALE = 0.25f;
constexpr float LIFETIME = 2.0f;
constexpr float EMISSION_SPEED = 2.5f;
constexpr float JITTER = 0.9f;
constexpr float EMISSION_RATE = 20.0f;
constexpr float TIME_UNIT_MS = 1000.0f;
constexpr float START_SIZE = 0.01f;
constexpr float END_SIZE = 0.8f;
constexpr OBlend::Factor ONE = {0, 1};
} // namespace

GParticle::GParticle() = default;

GParticle::~GParticle() = default;

void GParticle::Init()
{
    const OPtr<OModel> ball = g_Resources.GetModel(GResources::MODEL_SPHERE);
    // A cast of null gives null, so a missing model and a model that is no group both end in a
    // null source.
    const auto* group = dynamic_cast<const OGroupModel*>(ball.Get());
    CloneFrom(group != nullptr ? group->GetChild(0).Get() : nullptr);
    SetScale(SPHERE_SCALE * static_cast<float>(GVBubble::R));
}

void GParticle::SetBase(double x, double y)
{
    base = OVector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void GParticle::SetState(int s)
{
    switch (s) {
    case PARTICLE_WAIT:
        // The emission rate stays: a pause after spraying goes on spraying.
        timer = RandomRange(MIN_WAIT_MS, MAX_WAIT_MS);
        active = 0;
        velocity = OVector3();
        break;
    case PARTICLE_TRAVEL: {
        timer = TRAVEL_MS;
        // The goal lies over the middle of the field, so emitters on either side lean inwards.
        OVector3 toGoal = OVector3(0.0f, 0.0f, TRAVEL_GOAL_Z * static_cast<float>(GVBubble::R)) - base;
        // Normalizing first gives every base the same speed: 0.05 / 32 units a millisecond for 80
        // ms is about 0.125 units.
        velocity = toGoal.Normalize() * TRAVEL_SPEED;
        emissionRate = 0.0f;
        active = 1;
        // Starting again from the base keeps the travel of earlier cycles from adding up.
        SetPosition(base);
        break;
    }
    case PARTICLE_EMIT:
        SetUpEmit();
        break;
    default:
        break;
    }
    // Stored after the set-up, also for an unknown value, with which Update runs only the core.
    state = s;
}

void GParticle::SetUpEmit()
{
    velocity = OVector3();
    timer = RandomRange(MIN_EMIT_MS, MAX_EMIT_MS);
    active = 0;
    material.ClearTextures();
    const OPtr<OTexture> sprite = g_Resources.GetTexture(GResources::TEXTURE_PARTICLE);
    if (sprite) {
        // A copy, because the table's texture is shared and carries sphere-map bits that the
        // droplets must lose.
        OPtr<OTexture> droplet(new OTexture(*sprite));
        droplet->flagsLow = 0;
        droplet->flagsHigh = OTexture::ENV_MODULATE;
        (void)material.AddTexture(droplet);
    }
    // Droplets of the last cycle that still live go with the old pool.
    SetPoolSize(DROPLETS);
    emitProc = OPCore::DefaultEmitProc;
    lifetime = LIFETIME;
    emissionSpeed = EMISSION_SPEED;
    jitter = JITTER;
    emissionRate = EMISSION_RATE;
    timeUnit = TIME_UNIT_MS;
    // With both factors one, overlapping droplets add up and brighten.
    blend.source = ONE;
    blend.destination = ONE;
    startSize = START_SIZE * static_cast<float>(GVBubble::R);
    endSize = END_SIZE * static_cast<float>(GVBubble::R);
    const GColor4& entry = g_ColourTable[ColourTableIndex(colour)];
    const OVector4 c(entry.r, entry.g, entry.b, 1.0f);
    material.diffuse = c;
    material.specular = c;
    colorRanges[0].Set(c, c);
}

void GParticle::Update(float dt)
{
    switch (state) {
    case PARTICLE_WAIT:
        timer -= dt;
        if (timer < 0.0) {
            SetState(PARTICLE_TRAVEL);
        }
        break;
    case PARTICLE_TRAVEL:
        timer -= dt;
        SetPosition(GetPosition() + velocity * dt);
        if (timer < 0.0) {
            SetState(PARTICLE_EMIT);
        }
        break;
    case PARTICLE_EMIT:
        timer -= dt;
        if (timer < 0.0) {
            SetState(PARTICLE_WAIT);
        }
        break;
    default:
        break;
    }
    OPCore::Update(dt);
}
