#include "render/OMaterial.h"

#include "render/ORenderer.h"
#include "render/OTexture.h"

OMaterial::OMaterial() : O3DState(1) {}

OMaterial::~OMaterial() = default;

OMaterial::OMaterial(const OMaterial& other) : O3DState(other)
{
    *this = other;
}

OMaterial& OMaterial::operator=(const OMaterial& other)
{
    if (this == &other) {
        return *this;
    }
    CopyStateFrom(other);
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        textures[i] = other.textures[i];
    }
    for (int i = 0; i < FURTHER_TEXTURES; ++i) {
        furtherTextures[i] = other.furtherTextures[i];
    }
    textureCount = other.textureCount;
    return *this;
}

void OMaterial::CopyStateFrom(const OMaterial& other)
{
    enabled = other.enabled;
    flags = other.flags;
    ambient = other.ambient;
    diffuse = other.diffuse;
    specular = other.specular;
    emission = other.emission;
    shininess = other.shininess;
}

OPtr<OTexture>& OMaterial::GetTextureSlot(int index)
{
    if (index < 0 || index >= TEXTURE_SLOTS) {
        return textures[TEXTURE_SLOTS - 1];
    }
    return textures[index];
}

int OMaterial::AddTexture(OPtr<OTexture> texture)
{
    if (texture.Get() == nullptr || textureCount >= MAX_TEXTURES) {
        return -1;
    }
    textures[textureCount] = texture;
    return textureCount++;
}

void OMaterial::ClearTextures()
{
    for (OPtr<OTexture>& slot : textures) {
        slot.Reset(nullptr);
    }
    for (OPtr<OTexture>& slot : furtherTextures) {
        slot.Reset(nullptr);
    }
    textureCount = 0;
}

void OMaterial::SetAlpha(float alpha)
{
    ambient.w = alpha;
    diffuse.w = alpha;
    specular.w = alpha;
    emission.w = alpha;
}

void OMaterial::Apply()
{
    if (g_Renderer == nullptr) {
        return;
    }
    int unit = 0;
    bool unlit = false;
    OTexture* first = furtherTextures[0].Get();
    if (first != nullptr && first->enabled) {
        first->unit = 0;
        unit = 1;
        first->Apply();
        unlit = true;
    }
    for (int i = 0; i < textureCount; ++i) {
        OTexture* texture = textures[i].Get();
        if (texture == nullptr) {
            continue;
        }
        texture->unit = static_cast<unsigned short>(unit++);
        texture->Apply();
        if (texture->flagsHigh & OTexture::ENV_REPLACE) {
            unlit = true;
        }
    }
    if (g_Renderer == nullptr) {
        return;
    }
    if (unlit) {
        const int stored = flags;
        flags &= ~FLAG_LIT;
        g_Renderer->SetMaterial(this);
        flags = stored;
    } else {
        g_Renderer->SetMaterial(this);
    }
}
