#pragma once

#include "core/ONodeRenderer.h"

class OAlphaTest;
class OBlend;
class OCamera;
class OColorTest;
class ODepthTest;
class OFog;
struct OGLFunctions;
class OLight;
class OMaterial;
class ORenderStates;
class OScissorTest;
class OStencilTest;
class OTexObject;
class OTexture;
class OVideoBuffer;
class OWindow;

// The engine's abstract drawing interface. Render states, cameras, textures and
// models reach the graphics system only through it; the virtual slots keep the
// one order every implementation fills. The renderer owns one render-state
// record per target: 0 is the window, 1 to 199 are off-screen targets.
class ORenderer : public ONodeRenderer {
public:
    static constexpr unsigned MAX_RENDER_TARGETS = 200;

    // Matrix codes of LoadMatrix, MultMatrix and GetMatrix.
    static constexpr int MATRIX_MODELVIEW = 0;
    static constexpr int MATRIX_CAMERA_FRAME = 1;
    static constexpr int MATRIX_MODELVIEW_INVERSE = 2;
    static constexpr int MATRIX_VIEW = 3;
    static constexpr int MATRIX_PROJECTION = 4;
    static constexpr int MATRIX_TEXTURE = 5;

    ORenderer();
    virtual ~ORenderer();

    ORenderer(const ORenderer&) = delete;
    ORenderer& operator=(const ORenderer&) = delete;

    // true saves the current matrix and states, false restores them.
    void PushState(bool push) override = 0;
    // Re-applies what a restore has made current.
    virtual void ApplyStates() = 0;
    virtual void SetCamera(OCamera* camera) = 0;
    virtual void SetFog(OFog* fog) = 0;
    virtual void SetLight(OLight* light) = 0;
    // Null stands for no material: lighting off.
    virtual void SetMaterial(OMaterial* material) = 0;
    virtual void SetBlend(OBlend* blend) = 0;
    virtual void SetTextureUnit(int unit) = 0;
    // Null switches texturing off on every unit.
    virtual void SetTexture(OTexture* texture) = 0;
    virtual void DeleteTexture(OTexObject* image) = 0;
    virtual void SetColorTest(OColorTest* test) = 0;
    virtual void SetAlphaTest(OAlphaTest* test) = 0;
    virtual void SetDepthTest(ODepthTest* test) = 0;
    virtual void SetStencilTest(OStencilTest* test) = 0;
    virtual void SetScissorTest(OScissorTest* test) = 0;
    virtual void LoadMatrix(const float m[16], int which) = 0;
    virtual void MultMatrix(const float m[16], int which) = 0;
    virtual OCamera* GetCamera() = 0;
    virtual OLight* GetLight(int slot) = 0;
    virtual OTexture* GetTexture(int unit) = 0;
    virtual ODepthTest* GetDepthTest() = 0;
    virtual OScissorTest* GetScissorTest() = 0;
    // An unknown code leaves m untouched.
    virtual void GetMatrix(float m[16], int which) = 0;
    virtual void CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels) = 0;
    virtual bool SetRenderTarget(unsigned id, bool force) = 0;
    virtual int GetRenderTarget();
    // Chooses the pixel format from the request, creates the context and the
    // window's record with the default states, and sets g_Renderer.
    virtual bool Open(OWindow* window, const OVideoBuffer* requestedFormat) = 0;
    virtual bool IsOpen();
    virtual bool Close() = 0;
    // The new target's id, 0 on failure.
    virtual int CreatePBuffer(const OVideoBuffer* requestedFormat, OTexture* texture, bool exactSize) = 0;
    virtual bool DeletePBuffer(unsigned id) = 0;
    virtual bool BindPBufferTexture(unsigned id, OTexture* texture) = 0;
    virtual bool SelectRenderTarget(unsigned id);
    virtual void Present(bool wait) = 0;
    virtual int GetMaxLights() = 0;
    virtual int GetMaxTextureUnits() = 0;
    virtual int GetMaxMaterialTextures();
    virtual int GetMaxTextureSize() = 0;
    virtual int GetMaxElementsVertices() = 0;
    virtual int GetMaxElementsIndices() = 0;
    virtual int GetRendererType() = 0;
    // The table every GL call of a drawing class goes through; null for a
    // renderer without OpenGL, whose drawing classes then set states only.
    virtual const OGLFunctions* GetGL() { return nullptr; }
    // With the texture and material set to none and the states applied.
    void DrawLines(const OVector3* points, const OVector3* colours, int pairCount, float width) override;

    // The record of a target, null for a free id or one out of range.
    ORenderStates* GetTargetStates(unsigned id) const;
    // The record of the current target (null while the target does not exist).
    ORenderStates* GetCurrentStates() const { return GetTargetStates(static_cast<unsigned>(currentTarget)); }

protected:
    // Puts a record into the table (the table owns it; null frees the id) and
    // returns what was there, which the caller now owns. Out-of-range ids are
    // refused with a log line and hand the record back.
    ORenderStates* ExchangeTargetStates(unsigned id, ORenderStates* states);
    // The first free off-screen id (1 to 199), 0 when all are taken.
    unsigned FindFreeTarget() const;
    void SetCurrentTarget(int id) { currentTarget = id; }

private:
    ORenderStates* targets[MAX_RENDER_TARGETS] = {};
    int currentTarget = 0;
};

// The renderer of the current target; null while none is open.
extern ORenderer* g_Renderer;

// The current renderer's OpenGL table; null without a renderer or for one that
// is not OpenGL. Nothing of OpenGL may be called then.
inline const OGLFunctions* CurrentGLFunctions()
{
    return g_Renderer != nullptr ? g_Renderer->GetGL() : nullptr;
}
