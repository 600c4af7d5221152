/*
 * Saves a model as a chunk and loads it back, with its geometry, parts, materials, animation
 * tracks and two texts. In memory, faces hold pointers into the mesh arrays; writing turns these
 * into element indices and reading turns them back, so the arrays must be loaded before the parts.
 * Tracks come after the mesh for the same reason, as some of them target its arrays. A failure in
 * the base data, the mesh or the tracks makes Read release the mesh and return false, while
 * materials that cannot be read do not stop the load.
 */
#include "scene/OModel.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OLog.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {
constexpr uint32_t ARRAY = OChunkReader::FLAG_ARRAY;
constexpr uint32_t TYPE_INDICES = OChunkReader::CODE_INTEGER | ARRAY;
// The same type code as for indices, so only the field number tells a text from an index list.
constexpr uint32_t TYPE_TEXT = OChunkReader::CODE_INTEGER | ARRAY;

// A field of count elements into a new array; an absent field leaves it empty.
template <class T>
bool ReadArray(OChunkReader& reader, uint32_t type, uint32_t field, std::unique_ptr<T[]>& array, int& count)
{
    const uint32_t n = reader.FindField(type, field);
    // An absent field counts as success and leaves count as it was too.
    if (n == 0) {
        return true;
    }
    // The counts of the mesh are ints, so a larger number could not be stored in them.
    if (n > INT_MAX) {
        g_Log.Error("OModel::Read: field %u of %s holds %u elements", field, reader.GetFileName().c_str(), n);
        return false;
    }
    // The nothrow form turns a failed allocation into null, which the next test reports together
    // with a failed read.
    array.reset(new (std::nothrow) T[n]);
    if (array == nullptr || !reader.ReadField(array.get(), n)) {
        g_Log.Error("OModel::Read: can't read the %u elements of field %u of %s", n, field,
            reader.GetFileName().c_str());
        array.reset();
        return false;
    }
    // Set only once the elements are in, so a failure leaves no array and no new count.
    count = static_cast<int>(n);
    return true;
}

// 3 * faceCount indices of the field when it holds exactly that many.
bool ReadIndices(OChunkReader& reader, uint32_t field, int faceCount, std::vector<int32_t>& indices)
{
    const uint32_t n = reader.FindField(TYPE_INDICES, field);
    // The division drops a remainder: for 2 faces, an n of 6, 7 or 8 passes, and the first 6
    // indices are read. ReadPart derives its face count by the same division.
    if (n == 0 || n / 3 != static_cast<uint32_t>(faceCount)) {
        return false;
    }
    indices.resize(3 * static_cast<size_t>(faceCount));
    return reader.ReadField(indices.data(), static_cast<uint32_t>(indices.size()));
}

// At most MAX_TEXT_BYTES with the NUL; a longer text is cut.
template <class Setter>
void ReadText(OChunkReader& reader, uint32_t field, Setter set)
{
    const uint32_t n = reader.FindField(TYPE_TEXT, field);
    if (n == 0) {
        return;
    }
    std::vector<char> text(std::min(n, OModel::MAX_TEXT_BYTES));
    if (reader.ReadField(text.data(), static_cast<uint32_t>(text.size()))) {
        set(text.data());
    }
}

void WriteText(OChunkWriter& writer, uint32_t field, const char* text)
{
    if (text != nullptr) {
        // The NUL is written too, so "abc" takes 4 elements and an empty text 1. A null text
        // writes no field at all, and ReadText then does not call its setter.
        writer.WriteField(TYPE_TEXT, field, text, static_cast<uint32_t>(std::strlen(text) + 1));
    }
}

// The corner's element index, 0 for a missing reference of a kind the part
// has (the reader checks every index it gets).
template <class Index>
std::vector<int32_t> CornerIndices(const OModelPart& part, Index indexOf)
{
    std::vector<int32_t> indices(3 * static_cast<size_t>(part.faceCount));
    for (int f = 0; f < part.faceCount; ++f) {
        for (int c = 0; c < 3; ++c) {
            // Corner c of face f goes to 3 * f + c, so corner 1 of face 2 is element 7; ReadPart
            // undoes this with k / 3 and k % 3. The max turns a negative index into 0.
            indices[3 * static_cast<size_t>(f) + static_cast<size_t>(c)] = std::max(indexOf(part.faces[f], c), 0);
        }
    }
    return indices;
}
}

