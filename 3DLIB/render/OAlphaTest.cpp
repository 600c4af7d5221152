/*
 * Hands the alpha test to the current renderer, if there is one.
 */
#include "render/OAlphaTest.h"

#include "render/ORenderer.h"

void OAlphaTest::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetAlphaTest(this);
    }
}
