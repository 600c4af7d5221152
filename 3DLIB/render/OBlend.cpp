/*
 * Hands the blend state to the global renderer when one exists.
 */
#include "render/OBlend.h"

#include "render/ORenderer.h"

void OBlend::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetBlend(this);
    }
}
