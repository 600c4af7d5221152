/*
 * Hands the stencil state to the current renderer, if there is one.
 */
#include "render/OStencilTest.h"

#include "render/ORenderer.h"

void OStencilTest::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetStencilTest(this);
    }
}