void OModel::Write(OChunkWriter& writer, const char* chunkName)
{
    writer.BeginChunk(CHUNK_ID, chunkName, this);
    // The base class data lies inside the model's own chunk and comes first; Read calls O3D::Read
    // at the same point.
    O3D::Write(writer, nullptr);
    const OMesh& m = *mesh;
    if (m.vertices != nullptr && m.vertexCount > 0) {
        writer.WriteField(OChunkReader::CODE_VECTOR3 | ARRAY, FIELD_VERTICES, m.vertices.get(),
            static_cast<uint32_t>(m.vertexCount));
    }
    if (m.normals != nullptr && m.normalCount > 0) {
        writer.WriteField(OChunkReader::CODE_VECTOR3 | ARRAY, FIELD_NORMALS, m.normals.get(),
            static_cast<uint32_t>(m.normalCount));
    }
    if (m.texCoords != nullptr && m.texCoordCount > 0) {
        writer.WriteField(OChunkReader::CODE_VECTOR2 | ARRAY, FIELD_TEX_COORDS, m.texCoords.get(),
            static_cast<uint32_t>(m.texCoordCount));
    }
    if (m.parts != nullptr && m.partCount > 0) {
        // Announces how many part chunks follow and carries no bytes of its own. The loop must
        // write exactly that many right behind it; the materials and tracks below use the same
        // scheme.
        writer.WriteFieldBytes(PART_CHUNK_ID | ARRAY, FIELD_PARTS, nullptr, 0, static_cast<uint32_t>(m.partCount));
        for (int i = 0; i < m.partCount; ++i) {
            WritePart(writer, m.parts[i]);
        }
        // One per part; a model with fewer materials than parts writes those it has.
        const int materialsWritten = std::min(m.partCount, materialCount);
        if (materialsWritten > 0) {
            writer.WriteFieldBytes(OMaterial::CHUNK_ID | ARRAY, FIELD_MATERIALS, nullptr, 0,
                static_cast<uint32_t>(materialsWritten));
            for (int i = 0; i < materialsWritten; ++i) {
                materials[i].Write(writer, nullptr);
            }
        }
    }
    // Counts only the tracks the loop below writes, which skips empty handles by the same test.
    // With 3 handles of which 1 is empty, the field says 2 and two chunks follow.
    const auto written = static_cast<uint32_t>(
        std::count_if(tracks.begin(), tracks.end(), [](const OPtr<OAni>& track) { return track.Get() != nullptr; }));
    if (written > 0) {
        writer.WriteFieldBytes(OAni::CHUNK_ID | ARRAY, FIELD_TRACKS, nullptr, 0, written);
        for (const OPtr<OAni>& track : tracks) {
            if (track) {
                track->Write(writer, nullptr);
            }
        }
    }
    WriteText(writer, FIELD_NAME, name.Get());
    WriteText(writer, FIELD_PATH, path.Get());
    writer.EndChunk();
}

void OModel::WritePart(OChunkWriter& writer, const OModelPart& part) const
{
    // The chunk is written even for a part without faces, such as one in index form, so that the
    // number of chunks matches the count Write has announced.
    writer.BeginChunk(PART_CHUNK_ID, nullptr, &part);
    if (part.faceCount > 0 && part.faces != nullptr) {
        const OMesh& m = *mesh;
        const OModelFace& first = part.faces[0];
        const auto count = static_cast<uint32_t>(3 * part.faceCount);
        // The first corner decides whether the part has this kind of reference. If it does,
        // CornerIndices fills gaps in later corners with 0; if not, the field is left out and
        // reading leaves those references null.
        if (first.vertices[0] != nullptr) {
            // The vector CornerIndices returns is a temporary, so it goes through the writer's
            // KeepCopy, whose result is what WriteField is given.
            writer.WriteField(TYPE_INDICES, FIELD_VERTEX_INDICES,
                writer.KeepCopy(CornerIndices(part, [&m](const OModelFace& f, int c) { return m.IndexOfVertex(f.vertices[c]); })),
                count);
        }
        if (first.normals[0] != nullptr) {
            writer.WriteField(TYPE_INDICES, FIELD_NORMAL_INDICES,
                writer.KeepCopy(CornerIndices(part, [&m](const OModelFace& f, int c) { return m.IndexOfNormal(f.normals[c]); })),
                count);
        }
        if (first.texCoords[0] != nullptr) {
            writer.WriteField(TYPE_INDICES, FIELD_TEX_COORD_INDICES,
                writer.KeepCopy(
                    CornerIndices(part, [&m](const OModelFace& f, int c) { return m.IndexOfTexCoord(f.texCoords[c]); })),
                count);
        }
    }
    writer.EndChunk();
}

