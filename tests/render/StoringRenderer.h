/*
 * Gives the recording renderer real state stacks, so that a test can read back what a drawing
 * class has set. Each setter records its name, then the hook hands name and state to Store, which
 * picks the stack by that name. The stacks are those of the target current at that moment, so a
 * current target must exist at every recorded call.
 */
#pragma once

#include "RecordingRenderer.h"
#include "render/ORenderStates.h"

// A recording renderer whose setters store each state into the current
// target's stacks, as the OpenGL renderer's setters do. Target 0 exists.
class StoringRenderer : public RecordingRenderer {
public:
    StoringRenderer()
    {
        AddTarget(0, new ORenderStates);
        onSet = [this](const std::string& name, void* s) { Store(name, s); };
    }

    ORenderStates& States() { return *GetCurrentStates(); }

private:
    void Store(const std::string& name, void* s)
    {
        ORenderStates& r = States();
        // Null leaves the stacks as they are; calls recorded without a state, such as ApplyStates,
        // arrive here as null too.
        if (s == nullptr) {
            return;
        }
        if (name == "SetBlend") {
            r.blend.Set(*static_cast<OBlend*>(s));
        } else if (name == "SetFog") {
            r.fog.Set(*static_cast<OFog*>(s));
        } else if (name == "SetMaterial") {
            r.material.Set(*static_cast<OMaterial*>(s));
        } else if (name == "SetColorTest") {
            r.colorMask.Set(*static_cast<OColorTest*>(s));
        } else if (name == "SetAlphaTest") {
            r.alphaTest.Set(*static_cast<OAlphaTest*>(s));
        } else if (name == "SetDepthTest") {
            r.depthTest.Set(*static_cast<ODepthTest*>(s));
        } else if (name == "SetStencilTest") {
            r.stencilTest.Set(*static_cast<OStencilTest*>(s));
        } else if (name == "SetScissorTest") {
            r.scissorTest.Set(*static_cast<OScissorTest*>(s));
        } else if (name == "SetCamera") {
            r.camera.Set(*static_cast<OCamera*>(s));
        } else if (name == "SetTexture") {
            OTexture* t = static_cast<OTexture*>(s);
            // A unit past the last stack is recorded but not stored.
            if (t->unit < ORenderStates::TEXTURE_STACKS) {
                r.textures[t->unit].Set(*t);
            }
        } else if (name == "SetLight") {
            OLight* l = static_cast<OLight*>(s);
            if (OStateStack<OLight>* stack = r.GetLightStack(l->index)) {
                stack->Set(*l);
            }
        }
    }
};
