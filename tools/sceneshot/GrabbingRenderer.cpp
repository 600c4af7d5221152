#include "GrabbingRenderer.h"

#include "render/OVideoBuffer.h"

#include <GL/gl.h>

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
