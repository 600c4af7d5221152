#pragma once

#include "PpmPicture.h"
#include "render/OGLRenderer.h"

#include <functional>
#include <memory>

// The engine's renderer, keeping the frame it is asked to present while grab
// is set, and the picture each capture copies into a texture.
class GrabbingRenderer : public OGLRenderer {
public:
    GrabbingRenderer(int frameWidth, int frameHeight) : width(frameWidth), height(frameHeight) {}

    // The renderer maker of the scene's or the shell's hooks; made points at
    // the renderer once it is made.
    static std::function<std::unique_ptr<OGLRenderer>()> Maker(int frameWidth, int frameHeight,
        GrabbingRenderer*& made);

    void Present(bool wait) override;
    void CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels) override;

    bool grab = false;
    bool grabbed = false;
    PpmPicture frame;
    PpmPicture capture;

private:
    int width = 0;
    int height = 0;
};
