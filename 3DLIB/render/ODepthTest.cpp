/*
 * Applies the depth test and depth write settings by handing this state object to the global
 * renderer, and does nothing while no renderer exists.
 */
#include "render/ODepthTest.h"

#include "render/ORenderer.h"

void ODepthTest::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetDepthTest(this);
    }
}
