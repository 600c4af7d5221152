/*
 * Draws a model part by part through a table of OpenGL function pointers, and converts its
 * geometry between faces, compiled display lists and indexed vertex arrays. Draw sets up matrices
 * and states, then hands each part to DrawPart, which replays a list, sends the faces one by one
 * or draws from the mesh arrays. CompileDisplayLists runs the same Draw with the compiling flag
 * set, so that flag decides whether the GL calls draw or are recorded. BuildVertexArrays swaps in
 * a new mesh whose parts hold indices and no faces, which steers later draws to the array path.
 */
#include "scene/OModel.h"

#include "render/OGLFunctions.h"
#include "render/ORenderer.h"

#include <GL/glext.h>

#include <algorithm>
#include <cstdint>

namespace {
// Both entry points must exist, one for immediate mode and one for client arrays; with either
// missing, both drawing paths fall back to a single set of texture coordinates.
bool HasMultitexture(const OGLFunctions& gl)
{
    return gl.multiTexCoord2fvARB != nullptr && gl.clientActiveTextureARB != nullptr;
}

const OVector3 ZERO_VECTOR;
const OVector2 ZERO_TEX_COORD;
}

// While compiling, only geometry is recorded: matrices, materials and states are left out of the
// list, so they can still change between replays.
void OModel::Draw()
{
    if (active == 0 || g_Renderer == nullptr) {
        return;
    }
    // Null for a renderer that is not OpenGL: states still apply, no geometry.
    const OGLFunctions* gl = g_Renderer->GetGL();
    const int maxTextures = g_Renderer->GetMaxMaterialTextures();
    if (compiling == 0) {
        // Balanced by PushState(false) after the loop; both sit under the same condition, so
        // compiling touches neither.
        g_Renderer->PushState(true);
        O3D::Draw();
        if (gl != nullptr) {
            // OpenGL multiplies on the right, so a vertex goes through localMatrix first and
            // through frame second. Swapping the two calls would change the result.
            gl->multMatrixf(frame.ToFloatPtr());
            if (localMatrix != nullptr) {
                gl->multMatrixf(localMatrix->ToFloatPtr());
            }
        }
        ApplyStates();
    }
    for (int i = 0; i < mesh->partCount; ++i) {
        OModelPart& part = mesh->parts[i];
        OMaterial* material = GetMaterial(i);
        if (compiling != 0) {
            if (gl == nullptr) {
                continue;
            }
            // The old list goes first, because the next line overwrites its name and nothing else
            // would hold it.
            part.FreeDisplayList();
            part.displayList = gl->genLists(1);
            gl->newList(part.displayList, GL_COMPILE);
        }
        // A material with 4 textures on a renderer that allows 2 gives 2, and a part without a
        // material gives 0. While compiling, this count is baked into the list.
        const int textureCount = material != nullptr ? std::min(material->GetTextureCount(), maxTextures) : 0;
        if (compiling == 0) {
            if (useMaterials != 0 && material != nullptr) {
                material->Apply();
            }
            g_Renderer->ApplyStates();
        }
        if (gl != nullptr) {
            DrawPart(*gl, part, textureCount);
        }
        if (compiling != 0) {
            gl->endList();
        }
    }
    if (compiling == 0) {
        g_Renderer->PushState(false);
    }
}

void OModel::DrawPart(const OGLFunctions& gl, OModelPart& part, int textureCount) const
{
    // A finished list wins over indices and faces. The compiling test is needed because Draw has
    // already stored the new list's name: without it the part would call the list being recorded
    // instead of sending its geometry.
    if (compiling == 0 && part.displayList != 0) {
        gl.callList(part.displayList);
    } else if (part.indices == nullptr) {
        DrawImmediate(gl, part, textureCount);
    } else {
        DrawArrays(gl, part, textureCount);
    }
}

void OModel::DrawImmediate(const OGLFunctions& gl, const OModelPart& part, int textureCount) const
{
    if (part.faceCount < 1 || part.faces == nullptr) {
        return;
    }
    // The first corner decides for the whole part.
    const bool sendTexCoords = part.faces[0].texCoords[0] != nullptr;
    // If the first corner has no normal, none are sent for the part, even where later faces have
    // them.
    const bool sendNormals = part.faces[0].normals[0] != nullptr;
    const bool multitexture = HasMultitexture(gl);
    gl.begin(GL_TRIANGLES);
    for (int f = 0; f < part.faceCount; ++f) {
        const OModelFace& face = part.faces[f];
        // The whole face is left out, since GL_TRIANGLES groups vertices by threes and a single
        // missing corner would shift all the triangles after it.
        if (face.vertices[0] == nullptr || face.vertices[1] == nullptr || face.vertices[2] == nullptr) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            if (sendTexCoords) {
                // A corner without a reference sends zeros; sending nothing would make it take
                // over the coordinate of the corner before.
                const float* uv = face.texCoords[c] != nullptr ? &face.texCoords[c]->x : &ZERO_TEX_COORD.x;
                if (!multitexture) {
                    gl.texCoord2fv(uv);
                } else {
                    // Each unit gets the same coordinate; with a textureCount of 0 none is sent.
                    for (int unit = 0; unit < textureCount; ++unit) {
                        gl.multiTexCoord2fvARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit), uv);
                    }
                }
            }
            if (sendNormals) {
                gl.normal3fv(face.normals[c] != nullptr ? &face.normals[c]->x : &ZERO_VECTOR.x);
            }
            // Must come last for the corner: the vertex call takes the texture coordinate and
            // normal current at that moment.
            gl.vertex3fv(&face.vertices[c]->x);
        }
    }
    gl.end();
}

