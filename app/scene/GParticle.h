#pragma once

#include "core/OVector3.h"
#include "scene/OPCore.h"

// What an emitter of the particle streams is doing.
enum GParticleState : int {
    // The sphere shows and moves toward a point high above the field.
    PARTICLE_TRAVEL = 0,
    // The sphere is hidden and droplets are sprayed.
    PARTICLE_EMIT = 1,
    // A pause of up to 10 ms before the next cycle.
    PARTICLE_WAIT = 2,
};

// One emitter beside the field: each cycle its sphere moves a little from
// its base toward a point high above the field, then it hides and sprays
// glowing droplets for 0.7 to 2.5 s. The core's velocity moves it.
class GParticle : public OPCore {
public:
    static constexpr double TRAVEL_MS = 80.0;
    static constexpr float MIN_WAIT_MS = 0.0f;
    static constexpr float MAX_WAIT_MS = 10.0f;
    static constexpr float MIN_EMIT_MS = 700.0f;
    static constexpr float MAX_EMIT_MS = 2500.0f;
    // Units a millisecond.
    static constexpr float TRAVEL_SPEED = 0.05f / 32.0f;
    static constexpr float TRAVEL_GOAL_Z = -42.0f;
    static constexpr uint32_t DROPLETS = 100;

    GParticle();
    ~GParticle() override;

    // The sphere of the shared ball model, at a quarter of a bubble.
    void Init();
    void SetBase(double x, double y);
    // The set-up of s; any other value only stores it.
    void SetState(int s);
    // The state's step, then the core's update; dt in milliseconds.
    void Update(float dt) override;

    // A colour code for the droplets; no operation changes it.
    int colour = 0;
    OVector3 base;
    // Milliseconds left of the state.
    double timer = 0.0;
    int state = PARTICLE_WAIT;

private:
    void SetUpEmit();
};
