/*
 * Keeps a stack of values for each kind of render state and moves all the stacks together.
 * SetDefaults empties them and sends the default states out; PushAll and PopAll shift every stack
 * by one level, and ApplyAll then sends the current values again. ForEachStack is the shared walk
 * behind resetting, pushing, popping and releasing textures.
 */
#include "render/ORenderStates.h"

namespace {
OTexture DefaultTexture()
{
    return OTexture(3, 1);
}

OLight DefaultLight()
{
    return OLight(0);
}

OCamera DefaultCamera()
{
    return OCamera();
}

ODepthTest DefaultDepthTest()
{
    return ODepthTest(1, 0);
}

OMaterial DefaultMaterial()
{
    return OMaterial();
}
}

// The brace lists need one entry per stack: if a count is raised without adding entries, the
// remaining stacks are not built from the default value. The fog, alpha, depth and scissor numbers
// are repeated in SetDefaults, so change both places together.
ORenderStates::ORenderStates()
    : textures{OStateStack<OTexture>(DefaultTexture()), OStateStack<OTexture>(DefaultTexture()),
          OStateStack<OTexture>(DefaultTexture()), OStateStack<OTexture>(DefaultTexture()),
          OStateStack<OTexture>(DefaultTexture()), OStateStack<OTexture>(DefaultTexture()),
          OStateStack<OTexture>(DefaultTexture()), OStateStack<OTexture>(DefaultTexture())},
      lights{OStateStack<OLight>(DefaultLight()), OStateStack<OLight>(DefaultLight()),
          OStateStack<OLight>(DefaultLight()), OStateStack<OLight>(DefaultLight()),
          OStateStack<OLight>(DefaultLight()), OStateStack<OLight>(DefaultLight()),
          OStateStack<OLight>(DefaultLight()), OStateStack<OLight>(DefaultLight())},
      material(DefaultMaterial()),
      camera(DefaultCamera()),
      blend(OBlend()),
      fog(OFog(0.1f)),
      colorMask(OColorTest(0xFFFFFFFF)),
      alphaTest(OAlphaTest(4, 0.02f)),
      depthTest(DefaultDepthTest()),
      stencilTest(OStencilTest()),
      scissorTest(OScissorTest(0, 0, 0, 0))
{
}

// The callable takes auto& because the stacks differ in type. A new stack must be added here, or
// it would miss pushes and pops, and separately to ApplyAll, which has its own list.
template <typename F>
void ORenderStates::ForEachStack(F f)
{
    for (auto& stack : textures) {
        f(stack);
    }
    for (auto& stack : lights) {
        f(stack);
    }
    f(camera);
    f(blend);
    f(fog);
    f(material);
    f(colorMask);
    f(alphaTest);
    f(depthTest);
    f(stencilTest);
    f(scissorTest);
}

OStateStack<OLight>* ORenderStates::GetLightStack(int lightIndex)
{
    // Index -1 maps to stack 0 and 6 to stack 7; 7 would run past the array and gives null.
    if (lightIndex < OLight::GLOBAL_AMBIENT || lightIndex >= LIGHT_STACKS - 1) {
        return nullptr;
    }
    return &lights[lightIndex + 1];
}

void ORenderStates::SetDefaults()
{
    textureUnit = 0;
    pushDepth = 0;
    restoring = 0;
    // Emptying comes first, so that the states applied below are stored at the bottom level.
    ForEachStack([](auto& stack) { stack.Reset(); });

    OBlend blendState;
    blendState.Disable();
    OFog fogState(0.1f);
    fogState.Disable();
    OMaterial materialState;
    materialState.Enable();
    OColorTest colorState(0xFFFFFFFF);
    colorState.Disable();
    OAlphaTest alphaState(4, 0.02f);
    alphaState.Disable();
    ODepthTest depthState(1, 0);
    depthState.Enable();
    OStencilTest stencilState;
    stencilState.Disable();
    OScissorTest scissorState(0, 0, 0, 0);
    scissorState.Disable();
    OCamera cameraState;
    cameraState.Enable();
    OTexture textureState(3, 1);
    textureState.enabled = 0;
    // One disabled texture object serves all units; only its unit number changes, from 0 to 7,
    // before each Apply.
    for (int unit = 0; unit < TEXTURE_STACKS; ++unit) {
        textureState.unit = static_cast<unsigned short>(unit);
        textureState.Apply();
    }
    // The same object first enables the global ambient light, index -1, and is then renumbered 0
    // to 6 to disable the ordinary lights.
    OLight lightState(OLight::GLOBAL_AMBIENT);
    lightState.Enable();
    for (int index = 0; index < LIGHT_STACKS - 1; ++index) {
        lightState.index = index;
        lightState.Disable();
    }
}

void ORenderStates::PushAll()
{
    ++pushDepth;
    ForEachStack([](auto& stack) { stack.Push(); });
}

void ORenderStates::PopAll()
{
    // The counter is unsigned, so decrementing it at 0 would wrap to a huge depth. The stacks are
    // popped in either case.
    if (pushDepth > 0) {
        --pushDepth;
    }
    ForEachStack([](auto& stack) { stack.Pop(); });
}

void ORenderStates::ApplyAll()
{
    restoring = 1;
    blend.Apply();
    fog.Apply();
    material.Apply();
    colorMask.Apply();
    alphaTest.Apply();
    depthTest.Apply();
    stencilTest.Apply();
    scissorTest.Apply();
    // The camera goes before textures and lights: OpenGL transforms eye-linear planes and light
    // positions by the modelview matrix in force when they are specified.
    camera.Apply();
    for (auto& stack : textures) {
        stack.Apply();
    }
    for (auto& stack : lights) {
        stack.Apply();
    }
    restoring = 0;
}

void ORenderStates::ReleaseTextures()
{
    ForEachStack([](auto& stack) { stack.ReleaseTextures(); });
}
