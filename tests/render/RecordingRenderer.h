#pragma once

#include "render/ORenderStates.h"
#include "render/ORenderer.h"

#include <functional>
#include <string>
#include <vector>

// A renderer that makes no OpenGL call: it records every operation by name and
// hands each set state to a hook, so that tests can see what states apply and
// in which order. Targets exist only when a test adds them.
class RecordingRenderer : public ORenderer {
public:
    RecordingRenderer() { g_Renderer = this; }

    std::vector<std::string> calls;
    // Receives the state object each setter is handed (null allowed).
    std::function<void(const std::string&, void*)> onSet;
    float matrix[5][16] = {};

    void Record(const std::string& name, void* state = nullptr)
    {
        calls.push_back(name);
        if (onSet) {
            onSet(name, state);
        }
    }

    // Makes a target exist: the table takes the record.
    void AddTarget(unsigned id, ORenderStates* states) { delete ExchangeTargetStates(id, states); }
    void RemoveTarget(unsigned id) { delete ExchangeTargetStates(id, nullptr); }
    unsigned FreeTarget() const { return FindFreeTarget(); }

    void PushState(bool push) override { Record(push ? "PushState(true)" : "PushState(false)"); }
    void ApplyStates() override { Record("ApplyStates"); }
    void SetCamera(OCamera* s) override { Record("SetCamera", s); }
    void SetFog(OFog* s) override { Record("SetFog", s); }
    void SetLight(OLight* s) override { Record("SetLight", s); }
    void SetMaterial(OMaterial* s) override { Record("SetMaterial", s); }
    void SetBlend(OBlend* s) override { Record("SetBlend", s); }
    void SetTextureUnit(int unit) override { Record("SetTextureUnit(" + std::to_string(unit) + ")"); }
    void SetTexture(OTexture* s) override { Record("SetTexture", s); }
    void DeleteTexture(OTexObject* s) override { Record("DeleteTexture", s); }
    void SetColorTest(OColorTest* s) override { Record("SetColorTest", s); }
    void SetAlphaTest(OAlphaTest* s) override { Record("SetAlphaTest", s); }
    void SetDepthTest(ODepthTest* s) override { Record("SetDepthTest", s); }
    void SetStencilTest(OStencilTest* s) override { Record("SetStencilTest", s); }
    void SetScissorTest(OScissorTest* s) override { Record("SetScissorTest", s); }
    void LoadMatrix(const float*, int which) override { Record("LoadMatrix(" + std::to_string(which) + ")"); }
    void MultMatrix(const float*, int which) override { Record("MultMatrix(" + std::to_string(which) + ")"); }
    OCamera* GetCamera() override { return nullptr; }
    OLight* GetLight(int) override { return nullptr; }
    OTexture* GetTexture(int) override { return nullptr; }
    ODepthTest* GetDepthTest() override { return nullptr; }
    OScissorTest* GetScissorTest() override { return nullptr; }
    void GetMatrix(float m[16], int which) override
    {
        Record("GetMatrix(" + std::to_string(which) + ")");
        if (which >= 0 && which < 5) {
            for (int i = 0; i < 16; ++i) {
                m[i] = matrix[which][i];
            }
        }
    }
    void CopyFrameBufferToTexture(int, OTexture*, bool) override { Record("CopyFrameBufferToTexture"); }
    // The target rules of the OpenGL renderer, without contexts.
    bool SetRenderTarget(unsigned id, bool force) override
    {
        if (GetTargetStates(id) == nullptr) {
            return false;
        }
        if (!force && GetRenderTarget() == static_cast<int>(id) && g_Renderer == this) {
            return true;
        }
        g_Renderer = this;
        SetCurrentTarget(static_cast<int>(id));
        return true;
    }
    bool Open(OWindow*, const OVideoBuffer*) override { return false; }
    bool Close() override { return true; }
    int CreatePBuffer(const OVideoBuffer*, OTexture*, bool) override { return 0; }
    bool DeletePBuffer(unsigned id) override
    {
        Record("DeletePBuffer(" + std::to_string(id) + ")");
        return true;
    }
    bool BindPBufferTexture(unsigned, OTexture*) override { return false; }
    void Present(bool) override { Record("Present"); }
    int GetMaxLights() override { return 8; }
    int GetMaxTextureUnits() override { return 8; }
    int GetMaxTextureSize() override { return 2048; }
    int GetMaxElementsVertices() override { return 102400; }
    int GetMaxElementsIndices() override { return 102400; }
    int GetRendererType() override { return 0; }
    // Drawing classes reach GL through this table; null: they set states only.
    const OGLFunctions* GetGL() override { return gl; }
    const OGLFunctions* gl = nullptr;
};
