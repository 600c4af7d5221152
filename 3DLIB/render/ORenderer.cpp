#include "render/ORenderer.h"

ORenderer* g_Renderer = nullptr;

ORenderer::~ORenderer()
{
    if (g_Renderer == this) {
        g_Renderer = nullptr;
    }
}
