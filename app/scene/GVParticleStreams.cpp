/*
 * Owns the emitters beside the field, places them in two columns and passes updates on.
 * SetPosition works on the emitters and the size that Init stored, so it has to follow each Init.
 */
#include "app/scene/GVParticleStreams.h"

#include "app/visuals/GVBubble.h"
#include "game/GGridConstants.h"

void GVParticleStreams::Init(int width, int height)
{
    emitters.clear();
    for (int i = 0; i < EMITTERS; ++i) {
        auto emitter = std::make_unique<GParticle>();
        emitter->Init();
        emitter->SetState(PARTICLE_WAIT);
        emitters.push_back(std::move(emitter));
    }
    fieldWidth = width;
    fieldHeight = height;
}

void GVParticleStreams::SetPosition(double x, double y)
{
    anchorX = static_cast<float>(x);
    anchorY = static_cast<float>(y);
    const size_t half = emitters.size() / 2;
    const double top = -2.0 * fieldHeight;
    const double side = fieldWidth + GVBubble::R;
    double at = top;
    for (size_t i = 0; i < emitters.size(); ++i) {
        // The right column starts again at the top.
        if (i == half) {
            at = top;
        }
        // Advanced before use, so the first emitter of a column sits one grid distance below the
        // top. For a height of 10 the top is -20.
        at += g_GridDistance;
        emitters[i]->SetBase(i < half ? -side : side, at);
    }
}

void GVParticleStreams::Update(float dt)
{
    for (const std::unique_ptr<GParticle>& emitter : emitters) {
        emitter->Update(dt);
    }
}
