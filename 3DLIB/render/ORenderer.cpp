#include "render/ORenderer.h"

#include "core/OLog.h"
#include "render/OGLFunctions.h"
#include "render/ORenderStates.h"
#include "render/OScreenMode.h"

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

void ORenderer::DrawLines(const OVector3* points, const OVector3* colours, int pairCount, float width)
{
    SetTexture(nullptr);
    SetMaterial(nullptr);
    const OGLFunctions* gl = GetGL();
    if (gl != nullptr) {
        gl->enable(GL_LINE_SMOOTH);
        gl->lineWidth(width);
    }
    ApplyStates();
    if (gl == nullptr) {
        return;
    }
    gl->begin(GL_LINES);
    for (int i = 0; i < pairCount; ++i) {
        gl->color4f(colours[i].x, colours[i].y, colours[i].z, 1.0f);
        for (int end = 0; end < 2; ++end) {
            const OVector3& p = points[2 * i + end];
            const GLfloat vertex[3] = {p.x, p.y, p.z};
            gl->vertex3fv(vertex);
        }
    }
    gl->end();
    gl->disable(GL_LINE_SMOOTH);
}