bool OModel::Read(OChunkReader& reader, int index)
{
    // Done before the chunk is entered, so the old mesh is gone even when that fails.
    ReleaseMesh();
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        g_Log.Error("OModel::Read: can't enter model chunk %d of %s", index, reader.GetFileName().c_str());
        return false;
    }
    // The mesh is read only if the base data was, and materials and tracks only if both were.
    bool ok = O3D::Read(reader, index) && ReadMesh(reader);
    if (ok) {
        ReadMaterials(reader);
        ok = ReadTracks(reader);
    }
    // Cleared after O3D::Read, whatever that set, so the model has no parent when Read returns.
    parent = nullptr;
    ReadText(reader, FIELD_NAME, [this](const char* text) { SetName(text); });
    ReadText(reader, FIELD_PATH, [this](const char* text) { SetPath(text); });
    // Reached on failure as well, since the chunk was entered and must be left before the caller
    // reads on.
    reader.EndChunk();
    if (!ok) {
        // Drops what was read so far, so a failed load does not keep half a mesh.
        ReleaseMesh();
    }
    return ok;
}

bool OModel::ReadMesh(OChunkReader& reader)
{
    OMesh& m = *mesh;
    // The three arrays must be complete before any part is read, because ReadPart stores pointers
    // into them.
    if (!ReadArray(reader, OChunkReader::CODE_VECTOR3, FIELD_VERTICES, m.vertices, m.vertexCount)
        || !ReadArray(reader, OChunkReader::CODE_VECTOR3, FIELD_NORMALS, m.normals, m.normalCount)
        || !ReadArray(reader, OChunkReader::CODE_VECTOR2, FIELD_TEX_COORDS, m.texCoords, m.texCoordCount)) {
        return false;
    }
    const uint32_t parts = reader.FindField(PART_CHUNK_ID, FIELD_PARTS);
    // A model without parts is valid and keeps just its arrays.
    if (parts == 0) {
        return true;
    }
    if (parts > INT_MAX) {
        return false;
    }
    m.parts.reset(new (std::nothrow) OModelPart[parts]);
    if (m.parts == nullptr) {
        g_Log.Error("OModel::Read: can't allocate %u parts for %s", parts, reader.GetFileName().c_str());
        return false;
    }
    // Set after the allocation, so partCount never exceeds the parts that exist. Parts start out
    // with no faces, which is the state of those the loop does not reach.
    m.partCount = static_cast<int>(parts);
    for (int i = 0; i < m.partCount; ++i) {
        if (!reader.BeginChunk(PART_CHUNK_ID, 0, &m.parts[i])) {
            // The parts after it cannot be reached either; they stay empty.
            break;
        }
        const bool read = ReadPart(reader, m.parts[i], i);
        // Left before the result is tested, so that a failed part does not leave its chunk open
        // when Read ends the model's chunk.
        reader.EndChunk();
        if (!read) {
            return false;
        }
    }
    return true;
}

// Reads the vertex indices first, as they fix the face count; normals and texture coordinates are
// optional and must match it. Any index outside its array fails the part, and with it the whole
// load.
bool OModel::ReadPart(OChunkReader& reader, OModelPart& part, int partIndex)
{
    const uint32_t n = reader.FindField(TYPE_INDICES, FIELD_VERTEX_INDICES);
    if (n == 0) {
        return true;
    }
    // The cap keeps 3 * faceCount within an int. A remainder is dropped: 7 indices make 2 faces,
    // and 6 of them are read.
    const int faceCount = static_cast<int>(std::min<uint32_t>(n / 3, INT_MAX / 3));
    std::vector<int32_t> vertexIndices(3 * static_cast<size_t>(faceCount));
    // One or two indices make no face: the part stays empty.
    if (faceCount == 0) {
        return part.SetFaceCount(0);
    }
    // The vertex indices are taken while theirs is the field last found; the ReadIndices calls
    // below look up other fields.
    if (!part.SetFaceCount(faceCount) || !reader.ReadField(vertexIndices.data(), static_cast<uint32_t>(vertexIndices.size()))) {
        g_Log.Error("OModel::Read: can't read the faces of part %d of %s", partIndex, reader.GetFileName().c_str());
        return false;
    }
    std::vector<int32_t> normalIndices;
    std::vector<int32_t> texCoordIndices;
    // Counts other than the vertex indices' leave those references null.
    const bool normals = ReadIndices(reader, FIELD_NORMAL_INDICES, faceCount, normalIndices) && mesh->normals != nullptr;
    // Indices are of use only if the mesh has the array they point into; otherwise the references
    // stay null and are not checked.
    const bool texCoords
        = ReadIndices(reader, FIELD_TEX_COORD_INDICES, faceCount, texCoordIndices) && mesh->texCoords != nullptr;
    const OMesh& m = *mesh;
    for (size_t k = 0; k < vertexIndices.size(); ++k) {
        // Index 7 belongs to face 2, corner 1.
        OModelFace& face = part.faces[k / 3];
        const size_t c = k % 3;
        face.vertices[c] = m.VertexAt(vertexIndices[k]);
        // Gathers the result over the kinds present, so a corner passes only if each of its
        // references lies inside its array.
        bool inside = face.vertices[c] != nullptr;
        if (normals) {
            face.normals[c] = m.NormalAt(normalIndices[k]);
            inside = inside && face.normals[c] != nullptr;
        }
        if (texCoords) {
            face.texCoords[c] = m.TexCoordAt(texCoordIndices[k]);
            inside = inside && face.texCoords[c] != nullptr;
        }
        if (!inside) {
            g_Log.Error("OModel::Read: corner %zu of face %zu of part %d of %s lies outside the mesh arrays", c, k / 3,
                partIndex, reader.GetFileName().c_str());
            return false;
        }
    }
    return true;
}

