/*
 * Manages a material's colours and texture handles, stores them as chunks and applies them to the
 * renderer. AddTexture fills the slots in order and textureCount bounds the loops that write and
 * apply them, so Read rebuilds the list through ClearTextures and AddTexture. Apply hands each
 * texture its unit before it passes the material itself to the renderer.
 */
#include "render/OMaterial.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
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
    clip = other.clip;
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
    // Index 7 and any bad index lead to the same last slot, which AddTexture never fills.
    if (index < 0 || index >= TEXTURE_SLOTS) {
        return textures[TEXTURE_SLOTS - 1];
    }
    return textures[index];
}

int OMaterial::AddTexture(OPtr<OTexture> texture)
{
    // textureCount is both the number of slots taken and the next free index. The seventh texture
    // gets index 6; an eighth is refused.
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

// Sets the emission's alpha along with the other three, so the previous alpha values are lost.
void OMaterial::SetAlpha(float alpha)
{
    ambient.w = alpha;
    diffuse.w = alpha;
    specular.w = alpha;
    emission.w = alpha;
}

namespace {
constexpr uint32_t TYPE_INTEGER = OChunkReader::CODE_INTEGER;
constexpr uint32_t TYPE_FLOAT = OChunkReader::CODE_FLOAT;
constexpr uint32_t TYPE_COLOR = OChunkReader::CODE_COLOR;
constexpr uint32_t TYPE_TEXTURES = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | 33;

// These numbers identify the fields in stored chunks. Renumbering one would keep Read from finding
// it in data already written.
constexpr uint32_t FIELD_ENABLED = 0;
constexpr uint32_t FIELD_FLAGS = 1;
constexpr uint32_t FIELD_AMBIENT = 2;
constexpr uint32_t FIELD_DIFFUSE = 3;
constexpr uint32_t FIELD_SPECULAR = 4;
constexpr uint32_t FIELD_EMISSION = 5;
constexpr uint32_t FIELD_SHININESS = 6;
constexpr uint32_t FIELD_TEXTURES = 7;

// A single-element field, read only when it holds exactly one element; the
// value stays as it was otherwise.
template <typename T>
void ReadSingle(OChunkReader& reader, uint32_t type, uint32_t field, T& value)
{
    if (reader.FindField(type, field) != 1) {
        return;
    }
    // Reading into a copy keeps a failed read from leaving a partly changed value behind.
    T read = value;
    if (reader.ReadField(&read, 1)) {
        value = read;
    }
}
}

void OMaterial::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    writer.WriteField(TYPE_INTEGER, FIELD_ENABLED, &enabled, 1);
    writer.WriteField(TYPE_INTEGER, FIELD_FLAGS, &flags, 1);
    writer.WriteField(TYPE_COLOR, FIELD_AMBIENT, &ambient, 1);
    writer.WriteField(TYPE_COLOR, FIELD_DIFFUSE, &diffuse, 1);
    writer.WriteField(TYPE_COLOR, FIELD_SPECULAR, &specular, 1);
    writer.WriteField(TYPE_COLOR, FIELD_EMISSION, &emission, 1);
    writer.WriteField(TYPE_FLOAT, FIELD_SHININESS, &shininess, 1);
    // The count goes out ahead of the textures, so it is taken first and leaves out empty slots.
    // With slots 0 and 2 filled and 1 empty it is 2, and Read puts the two back in slots 0 and 1.
    uint32_t present = 0;
    for (int i = 0; i < textureCount; ++i) {
        present += textures[i].Get() != nullptr ? 1 : 0;
    }
    if (present != 0) {
        // No data is passed here: the textures follow as nested chunks, exactly as many as
        // announced, and before EndChunk.
        writer.WriteFieldBytes(TYPE_TEXTURES, FIELD_TEXTURES, nullptr, 8, present);
        for (int i = 0; i < textureCount; ++i) {
            if (OTexture* texture = textures[i].Get()) {
                texture->Write(writer, nullptr);
            }
        }
    }
    writer.EndChunk();
}

bool OMaterial::Read(OChunkReader& reader, int index)
{
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        return false;
    }
    ReadSingle(reader, TYPE_INTEGER, FIELD_ENABLED, enabled);
    ReadSingle(reader, TYPE_INTEGER, FIELD_FLAGS, flags);
    ReadSingle(reader, TYPE_COLOR, FIELD_AMBIENT, ambient);
    ReadSingle(reader, TYPE_COLOR, FIELD_DIFFUSE, diffuse);
    ReadSingle(reader, TYPE_COLOR, FIELD_SPECULAR, specular);
    ReadSingle(reader, TYPE_COLOR, FIELD_EMISSION, emission);
    ReadSingle(reader, TYPE_FLOAT, FIELD_SHININESS, shininess);
    // Cleared before the field is looked up, so a chunk without textures leaves the material with
    // none.
    ClearTextures();
    const uint32_t count = reader.FindField(TYPE_TEXTURES, FIELD_TEXTURES);
    for (uint32_t i = 0; i < count; ++i) {
        OPtr<OTexture> texture(new OTexture(3, 1));
        // A child that cannot be entered ends the list: the ones after it
        // cannot be reached either.
        if (!texture->Read(reader, 0)) {
            break;
        }
        AddTexture(texture); // past seven the handle lets the texture go
    }
    return reader.EndChunk();
}

void OMaterial::Apply()
{
    if (g_Renderer == nullptr) {
        return;
    }
    int unit = 0;
    bool unlit = false;
    // An enabled first further texture takes unit 0 and moves the others up: two ordinary textures
    // then sit on units 1 and 2.
    OTexture* first = furtherTextures[0].Get();
    if (first != nullptr && first->enabled) {
        first->unit = 0;
        unit = 1;
        first->Apply();
        unlit = true;
    }
    for (int i = 0; i < textureCount; ++i) {
        OTexture* texture = textures[i].Get();
        // An empty slot uses up no unit, which keeps the units consecutive.
        if (texture == nullptr) {
            continue;
        }
        // The unit is written into the shared texture object, so it has to be set anew right
        // before each Apply: another material may have given the same texture a different one.
        texture->unit = static_cast<unsigned short>(unit++);
        texture->Apply();
        if (texture->flagsHigh & OTexture::ENV_REPLACE) {
            unlit = true;
        }
    }
    if (g_Renderer == nullptr) {
        return;
    }
    // SetMaterial is given this object, so the lit flag is cleared in the material itself for the
    // length of the call and then put back. Without that the material would stay unlit after its
    // replacing texture is gone.
    if (unlit) {
        const int stored = flags;
        flags &= ~FLAG_LIT;
        g_Renderer->SetMaterial(this);
        flags = stored;
    } else {
        g_Renderer->SetMaterial(this);
    }
}
