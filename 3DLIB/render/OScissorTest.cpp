/*
 * Stores a scissor rectangle and passes it to the current renderer; SetRect alone sends nothing
 * until Apply.
 */
#include "render/OScissorTest.h"

#include "render/ORenderer.h"

void OScissorTest::SetRect(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

void OScissorTest::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetScissorTest(this);
    }
}
