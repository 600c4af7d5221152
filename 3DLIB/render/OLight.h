#pragma once

#include "core/OVector4.h"
#include "render/O3DState.h"
#include "core/O3D.h"

// One OpenGL light, or the global ambient light (index -1), placed by its
// frame: directional lights shine along the frame's z axis, positional ones sit
// at its position, as spot lights when the cutoff is below 91.
class OLight : public virtual O3DState, public virtual O3D {
public:
    static constexpr int GLOBAL_AMBIENT = -1;
    static constexpr int MAX_INDEX = 8;

    // Indices from 0 are taken modulo 8; any negative one is the global ambient.
    explicit OLight(int index);
    OLight(const OLight& other);
    OLight& operator=(const OLight& other);

    void SetAmbient(float r, float g, float b, float a) { ambient.Set(r, g, b, a); }
    void SetDiffuse(float r, float g, float b, float a) { diffuse.Set(r, g, b, a); }
    void SetSpecular(float r, float g, float b, float a) { specular.Set(r, g, b, a); }

    void Apply() override;

    int index;
    unsigned char positional = 0;
    OVector4 ambient;
    OVector4 diffuse = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
    OVector4 specular = OVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // Degrees; 91 and above is no spot.
    int spotCutoff = 180;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    int spotExponent = 0;
};
