/*
 * Reads the frame back from GL before it is presented, once for each time grab is set, and again
 * after each copy into a texture.
 */
#include "GrabbingRenderer.h"

#include "ShotContext.h"

#include <utility>

std::function<std::unique_ptr<OGLRenderer>()> GrabbingRenderer::Maker(int frameWidth, int frameHeight,
    GrabbingRenderer*& made)
{
    // The maker keeps a reference to the caller's pointer, which must therefore outlive it.
    return [frameWidth, frameHeight, &made] {
        auto renderer = std::make_unique<GrabbingRenderer>(frameWidth, frameHeight);
        made = renderer.get();
        return std::unique_ptr<OGLRenderer>(std::move(renderer));
    };
}

void GrabbingRenderer::Present(bool wait)
{
    if (grab) {
        frame = ReadShotFrame(width, height);
        grab = false;
        grabbed = true;
    }
    OGLRenderer::Present(wait);
}

void GrabbingRenderer::CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels)
{
    OGLRenderer::CopyFrameBufferToTexture(mode, texture, readPixels);
    capture = ReadShotFrame(width, height);
}
