/*
 * Loads a model from a raw binary layout: a fixed header, the vertex, normal and texture
 * coordinate arrays, then for each part a record followed by its faces. LoadFromFile opens the
 * file unless the caller passes one, and ReadRaw goes through it from front to back. The header's
 * counts are checked against the bytes left before the model is changed; the face counts can only
 * be checked later, part by part. Face indices become pointers into the mesh arrays, which is why
 * the arrays come first.
 */
#include "scene/OModel.h"

#include "core/OLog.h"
#include "render/OTexture.h"
#include "render/OTextureLoader.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr size_t RAW_TEXTURE_NAME_SIZE = 64;

// Puts the number together from little-endian bytes, whatever the order of the host: 10 27 00 00
// in hex gives 10000. Widening each byte to unsigned first keeps the shift by 24 from overflowing
// an int.
uint32_t U32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

int32_t I32(const uint8_t* p)
{
    const uint32_t u = U32(p);
    int32_t value = 0;
    // Copies the bits unchanged, so four bytes of FF give -1; F32 does the same for a float.
    std::memcpy(&value, &u, sizeof value);
    return value;
}

float F32(const uint8_t* p)
{
    const uint32_t u = U32(p);
    float value = 0.0f;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

int U16(const uint8_t* p)
{
    // The result lies between 0 and 65535 and so is never negative.
    return p[0] | p[1] << 8;
}

// The bytes from the read position to the end; the largest value when the
// stream cannot tell (a pipe).
uint64_t RemainingBytes(FILE* file)
{
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return std::numeric_limits<uint64_t>::max();
    }
    const long end = std::ftell(file);
    // Puts the read position back, as the callers go on reading from where they were.
    if (std::fseek(file, at, SEEK_SET) != 0 || end < at) {
        return std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(end - at);
}

bool ReadBytes(FILE* file, void* destination, size_t size)
{
    // A size of 0 succeeds without touching the destination, which may be null for an empty array.
    return size == 0 || std::fread(destination, 1, size, file) == size;
}

// An array of the mesh's count, or the bytes of a count the mesh refused
// (1 or 2), which would otherwise be read as what follows.
template <class T>
bool ReadRawArray(FILE* file, T* array, int meshCount, int fileCount)
{
    if (meshCount > 0) {
        return ReadBytes(file, array, sizeof(T) * static_cast<size_t>(meshCount));
    }
    // With a fileCount of 2 and no array in the mesh, two elements are read and thrown away, 24
    // bytes for an OVector3. The fileCount must not be negative, which ReadRaw has checked.
    std::vector<T> skipped(static_cast<size_t>(fileCount));
    return ReadBytes(file, skipped.data(), sizeof(T) * skipped.size());
}

OVector4 Colour(const uint8_t* p)
{
    return OVector4(F32(p), F32(p + 4), F32(p + 8), F32(p + 12));
}
}

bool OModel::LoadFromFile(const char* path, FILE* file, PPathOrigin origin)
{
    const std::string given = path != nullptr ? path : "";
    // Only '/' ends the folder: a backslash is part of a name here.
    const size_t slash = given.rfind('/');
    // Keeps the slash, so a texture name can be appended directly: "a/b/c" gives "a/b/", and a
    // bare "c" gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
    FILE* own = nullptr;
    if (file == nullptr) {
        const std::optional<std::string> resolved = PResolvePath(given, origin);
        own = resolved ? std::fopen(resolved->c_str(), "rb") : nullptr;
        if (own == nullptr) {
            g_Log.Error("OModel ::LoadFromFile: can't open %s", given.c_str());
            return false;
        }
    }
    const bool read = ReadRaw(own != nullptr ? own : file, given, folder);
    // Only a file opened here is closed; one passed in stays open, at the position where reading
    // stopped.
    if (own != nullptr) {
        std::fclose(own);
    }
    return read;
}

