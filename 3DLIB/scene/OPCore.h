#pragma once

#include "core/OVector3.h"
#include "render/OAlphaTest.h"
#include "render/OBlend.h"
#include "render/ODepthTest.h"
#include "render/OMaterial.h"
#include "scene/OModel.h"
#include "scene/OPColorRange.h"
#include "scene/OParticle.h"

#include <cstdint>
#include <memory>

// A model that also runs a pool of particles. New particles leave from random
// corners of the faces of the first mesh part along the corner normals, grow
// or shrink, take colours from up to ten colour ranges, age and die; they are
// drawn as textured quads facing the camera. Four procedures (size, colour,
// position, emission) make up the behaviour; each may be replaced.
//
// Times are particle seconds: the update's milliseconds over the time unit.
// Particles live in the space the core is placed in (its parent's): they
// leave the core's frame when they are emitted.
class OPCore : public OModel {
public:
    using Procedure = void (*)(OPCore* core);

    static constexpr int MAX_COLOR_RANGES = 10;

    OPCore();
    ~OPCore() override;
    OPCore(const OPCore&) = delete;
    OPCore& operator=(const OPCore&) = delete;

    // The model's update, then ageing (also while inactive: the active flag
    // concerns the core's own mesh), then positions, sizes, colours and
    // emission. dt in milliseconds.
    void Update(float dt) override;
    // Nothing while draw particles is 0; otherwise the model, then the live
    // particles in the space current when called.
    void Draw() override;

    virtual void UpdateSizes();
    virtual void UpdateColors();
    virtual void UpdatePositions();
    virtual void Emit();

    // Frees the old pool (every particle goes) and links n new records, in
    // array order, into the free list.
    void SetPoolSize(uint32_t n);
    // The head of the free list moved to the head of the live list; null
    // when the pool is exhausted.
    OParticle* Spawn();
    // Live particles only; the record goes back to the head of the free list.
    void Kill(OParticle* particle);

    uint32_t GetPoolSize() const { return poolSize; }
    uint32_t GetLiveCount() const { return liveCount; }
    OParticle* GetLiveHead() const { return liveHead; }
    OParticle* GetFreeHead() const { return freeHead; }
    // The fraction of a particle the emission has not yet spawned.
    float GetEmissionAccumulator() const { return emissionAccumulator; }
    // The ranges particles pick from: the stored count, at most MAX_COLOR_RANGES.
    int GetUsedColorRanges() const;

    // Each particle's size moves by (end - start) size per particle second.
    static void DefaultSizeProc(OPCore* core);
    // start + phase * delta of the particle's range.
    static void DefaultColorProc(OPCore* core);
    // position += velocity * seconds.
    static void DefaultPositionProc(OPCore* core);
    // rate * seconds particles (the fraction carried over) from random corners
    // of the first part's faces.
    static void DefaultEmitProc(OPCore* core);

    ODepthTest depthTest{1, 1};
    OBlend blend;
    OAlphaTest alphaTest{4, 0.02f};
    // The particle texture goes here.
    OMaterial material;
    unsigned char drawParticles = 1;
    // Milliseconds per particle second.
    float timeUnit = 1000.0f;
    // Not used by the core; subclasses move themselves by it.
    OVector3 velocity;
    float jitter = 0.0f;
    float emissionSpeed = 10.0f;
    float lifetime = 1.0f;
    // Particles per particle second.
    float emissionRate = 1000.0f;
    float startSize = 0.5f;
    float endSize = 0.1f;
    OPColorRange colorRanges[MAX_COLOR_RANGES];
    uint32_t colorRangeCount = 1;
    // The particle seconds of the current update.
    float seconds = 0.0f;
    Procedure sizeProc = DefaultSizeProc;
    Procedure colorProc = DefaultColorProc;
    Procedure positionProc = DefaultPositionProc;
    Procedure emitProc = DefaultEmitProc;

private:
    void DrawParticles();

    std::unique_ptr<OParticle[]> particles;
    uint32_t poolSize = 0;
    uint32_t liveCount = 0;
    OParticle* freeHead = nullptr;
    OParticle* liveHead = nullptr;
    float emissionAccumulator = 0.0f;
};
