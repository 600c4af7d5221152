#include "render/OTexObject.h"

#include "render/ORenderer.h"

OTexObject::~OTexObject()
{
    // Not virtual dispatch here, on purpose: a subclass is already gone.
    OTexObject::Release();
}

void OTexObject::Release()
{
    pixels.reset();
    if (textureName != 0 && g_Renderer != nullptr) {
        g_Renderer->DeleteTexture(this);
    }
    textureName = 0;
    width = 0;
    height = 0;
}
