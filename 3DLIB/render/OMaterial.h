#pragma once

#include "core/OPtr.h"
#include "core/OVector4.h"
#include "render/O3DState.h"
#include "render/OClip.h"

#include <cstdint>

class OChunkReader;
class OChunkWriter;
class OTexture;

// Material colours, shininess, face and lighting flags, and up to seven
// textures, shared with whoever else holds them.
class OMaterial : public O3DState {
public:
    static constexpr int FLAG_LIT = 0x1;
    static constexpr int FLAG_SEPARATE_SPECULAR = 0x2;
    static constexpr int FLAG_FRONT = 0x4;
    static constexpr int FLAG_BACK = 0x8;
    static constexpr int FLAG_WIREFRAME = 0x10;
    static constexpr int FLAG_TRACK_AMBIENT = 0x20;
    static constexpr int FLAG_TRACK_DIFFUSE = 0x40;
    static constexpr int FLAG_TRACK_AMBIENT_DIFFUSE = 0x80;
    static constexpr int FLAG_TRACK_SPECULAR = 0x100;
    static constexpr int FLAG_TRACK_EMISSION = 0x200;
    static constexpr int FLAG_TRACK_MASK = 0x3E0;

    static constexpr uint32_t CHUNK_ID = 32;

    static constexpr int TEXTURE_SLOTS = 8;
    // The eighth slot stays empty: it is what a bad index yields.
    static constexpr int MAX_TEXTURES = TEXTURE_SLOTS - 1;
    static constexpr int FURTHER_TEXTURES = 3;

    OMaterial();
    ~OMaterial() override;
    OMaterial(const OMaterial& other);
    OMaterial& operator=(const OMaterial& other);

    OVector4& GetAmbient() { return ambient; }
    OVector4& GetDiffuse() { return diffuse; }
    OVector4& GetSpecular() { return specular; }
    OVector4& GetEmission() { return emission; }
    float& GetShininess() { return shininess; }
    int GetTextureCount() const { return textureCount; }

    // Slots 0 to 7; any other index yields the eighth, which is always empty.
    OPtr<OTexture>& GetTextureSlot(int index);
    // The new slot's index, or -1 for an empty handle or a full material.
    int AddTexture(OPtr<OTexture> texture);
    void ClearTextures();
    // The alpha of all four colours: how the visuals fade their models.
    void SetAlpha(float alpha);

    // Copies the flag, the flags, the colours and the shininess, never the
    // textures: what the render-state stacks keep of a material.
    void CopyStateFrom(const OMaterial& other);

    // Applies the textures on consecutive units, then the material, unlit when
    // a texture replaces the lit colour.
    void Apply() override;

    // Chunk 32 with the textures as nested chunks 33. Read keeps what a field
    // it does not find held, always replaces the textures, and stops at the
    // first texture chunk it cannot enter.
    virtual void Write(OChunkWriter& writer, const char* name);
    [[nodiscard]] virtual bool Read(OChunkReader& reader, int index);

    int flags = FLAG_LIT | FLAG_FRONT;
    // Owned and copied with the material; nothing of the material reads it.
    OClip clip;
    OVector4 ambient = OVector4(0.2f, 0.2f, 0.2f, 1.0f);
    OVector4 diffuse = OVector4(0.8f, 0.8f, 0.8f, 1.0f);
    OVector4 specular = OVector4(0.0f, 0.0f, 0.0f, 1.0f);
    OVector4 emission = OVector4(0.0f, 0.0f, 0.0f, 1.0f);
    float shininess = 128.0f;
    OPtr<OTexture> textures[TEXTURE_SLOTS];
    // Only the first is used, by Apply.
    OPtr<OTexture> furtherTextures[FURTHER_TEXTURES];
    int textureCount = 0;
};
