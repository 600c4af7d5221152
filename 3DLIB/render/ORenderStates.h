#pragma once

#include "render/OAlphaTest.h"
#include "render/OBlend.h"
#include "render/OCamera.h"
#include "render/OColorTest.h"
#include "render/ODepthTest.h"
#include "render/OFog.h"
#include "render/OLight.h"
#include "render/OMaterial.h"
#include "render/OScissorTest.h"
#include "render/OStateStack.h"
#include "render/OStencilTest.h"
#include "render/OTexture.h"

class FrameBufferContext;

// The render states one target has in force, kind by kind, with their push
// levels. The renderer's setters store into it; a push copies nothing.
class ORenderStates {
public:
    static constexpr int TEXTURE_STACKS = 8;
    // Stack 0 is the global ambient light, stack k light k - 1 (lights 0 to 6).
    static constexpr int LIGHT_STACKS = 8;

    ORenderStates();
    ~ORenderStates() = default;
    ORenderStates(const ORenderStates&) = delete;
    ORenderStates& operator=(const ORenderStates&) = delete;

    // Empties every stack and applies the defaults through g_Renderer, whose
    // setters store them at level 0: the record must be the current target's.
    void SetDefaults();
    void PushAll();
    void PopAll();
    // Re-applies what pops have made current; the restoring flag is up meanwhile.
    void ApplyAll();
    void ReleaseTextures();
    unsigned GetDepth() const { return pushDepth; }

    // The light stack of a light index (-1 to 6), null for any other.
    OStateStack<OLight>* GetLightStack(int lightIndex);

    // Not owned.
    FrameBufferContext* targetContext = nullptr;
    unsigned char restoring = 0;
    int textureUnit = 0;
    OStateStack<OTexture> textures[TEXTURE_STACKS];
    OStateStack<OLight> lights[LIGHT_STACKS];
    OStateStack<OMaterial> material;
    OStateStack<OCamera> camera;
    OStateStack<OBlend> blend;
    OStateStack<OFog> fog;
    OStateStack<OColorTest> colorMask;
    OStateStack<OAlphaTest> alphaTest;
    OStateStack<ODepthTest> depthTest;
    OStateStack<OStencilTest> stencilTest;
    OStateStack<OScissorTest> scissorTest;
    unsigned pushDepth = 0;

private:
    template <typename F>
    void ForEachStack(F f);
};
