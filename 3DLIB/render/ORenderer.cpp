#include "render/ORenderer.h"

#include "core/OLog.h"
#include "render/ORenderStates.h"
#include "render/OScreenMode.h"

ORenderer* g_Renderer = nullptr;

ORenderer::ORenderer() = default;

ORenderer::~ORenderer()
{
    if (g_Renderer == this) {
        g_Renderer = nullptr;
    }
    // An implementation closes its targets before this runs; records it left
    // behind still belong to us. g_Renderer no longer points here, so releasing
    // their textures cannot call back into the half-destroyed renderer.
    for (ORenderStates*& states : targets) {
        delete states;
        states = nullptr;
    }
    // The desktop gets back the display mode it had before the game changed it.
    ResetScreenMode(true);
}

int ORenderer::GetRenderTarget()
{
    return currentTarget;
}

bool ORenderer::IsOpen()
{
    return false;
}

bool ORenderer::SelectRenderTarget(unsigned id)
{
    return SetRenderTarget(id, false);
}

int ORenderer::GetMaxMaterialTextures()
{
    return 8;
}

ORenderStates* ORenderer::GetTargetStates(unsigned id) const
{
    return id < MAX_RENDER_TARGETS ? targets[id] : nullptr;
}

ORenderStates* ORenderer::ExchangeTargetStates(unsigned id, ORenderStates* states)
{
    if (id >= MAX_RENDER_TARGETS) {
        g_Log.Error("ORenderer::ExchangeTargetStates: target id %u out of range", id);
        return states;
    }
    ORenderStates* old = targets[id];
    targets[id] = states;
    return old;
}

unsigned ORenderer::FindFreeTarget() const
{
    for (unsigned id = 1; id < MAX_RENDER_TARGETS; ++id) {
        if (targets[id] == nullptr) {
            return id;
        }
    }
    return 0;
}
