#pragma once

#include "render/OGLFunctions.h"
#include "render/ORenderer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class FrameBufferContext;
class PBufferContext;
class PWindow;

// The drawing interface on OpenGL. Every call goes through the function table
// it was made with; each setter compares with the state its current target's
// record holds in force and, while caching is on, leaves out what that state
// makes redundant. On this platform the window owns its OpenGL context: the
// window's context record holds the platform window as its context.
class OGLRenderer : public ORenderer {
public:
    OGLRenderer();
    explicit OGLRenderer(const OGLFunctions& functions);
    ~OGLRenderer() override;

    void PushState(bool push) override;
    void ApplyStates() override;
    void SetCamera(OCamera* camera) override;
    void SetFog(OFog* fog) override;
    void SetLight(OLight* light) override;
    void SetMaterial(OMaterial* material) override;
    void SetBlend(OBlend* blend) override;
    void SetTextureUnit(int unit) override;
    void SetTexture(OTexture* texture) override;
    void DeleteTexture(OTexObject* image) override;
    void SetColorTest(OColorTest* test) override;
    void SetAlphaTest(OAlphaTest* test) override;
    void SetDepthTest(ODepthTest* test) override;
    void SetStencilTest(OStencilTest* test) override;
    void SetScissorTest(OScissorTest* test) override;
    void LoadMatrix(const float m[16], int which) override;
    void MultMatrix(const float m[16], int which) override;
    OCamera* GetCamera() override;
    OLight* GetLight(int slot) override;
    OTexture* GetTexture(int unit) override;
    ODepthTest* GetDepthTest() override;
    OScissorTest* GetScissorTest() override;
    void GetMatrix(float m[16], int which) override;
    void CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels) override;
    bool SetRenderTarget(unsigned id, bool force) override;
    // The window must have been created with the GL attributes of the request
    // (OPixelFormat::ToGLAttributes); false, with a log line, when there is no
    // context or its format cannot be read. The window's platform window must
    // outlive the opening: close or destroy the renderer first.
    bool Open(OWindow* window, const OVideoBuffer* requestedFormat) override;
    bool IsOpen() override;
    bool Close() override;
    int CreatePBuffer(const OVideoBuffer* requestedFormat, OTexture* texture, bool exactSize) override;
    bool DeletePBuffer(unsigned id) override;
    bool BindPBufferTexture(unsigned id, OTexture* texture) override;
    void Present(bool wait) override;
    int GetMaxLights() override { return maxLights; }
    int GetMaxTextureUnits() override { return maxTextureUnits; }
    int GetMaxMaterialTextures() override { return maxMaterialTextures; }
    int GetMaxTextureSize() override { return maxTextureSize; }
    int GetMaxElementsVertices() override { return maxElementsVertices; }
    int GetMaxElementsIndices() override { return maxElementsIndices; }
    int GetRendererType() override { return 1; }
    const OGLFunctions* GetGL() override { return &gl; }

    virtual void ActivateTextureUnit(int unit);

    int GetMaxAnisotropy() const { return maxAnisotropy; }
    bool IsCaching() const { return caching != 0; }

    // The log lines of an extension string: names joined by their blanks,
    // broken before a name that would take a line to 80 characters or more.
    static std::vector<std::string> WrapExtensionNames(const char* extensions);

    // The code tables.
    static GLenum GetGLCompareFunc(int code);
    static GLenum GetGLStencilOp(int code);
    static GLenum GetGLBlendFactor(int operand, int code);
    static GLenum GetGLFogMode(int mode);
    static GLenum GetGLTextureTarget(int targetCode);
    static GLenum GetGLPixelFormat(int formatCode);
    static GLenum GetGLInternalFormat(int formatCode);

private:
    static constexpr const char* SHORT_SEPARATOR = "----------------------------------";
    static bool HasExtension(int row);

    ORenderStates* States() const { return GetCurrentStates(); }
    FrameBufferContext* CurrentContext() const;
    void DisableTexturing(const OTexObject* image);
    void UploadImage(GLenum target, OTexture& texture, OTexObject& image);
    void ApplyTextureEnvironment(const OTexture& texture);
    void ApplyTextureGeneration(const OTexture& texture);
    void LogOpenGLInfo();
    void ReadLimits();
    bool FailOpen(FrameBufferContext& context);
    PWindow* WindowSurface() const;
    bool HasFramebufferObjects() const;
    bool CreateTargetBuffers(PBufferContext& target);
    void DeleteTargetBuffers(PBufferContext& target);

    OGLFunctions gl;
    unsigned char caching = 1;
    int maxLights = 8;
    int maxTextureUnits = 1;
    int maxMaterialTextures = 8;
    int maxTextureSize = 256;
    int maxElementsVertices = 102400;
    int maxElementsIndices = 102400;
    int maxAnisotropy = 0;
    std::unique_ptr<FrameBufferContext> windowContext;
    std::unique_ptr<PBufferContext> targetContexts[MAX_RENDER_TARGETS];
};

// Every OpenGL texture name the renderer has made and not yet deleted; all
// targets share their textures.
extern std::set<unsigned int> g_TextureNames;
