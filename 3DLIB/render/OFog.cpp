/*
 * Applies the fog settings by handing this state object to the global renderer, and does nothing
 * while no renderer exists.
 */
#include "render/OFog.h"

#include "render/ORenderer.h"

void OFog::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetFog(this);
    }
}
