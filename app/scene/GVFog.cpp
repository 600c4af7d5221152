/*
 * Hides a level change behind a square whose opacity follows a mode. SetMode starts a fade, and
 * Update moves alpha and calls SetMode itself when the fade reaches its end. Nothing here leaves
 * MODE_FADED_OUT, so the caller has to start the fade in.
 */
#include "app/scene/GVFog.h"

#include "render/OBlend.h"
#include "scene/BuildGridMesh.h"

#include <algorithm>

namespace {
constexpr double FADE_PER_MS = 0.0025;
constexpr float LONGEST_FRAME_MS = 50.0f;
}

GVFog::GVFog() : OModel(nullptr) {}

GVFog::~GVFog()
{
    snapshot.Reset(nullptr);
}

void GVFog::Create()
{
    ResetDefaults();
    BuildGridMesh(*this, 1.0f, 1.0f, 2, 2, 1.0f, 1.0f);
    OBlend* blend = new OBlend();
    blend->enabled = 1;
    AddState(OPtr<O3DState>(blend));
    if (OMaterial* material = GetMaterial(0)) {
        material->flags &= ~OMaterial::FLAG_LIT;
        material->ambient = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
        material->diffuse = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
        material->specular = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Comes after the colours are set, because it writes its alpha into them.
    SetMode(MODE_DONE);
    SetPosition(OVector3(0.0f, 0.0f, 0.0f));
}

void GVFog::SetMode(int m)
{
    mode = m;
    switch (m) {
    case MODE_FADE_OUT:
        alpha = 1.0;
        active = 1;
        break;
    case MODE_FADED_OUT:
    case MODE_FADE_IN:
        alpha = 0.0;
        break;
    case MODE_DONE:
        alpha = 1.0;
        active = 0;
        break;
    default:
        break;
    }
    ApplyAlpha();
}

void GVFog::Update(float dt)
{
    OModel::Update(dt);
    // A frame time that is not a number would stop the fade, and the game, for good.
    const double t = dt >= 0.0f ? std::min(dt, LONGEST_FRAME_MS) : 0.0;
    if (mode == MODE_FADE_OUT) {
        // A 16 ms frame takes off 0.04. The 50 ms limit makes that at most 0.125, so a fade lasts
        // at least eight frames.
        alpha -= FADE_PER_MS * t;
        if (alpha <= 0.0) {
            // Sets alpha to exactly 0, so an overshoot never reaches the material.
            SetMode(MODE_FADED_OUT);
        } else {
            ApplyAlpha();
        }
    } else if (mode == MODE_FADE_IN) {
        alpha += FADE_PER_MS * t;
        if (alpha >= 1.0) {
            SetMode(MODE_DONE);
        } else {
            ApplyAlpha();
        }
    }
}

void GVFog::ApplyAlpha()
{
    if (OMaterial* material = GetMaterial(0)) {
        material->SetAlpha(static_cast<float>(alpha));
    }
}
