#pragma once

#include "render/FrameBufferContext.h"
#include "render/OTexture.h"

// The context record of an off-screen target. Here an off-screen target is a
// framebuffer object (colour texture and depth buffer) drawn with a context of
// its own that shares textures with the window's; the record's context is
// that context, and the window handle stays null.
class PBufferContext : public FrameBufferContext {
public:
    PBufferContext() : boundTexture(3, 1) {}

    int GetVideoMemorySize() override;
    void Dump() override;

    // The texture the colour buffer is bound to while bound is 1; shares its image.
    OTexture boundTexture;
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;
    unsigned int depthBuffer = 0;
    unsigned char bound = 0;
    unsigned char mipmaps = 0;
    int width = 0;
    int height = 0;
    // 1 one-dimensional, 2 two-dimensional, 3 cube map, 0 any other.
    int textureKind = 0;
};
