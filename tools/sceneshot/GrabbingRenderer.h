#pragma once

#include "PpmPicture.h"
#include "render/OGLRenderer.h"

// The engine's renderer, keeping the frame it is asked to present while grab
// is set, and the picture each capture copies into a texture.
class GrabbingRenderer : public OGLRenderer {
public:
    GrabbingRenderer(int frameWidth, int frameHeight) : width(frameWidth), height(frameHeight) {}

    void Present(bool wait) override;
    void CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels) override;

    bool grab = false;
    bool grabbed = false;
    PpmPicture frame;
    PpmPicture capture;

private:
    PpmPicture ReadFrame() const;

    int width = 0;
    int height = 0;
};
