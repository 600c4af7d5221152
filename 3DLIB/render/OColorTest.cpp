/*
 * Applies the colour write mask by handing this state object to the global renderer, and does
 * nothing while no renderer exists.
 */
#include "render/OColorTest.h"

#include "render/ORenderer.h"

void OColorTest::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetColorTest(this);
    }
}