// Returns nothing, because the model can do without: on an early return its materials are left as
// they are.
void OModel::ReadMaterials(OChunkReader& reader)
{
    const uint32_t count = reader.FindField(OMaterial::CHUNK_ID, FIELD_MATERIALS);
    if (count == 0 || count > INT_MAX) {
        return;
    }
    OArrayPtr<OMaterial> array(new (std::nothrow) OMaterial[count]);
    if (!array) {
        g_Log.Error("OModel::Read: can't allocate %u materials for %s", count, reader.GetFileName().c_str());
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // The rest keep their defaults.
        if (!array[i].Read(reader, 0)) {
            break;
        }
    }
    // The full count is handed over even if reading stopped early, so that material i still stands
    // for part i in Draw.
    SetMaterials(array, static_cast<int>(count));
}

// Creates each track from the type of the chunk that comes next, reads it, then points it at the
// part of the model it animates. An unknown type is passed over; one that cannot be entered ends
// the loop, and the tracks read up to then are kept.
bool OModel::ReadTracks(OChunkReader& reader)
{
    ClearTracks();
    const uint32_t count = reader.FindField(OAni::CHUNK_ID, FIELD_TRACKS);
    // Counts only the OAniVectorArray tracks, since their order among themselves chooses the
    // target; other kinds in between do not matter.
    int vectorArrays = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = reader.GetFieldType();
        OAni* track = nullptr;
        switch (id) {
        case OAniVector::CHUNK_ID:
            track = new OAniVector;
            break;
        case OAniRotate::CHUNK_ID:
            track = new OAniRotate;
            break;
        case OAniVectorArray::CHUNK_ID:
            track = new OAniVectorArray;
            break;
        case OAniScale::CHUNK_ID:
            track = new OAniScale;
            break;
        default:
            break;
        }
        if (track == nullptr) {
            // An unknown kind is entered and left, which passes over it.
            const char skipped = 0;
            // The address of skipped only gives BeginChunk an object to name, as there is no track
            // for this chunk.
            if (id == 0 || !reader.BeginChunk(id, 0, &skipped)) {
                break;
            }
            reader.EndChunk();
            g_Log.Print("OModel::Read: track chunk %u of %s skipped", id, reader.GetFileName().c_str());
            continue;
        }
        // The handle holds the track before it is read, so the early return below does not leak
        // it.
        OPtr<OAni> handle(track);
        // Reading clears the target: it is set afterwards.
        if (!track->Read(reader, 0)) {
            g_Log.Error("OModel::Read: can't enter track %u of %s", i, reader.GetFileName().c_str());
            return false;
        }
        if (auto* vector = dynamic_cast<OAniVector*>(track)) {
            // Elements 12 to 14 are the translation of a matrix laid out for OpenGL, which is how
            // Draw passes frame on. The vector track thus moves the model, while the rotate and
            // scale tracks get the whole matrix.
            vector->SetTarget(&frame.m[12]);
        } else if (auto* rotate = dynamic_cast<OAniRotate*>(track)) {
            rotate->SetTarget(&frame);
        } else if (auto* scale = dynamic_cast<OAniScale*>(track)) {
            scale->SetTarget(&frame);
        } else if (auto* vectorArray = dynamic_cast<OAniVectorArray*>(track)) {
            // The first targets the vertices, the second the normals, others nothing.
            if (vectorArrays == 0) {
                // The track keeps working on this mesh's own array, so the mesh must stay in place
                // as long as the track does. BuildVertexArrays therefore leaves a model with such
                // a track alone.
                vectorArray->SetTarget(mesh->vertices.get(), mesh->vertexCount);
            } else if (vectorArrays == 1) {
                vectorArray->SetTarget(mesh->normals.get(), mesh->normalCount);
            }
            ++vectorArrays;
        }
        AddTrack(handle);
    }
    return true;
}