// The arrays stay in the mesh's memory and GL reads them during the draw call. When a list is
// being compiled, that call copies the elements into the list, while the pointer and client state
// calls run at once and are not recorded.
void OModel::DrawArrays(const OGLFunctions& gl, const OModelPart& part, int textureCount) const
{
    const OMesh& m = *mesh;
    if (m.vertices == nullptr || part.indexCount < 1) {
        return;
    }
    const bool multitexture = HasMultitexture(gl);
    const bool texCoords = m.texCoords != nullptr;
    if (texCoords) {
        if (!multitexture) {
            gl.texCoordPointer(2, GL_FLOAT, 0, m.texCoords.get());
            gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            for (int unit = 0; unit < textureCount; ++unit) {
                gl.clientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
                gl.texCoordPointer(2, GL_FLOAT, 0, m.texCoords.get());
                gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
    }
    if (m.normals != nullptr) {
        gl.normalPointer(GL_FLOAT, 0, m.normals.get());
        gl.enableClientState(GL_NORMAL_ARRAY);
    }
    gl.vertexPointer(3, GL_FLOAT, 0, m.vertices.get());
    gl.enableClientState(GL_VERTEX_ARRAY);
    // Six indices make 4 triangles as a strip, but 2 as a list.
    const GLenum primitive = part.strip == 1 ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    if (gl.drawRangeElementsEXT == nullptr) {
        gl.drawElements(primitive, part.indexCount, GL_UNSIGNED_INT, part.indices.get());
    } else {
        // The range must not be empty, which the indexCount test at the top ensures. Indices 7, 3,
        // 5 give 3 and 7, the lowest and highest vertex used. The scan is repeated at each draw.
        const auto range = std::minmax_element(part.indices.get(), part.indices.get() + part.indexCount);
        gl.drawRangeElementsEXT(primitive, *range.first, *range.second, part.indexCount, GL_UNSIGNED_INT,
            part.indices.get());
    }
    if (texCoords) {
        if (!multitexture) {
            gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            // Switches off the same units as were switched on above, so that later draws do not
            // read this mesh's arrays.
            for (int unit = 0; unit < textureCount; ++unit) {
                gl.clientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
                gl.disableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
    }
    if (m.normals != nullptr) {
        gl.disableClientState(GL_NORMAL_ARRAY);
    }
    gl.disableClientState(GL_VERTEX_ARRAY);
}

void OModel::CompileDisplayLists()
{
    // A list holds a copy of the vertices, so a track that changes the vertex array would no
    // longer show.
    if (HasVectorArrayTrack() || mesh->vertices == nullptr || CurrentGLFunctions() == nullptr) {
        return;
    }
    FreeDisplayLists();
    compiling = 1;
    Draw();
    compiling = 0;
}

void OModel::FreeDisplayLists()
{
    for (int i = 0; i < mesh->partCount; ++i) {
        mesh->parts[i].FreeDisplayList();
    }
}

// Each corner gets an element of its own, with no sharing between faces. Parts of 2 and 1 faces
// give 9 vertices, with indices 0 to 5 in the first part and 6 to 8 in the second.
void OModel::BuildVertexArrays()
{
    const OMesh& old = *mesh;
    if (HasVectorArrayTrack() || old.vertices == nullptr) {
        return;
    }
    int64_t corners = 0;
    for (int p = 0; p < old.partCount; ++p) {
        // Summed in 64 bits, so the total cannot wrap before it is compared with INT32_MAX. Parts
        // already in index form have no faces and add 0, so a second call changes nothing.
        corners += 3 * static_cast<int64_t>(std::max(old.parts[p].faceCount, 0));
    }
    if (corners == 0 || corners > INT32_MAX) {
        return;
    }
    const int n = static_cast<int>(corners);
    OPtr<OMesh> record(new OMesh);
    OMesh& fresh = *record;
    if (!fresh.Allocate(n, old.normals != nullptr ? n : 0, old.texCoords != nullptr ? n : 0, old.partCount)) {
        return;
    }
    // Runs on across the parts, because indices address the whole mesh's arrays and not a part's
    // own range.
    uint32_t r = 0;
    for (int p = 0; p < old.partCount; ++p) {
        const OModelPart& from = old.parts[p];
        OModelPart& to = fresh.parts[p];
        if (!to.AllocateIndices(3 * from.faceCount)) {
            return;
        }
        to.strip = 0;
        for (int f = 0; f < from.faceCount; ++f) {
            const OModelFace& face = from.faces[f];
            for (int c = 0; c < 3; ++c, ++r) {
                to.indices[3 * f + c] = r;
                // A part without normal or texture references gets zeros.
                fresh.vertices[r] = face.vertices[c] != nullptr ? *face.vertices[c] : ZERO_VECTOR;
                if (fresh.normals != nullptr) {
                    fresh.normals[r] = face.normals[c] != nullptr ? *face.normals[c] : ZERO_VECTOR;
                }
                if (fresh.texCoords != nullptr) {
                    fresh.texCoords[r] = face.texCoords[c] != nullptr ? *face.texCoords[c] : ZERO_TEX_COORD;
                }
            }
        }
    }
    // Up to here only the new mesh was written, so each earlier return leaves the model as it was.
    TakeMesh(record);
}

// The mesh arrays stay. A part left with neither a list nor faces then reaches DrawImmediate,
// which returns at once.
void OModel::FreeVertexArrays()
{
    for (int i = 0; i < mesh->partCount; ++i) {
        mesh->parts[i].FreeIndices();
    }
}
