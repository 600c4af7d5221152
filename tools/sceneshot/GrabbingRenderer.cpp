#include "GrabbingRenderer.h"

#include "render/OVideoBuffer.h"

#include <GL/gl.h>

#include <utility>

std::function<std::unique_ptr<OGLRenderer>()> GrabbingRenderer::Maker(int frameWidth, int frameHeight,
    GrabbingRenderer*& made)
{
    return [frameWidth, frameHeight, &made] {
        auto renderer = std::make_unique<GrabbingRenderer>(frameWidth, frameHeight);
        made = renderer.get();
        return std::unique_ptr<OGLRenderer>(std::move(renderer));
    };
}

void GrabbingRenderer::Present(bool wait)
{
    if (grab) {
        frame = ReadFrame();
        grab = false;
        grabbed = true;
    }
    OGLRenderer::Present(wait);
}

void GrabbingRenderer::CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels)
{
    OGLRenderer::CopyFrameBufferToTexture(mode, texture, readPixels);
    capture = ReadFrame();
}

PpmPicture GrabbingRenderer::ReadFrame() const
{
    glFinish();
    glReadBuffer(g_FrameBufferFormat.doubleBuffered != 0 ? GL_BACK : GL_FRONT);
    return PpmPicture::ReadFrameBuffer(0, 0, width, height);
}
