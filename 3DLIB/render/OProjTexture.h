#pragma once

#include "render/OCamera.h"
#include "render/OTexture.h"

#include <vector>

// A texture cast onto the scene from a projector: the camera part places and
// shapes the projector, the texture part holds what is projected. Applying it
// computes generation planes that map every world point to where the
// projector sees it in the image.
class OProjTexture : public OCamera, public OTexture {
public:
    OProjTexture();
    OProjTexture(const OProjTexture& other);
    OProjTexture& operator=(const OProjTexture& other);
    // Deletes its render target, when it has one and a renderer exists.
    ~OProjTexture() override;

    // As the texture's, then linear filtering without mipmaps.
    void Create(int target, int width, int height, int format, bool allocate) override;
    void Apply() override;
    // Only the texture part is persisted, for the node's slots as well.
    void Write(OChunkWriter& writer, const char* name) override;
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;

    // 1: the eye matrix is the view of the camera in force; 0: the inverse of
    // the modelview matrix.
    unsigned char eyeMatrixFromCamera = 1;
    // Kept for its owners; the projected texture itself never reads it.
    std::vector<void*> list;
    // The render target that belongs to this texture; 0 for none.
    int pbufferId = 0;
};
