/*
 * Builds, copies and applies a light, whose index is folded into range on construction.
 */
#include "render/OLight.h"

#include "render/ORenderer.h"

namespace {
int NormalisedIndex(int index)
{
    // Index 9 becomes 1, and -5 becomes GLOBAL_AMBIENT.
    return index < 0 ? OLight::GLOBAL_AMBIENT : index % OLight::MAX_INDEX;
}
}

OLight::OLight(int index) : O3DState(0), O3D(), index(NormalisedIndex(index))
{
    // The member holds the folded index; the parameter of the same name still holds the caller's.
    // The 0.2 grey equals OpenGL's default global ambient.
    if (this->index == GLOBAL_AMBIENT) {
        ambient.Set(0.2f, 0.2f, 0.2f, 1.0f);
    } else {
        ambient.Set(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

OLight::OLight(const OLight& other) : O3DState(other), O3D(other), index(other.index)
{
    *this = other;
}

OLight& OLight::operator=(const OLight& other)
{
    O3DState::operator=(other);
    O3D::operator=(other);
    index = other.index;
    positional = other.positional;
    ambient = other.ambient;
    diffuse = other.diffuse;
    specular = other.specular;
    spotCutoff = other.spotCutoff;
    constantAttenuation = other.constantAttenuation;
    linearAttenuation = other.linearAttenuation;
    quadraticAttenuation = other.quadraticAttenuation;
    spotExponent = other.spotExponent;
    return *this;
}

void OLight::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetLight(this);
    }
}
