#pragma once

#include "render/OBlend.h"
#include "render/ODepthTest.h"
#include "render/OMaterial.h"
#include "scene/OModel.h"
#include "scene/OTextBuffer.h"

// A model node that draws an 8-bit text as one textured quad per byte, left
// to right from its frame's origin, through the glyph table; in screen space
// through g_ScreenCamera (1024 × 768 units) or in the current 3D frame. The
// node's active flag hides it.
class OText : public OModel, public OTextBuffer {
public:
    // A node without mesh, text or glyph table, in screen space, the
    // materials unlit and white.
    OText();
    ~OText() override;

    // Nothing without a glyph table, a renderer or while inactive. OpenGL
    // errors are logged and drawing goes on.
    void Draw() override;

    OMaterial cursorMaterial;
    // Owners change its colours to colour the text.
    OMaterial textMaterial;
    // Source alpha over one minus source alpha.
    OBlend blend;
    // Made for less-than with depth writing, then disabled: texts draw over
    // the scene.
    ODepthTest depthTest;
    // 1: through g_ScreenCamera; 0: in the current frame.
    unsigned char screenSpace = 1;

private:
    void LogGLErrors(const OGLFunctions& gl) const;
};