bool OModel::ReadRaw(FILE* file, const std::string& path, const std::string& folder)
{
    const auto cantRead = [&path]() {
        g_Log.Error("OModel ::LoadFromFile: can't read from %s", path.c_str());
        return false;
    };
    uint8_t header[RAW_HEADER_SIZE];
    if (!ReadBytes(file, header, sizeof header)) {
        return cantRead();
    }
    const int vertexCount = I32(header + 12);
    const int normalCount = I32(header + 16);
    const int texCoordCount = I32(header + 20);
    const int partCount = I32(header + 24);
    // Negative counts are refused as the too large ones are, before anything changes.
    if (vertexCount > RAW_MAX_COUNT || normalCount > RAW_MAX_COUNT || texCoordCount > RAW_MAX_COUNT
        || vertexCount < 0 || normalCount < 0 || texCoordCount < 0) {
        g_Log.Error("OModel ::LoadFromFile: wrong numbers: %d, %d, %d", vertexCount, normalCount, texCoordCount);
        return false;
    }
    const uint64_t remaining = RemainingBytes(file);
    // The bytes the three arrays need, at 12 per vertex or normal and 8 per texture coordinate:
    // 100, 100 and 50 of them take 2800. Working in 64 bits keeps the sum from wrapping.
    const uint64_t arrays = 12 * (uint64_t{static_cast<uint32_t>(vertexCount)} + static_cast<uint32_t>(normalCount))
        + 8 * uint64_t{static_cast<uint32_t>(texCoordCount)};
    if (vertexCount > 0
        && (partCount < 0 || arrays + RAW_PART_SIZE * uint64_t{static_cast<uint32_t>(partCount)} > remaining)) {
        g_Log.Error("OModel ::LoadFromFile: can't read from %s", path.c_str());
        g_Log.Print("OModel::LoadFromFile: %d parts do not fit in the %llu bytes left", partCount,
            static_cast<unsigned long long>(remaining));
        return false;
    }
    // From here on the old mesh is replaced, so later failures return false with a changed model.
    CreateMesh(vertexCount, normalCount, texCoordCount, partCount);
    for (int i = 0; i < 16; ++i) {
        frame.m[i] = F32(header + 32 + 4 * i);
    }
    // Without vertices nothing after the header is read: the model gets its frame and the load
    // succeeds.
    if (vertexCount == 0) {
        return true;
    }
    OMesh& m = *mesh;
    if (!ReadRawArray(file, m.vertices.get(), m.vertexCount, vertexCount)
        || !ReadRawArray(file, m.normals.get(), m.normalCount, normalCount)
        || !ReadRawArray(file, m.texCoords.get(), m.texCoordCount, texCoordCount)) {
        return cantRead();
    }
    for (int p = 0; p < m.partCount; ++p) {
        uint8_t record[RAW_PART_SIZE];
        if (!ReadBytes(file, record, sizeof record)) {
            return cantRead();
        }
        const uint32_t faceCount = U32(record);
        // Tested before the buffer below is sized, so where the file's length is known, a count
        // cannot ask for more memory than the file has bytes. The second limit keeps 3 * faceCount
        // within an int.
        if (uint64_t{faceCount} * RAW_FACE_SIZE > RemainingBytes(file) || faceCount > INT32_MAX / 3) {
            g_Log.Print("OModel::LoadFromFile: %u faces of part %d do not fit in the file", faceCount, p);
            return cantRead();
        }
        // Without a material for this part its record is passed over, and the faces are still
        // read.
        if (OMaterial* material = GetMaterial(p)) {
            material->GetAmbient() = Colour(record + 68);
            material->GetDiffuse() = Colour(record + 84);
            material->GetSpecular() = Colour(record + 100);
            material->GetEmission() = Colour(record + 116);
            material->GetShininess() = F32(record + 132);
            // The name may fill its 64 bytes without a NUL.
            const char* nameBytes = reinterpret_cast<const char*>(record + 4);
            const std::string textureName(nameBytes, strnlen(nameBytes, RAW_TEXTURE_NAME_SIZE));
            // The name comes from the file: it must stay below the model's folder.
            if (!textureName.empty() && PResolvePath(textureName, PPathOrigin::DATA)) {
                OPtr<OTexture> texture(LoadTexture(folder + textureName, 2, true, PPathOrigin::USER));
                // A texture that cannot be loaded is no error; the material just goes without it.
                if (texture) {
                    (void)material->AddTexture(texture);
                }
            }
        }
        OModelPart& part = m.parts[p];
        std::vector<uint8_t> faces(static_cast<size_t>(faceCount) * RAW_FACE_SIZE);
        // Reads the part's faces in one block, which the loop below then takes apart.
        if (!part.SetFaceCount(static_cast<int>(faceCount)) || !ReadBytes(file, faces.data(), faces.size())) {
            return cantRead();
        }
        for (uint32_t f = 0; f < faceCount; ++f) {
            const uint8_t* record16 = faces.data() + f * RAW_FACE_SIZE;
            OModelFace& face = part.faces[f];
            for (int c = 0; c < 3; ++c) {
                // A face record holds three vertex indices at bytes 0, 2 and 4, three normal
                // indices at 6, 8 and 10, and three texture coordinate indices at 12, 14 and 16.
                const int vertex = U16(record16 + 2 * c);
                const int normal = U16(record16 + 6 + 2 * c);
                const int texCoord = U16(record16 + 12 + 2 * c);
                face.vertices[c] = m.VertexAt(vertex);
                // Without such an array the index says nothing.
                face.normals[c] = m.NormalAt(normal);
                face.texCoords[c] = m.TexCoordAt(texCoord);
                // A vertex is required at each corner, a normal or texture coordinate only if the
                // mesh has such an array.
                if (face.vertices[c] == nullptr || (m.normals != nullptr && face.normals[c] == nullptr)
                    || (m.texCoords != nullptr && face.texCoords[c] == nullptr)) {
                    // Empties the whole face, so it keeps no half-set corners; the faces after it
                    // are still empty, and DrawImmediate skips faces without vertices.
                    face = OModelFace();
                    g_Log.Error("OModel::LoadFromFile: face %u of part %d of %s has an index outside the mesh", f, p,
                        path.c_str());
                    return false;
                }
            }
        }
    }
    return true;
}
