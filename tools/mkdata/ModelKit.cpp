/*
 * Builds textured models in memory, hangs animation tracks on them and saves them. Box, sphere and
 * cylinder gather corners and faces in a MeshBuilder, which Finish copies into a model; grids and
 * planes get their mesh from BuildGridMesh, and both ways end with a name, a look and a bounding
 * sphere. The track functions space their keys evenly and aim each track at the model's own frame
 * or vertices. A wave track therefore needs a finished mesh, which must not be created anew
 * afterwards.
 */
#include "ModelKit.h"

#include "core/OChunkWriter.h"
#include "core/OMatrix4.h"
#include "core/OQuaternion.h"
#include "render/OTexObject.h"
#include "render/OTexture.h"
#include "scene/BuildGridMesh.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr float PI = 3.14159265358979f;

// Corners of a mesh under construction; faces index them.
struct MeshBuilder {
    // The first three lists grow together, so one index names a corner's position, normal and
    // texture coordinates.
    std::vector<OVector3> positions;
    std::vector<OVector3> normals;
    std::vector<OVector2> texCoords;
    std::vector<int> corners; // three a face

    // Gives back the new corner's index, which Face and Quad take.
    int Add(const OVector3& p, const OVector3& n, float u, float v)
    {
        positions.push_back(p);
        normals.push_back(n);
        texCoords.emplace_back(u, v);
        return static_cast<int>(positions.size()) - 1;
    }
    void Face(int a, int b, int c)
    {
        corners.insert(corners.end(), {a, b, c});
    }
    // Counter-clockwise seen from the side the normal points to.
    void Quad(int a, int b, int c, int d)
    {
        // Splits along the diagonal from a to c; both triangles keep the winding of the quad.
        Face(a, b, c);
        Face(a, c, d);
    }
};

// Works on the first material only, and a model without one stays as it is. The material's getters
// are assigned to directly, so they change the model itself.
void Dress(OModel& model, const MkLook& look)
{
    OMaterial* material = model.GetMaterial(0);
    if (material == nullptr) {
        return;
    }
    material->GetDiffuse() = look.diffuse;
    material->GetAmbient() = look.ambient;
    material->GetSpecular() = look.specular;
    material->GetShininess() = look.shininess;
    if (look.texture) {
        (void)material->AddTexture(look.texture);
    }
}

// Makes a mesh of one part. The arrays for positions, normals and texture coordinates all get the
// same length, because each corner has one of each; two faces that need different normals at the
// same point must therefore add two corners.
OPtr<OModel> Finish(const char* name, const MeshBuilder& b, const MkLook& look)
{
    OPtr<OModel> model(new OModel);
    const int count = static_cast<int>(b.positions.size());
    model->CreateMesh(count, count, count, 1);
    OMesh& mesh = model->GetMesh();
    for (int i = 0; i < count; ++i) {
        mesh.vertices[i] = b.positions[static_cast<size_t>(i)];
        mesh.normals[i] = b.normals[static_cast<size_t>(i)];
        mesh.texCoords[i] = b.texCoords[static_cast<size_t>(i)];
    }
    OModelPart& part = mesh.parts[0];
    const int faces = static_cast<int>(b.corners.size() / 3);
    if (!part.SetFaceCount(faces)) {
        return model;
    }
    for (int f = 0; f < faces; ++f) {
        const size_t k = 3 * static_cast<size_t>(f);
        // A face with a bad index is reported and the loop goes on, so the model is still
        // returned.
        if (!mesh.SetFace(part.faces[f], b.corners[k], b.corners[k + 1], b.corners[k + 2])) {
            std::fprintf(stderr, "mkdata: face %d of %s lies outside its mesh\n", f, name);
        }
    }
    model->SetName(name);
    Dress(*model, look);
    model->GetBoundingSphere(model->sphereRadius, model->sphereCentre);
    return model;
}

// Spreads the keys over one time unit, both ends included: four keys lie at 0, 1/3, 2/3 and 1. A
// single key lies at 0, which avoids dividing 0 by 0. The length in milliseconds comes from the
// time scale set on the track.
OArrayPtr<float> EvenTimes(size_t count)
{
    OArrayPtr<float> times(new float[count]);
    for (size_t i = 0; i < count; ++i) {
        times[static_cast<std::ptrdiff_t>(i)] = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    }
    return times;
}

// Puts the values into a new array under its own OArrayPtr, so the track does not depend on the
// caller's vector.
template <class T>
OArrayPtr<T> Copy(const std::vector<T>& values)
{
    OArrayPtr<T> array(new T[values.size()]);
    for (size_t i = 0; i < values.size(); ++i) {
        array[static_cast<std::ptrdiff_t>(i)] = values[i];
    }
    return array;
}
}

OPtr<OTexture> MkTexture(int width, int height, const std::function<OVector3(int x, int y)>& texel)
{
    OPtr<OTexture> texture(new OTexture(3, 1));
    texture->Create(2, width, height, 9, true);
    OTexObject* image = texture->GetImage();
    // Without pixels to fill, the texture goes back as it was created.
    if (image == nullptr || image->pixels == nullptr) {
        return texture;
    }
    // Runs over the size the image really has, not the one asked for.
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const OVector3 rgb = texel(x, y);
            // Rows lie pitch bytes apart, which need not equal 3 * width; each texel takes three
            // bytes, red first.
            unsigned char* p = image->pixels.get() + y * image->pitch + 3 * x;
            for (int c = 0; c < 3; ++c) {
                // Clamped before rounding, so that a channel outside 0 to 1 cannot wrap in the
                // byte: 0.5 becomes 128 and 1.2 becomes 255.
                p[c] = static_cast<unsigned char>(std::lround(std::fmin(std::fmax(rgb[c], 0.0f), 1.0f) * 255.0f));
            }
        }
    }
    return texture;
}

OPtr<OModel> MkBox(const char* name, const OVector3& size, const MkLook& look)
{
    MeshBuilder b;
    const OVector3 h = size / 2.0f;
    // Each side: its normal and two edge directions (u, v) with u x v = normal.
    const OVector3 sides[6][3] = {
        {OVector3(1, 0, 0), OVector3(0, 0, -1), OVector3(0, 1, 0)},
        {OVector3(-1, 0, 0), OVector3(0, 0, 1), OVector3(0, 1, 0)},
        {OVector3(0, 1, 0), OVector3(1, 0, 0), OVector3(0, 0, -1)},
        {OVector3(0, -1, 0), OVector3(1, 0, 0), OVector3(0, 0, 1)},
        {OVector3(0, 0, 1), OVector3(1, 0, 0), OVector3(0, 1, 0)},
        {OVector3(0, 0, -1), OVector3(-1, 0, 0), OVector3(0, 1, 0)},
    };
    // Stretches the unit directions to half the box's size. For size (1, 0.5, 1) the +x side has
    // its centre at (0.5, 0, 0), u = (0, 0, -0.5) and v = (0, 0.25, 0), so its first corner is
    // (0.5, -0.25, 0.5).
    const auto scaled = [&h](const OVector3& v) { return OVector3(v.x * h.x, v.y * h.y, v.z * h.z); };
    // Each side adds four corners of its own, 24 in all: a corner shared between sides could hold
    // only one normal, and the edges would be shaded round.
    for (const auto& side : sides) {
        const OVector3 centre = scaled(side[0]);
        const OVector3 u = scaled(side[1]);
        const OVector3 v = scaled(side[2]);
        const int a = b.Add(centre - u - v, side[0], 0.0f, 0.0f);
        const int c = b.Add(centre + u - v, side[0], 1.0f, 0.0f);
        const int d = b.Add(centre + u + v, side[0], 1.0f, 1.0f);
        const int e = b.Add(centre - u + v, side[0], 0.0f, 1.0f);
        b.Quad(a, c, d, e);
    }
    return Finish(name, b, look);
}

OPtr<OModel> MkSphere(const char* name, float radius, int slices, int stacks, const MkLook& look)
{
    MeshBuilder b;
    // One ring a stack boundary (the poles included, each corner of its own
    // so that the texture's seam and poles get their own coordinates).
    for (int j = 0; j <= stacks; ++j) {
        // From 0 at the top pole (+y) to PI at the bottom one.
        const float polar = PI * static_cast<float>(j) / static_cast<float>(stacks);
        // One corner more than there are slices: the last lies where the first does but has u = 1
        // instead of 0, so the texture does not run backwards across the last slice.
        for (int i = 0; i <= slices; ++i) {
            const float around = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
            // The minus on z makes the angle grow to the right as seen from outside, which the
            // winding of the faces below relies on. The unit normal times the radius is also the
            // position.
            const OVector3 n(std::sin(polar) * std::cos(around), std::cos(polar), -std::sin(polar) * std::sin(around));
            b.Add(n * radius, n, static_cast<float>(i) / static_cast<float>(slices),
                1.0f - static_cast<float>(j) / static_cast<float>(stacks));
        }
    }
    // Corners a ring. With 12 slices and 8 stacks this is 13, the sphere has 9 * 13 = 117 corners,
    // and the corner under number 14 is 27.
    const int ring = slices + 1;
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const int top = j * ring + i;
            const int bottom = top + ring;
            // Triangles only at the poles, quads between.
            if (j > 0) {
                // Left out in the top stack, where top and top + 1 are both the pole and the
                // triangle would have no area; the other one is left out in the bottom stack for
                // the same reason. 12 slices and 8 stacks thus make 168 faces, not 192.
                b.Face(top, bottom, top + 1);
            }
            if (j < stacks - 1) {
                b.Face(top + 1, bottom, bottom + 1);
            }
        }
    }
    return Finish(name, b, look);
}

OPtr<OModel> MkCylinder(const char* name, float radius, float height, int slices, const MkLook& look)
{
    MeshBuilder b;
    const float y = height / 2.0f;
    for (int i = 0; i <= slices; ++i) {
        const float around = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
        const OVector3 n(std::cos(around), 0.0f, -std::sin(around));
        const float u = static_cast<float>(i) / static_cast<float>(slices);
        // Corners come in pairs, the lower at 2 * i and the upper at 2 * i + 1; the quads of the
        // wall count on this order.
        b.Add(n * radius + OVector3(0.0f, -y, 0.0f), n, u, 0.0f);
        b.Add(n * radius + OVector3(0.0f, y, 0.0f), n, u, 1.0f);
    }
    for (int i = 0; i < slices; ++i) {
        b.Quad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
    }
    // The caps get corners of their own, since their normals point along y and those of the wall
    // outwards. The top cap comes first.
    for (int cap = 0; cap < 2; ++cap) {
        const float sign = cap == 0 ? 1.0f : -1.0f;
        const OVector3 n(0.0f, sign, 0.0f);
        // The rim follows directly after the centre, from centre + 1 to centre + 1 + slices, so
        // nothing may be added in between.
        const int centre = b.Add(OVector3(0.0f, sign * y, 0.0f), n, 0.5f, 0.5f);
        for (int i = 0; i <= slices; ++i) {
            const float around = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
            // The rim is mapped to a circle of radius 0.5 about the middle of the texture, so the
            // cap shows a round cut-out of it.
            b.Add(OVector3(radius * std::cos(around), sign * y, -radius * std::sin(around)), n,
                0.5f + 0.5f * std::cos(around), 0.5f + 0.5f * std::sin(around));
        }
        for (int i = 0; i < slices; ++i) {
            if (cap == 0) {
                b.Face(centre, centre + 1 + i, centre + 2 + i);
            } else {
                // The two rim corners swap places, because the bottom cap is seen from below,
                // where the same order would run clockwise.
                b.Face(centre, centre + 2 + i, centre + 1 + i);
            }
        }
    }
    return Finish(name, b, look);
}

// Takes the same closing steps as Finish, but on a mesh that BuildGridMesh has already put into
// the model.
OPtr<OModel> MkGrid(const char* name, float width, float depth, int n, int m, float repeatU, float repeatV,
    const MkLook& look)
{
    OPtr<OModel> model(new OModel);
    BuildGridMesh(*model, width, depth, n, m, repeatU, repeatV);
    model->SetName(name);
    Dress(*model, look);
    model->GetBoundingSphere(model->sphereRadius, model->sphereCentre);
    return model;
}

OPtr<OModel> MkPlane(const char* name, float width, float depth, const MkLook& look)
{
    return MkGrid(name, width, depth, 1, 1, 1.0f, 1.0f, look);
}

OPtr<OModel> MkGroup(const char* name, std::initializer_list<OPtr<OModel>> children)
{
    auto* group = new OGroupModel;
    group->SetName(name);
    for (const OPtr<OModel>& child : children) {
        group->AddChild(child);
    }
    return OPtr<OModel>(group);
}

OPtr<OAni> MkMoveTrack(OModel& model, const std::vector<OVector3>& positions, float msPerUnit)
{
    auto* track = new OAniVector;
    track->SetTimes(static_cast<int>(positions.size()), EvenTimes(positions.size()));
    track->SetKeys(static_cast<int>(positions.size()), Copy(positions));
    track->SetTimeScale(msPerUnit);
    // The keys go straight into the matrix from element 12 on, where the position sits; turn and
    // scale tracks are given the whole frame instead.
    track->SetTarget(&model.frame.m[12]);
    OPtr<OAni> handle(track);
    model.AddTrack(handle);
    return handle;
}

// Angles are in radians and absolute, not steps from the key before. The axis may have any length
// but zero, as a copy of it is normalized first.
OPtr<OAni> MkTurnTrack(OModel& model, const OVector3& axis, const std::vector<float>& angles, float msPerUnit)
{
    OVector3 unit = axis;
    unit.Normalize();
    std::vector<OQuaternion> keys;
    for (float angle : angles) {
        // A quaternion holds half the angle: a third of a turn about y, 2.0943951, gives (0.5, 0,
        // 0.866, 0) with the real part first. A full turn gives -1 as the real part, the same
        // orientation as the key at angle 0.
        const float s = std::sin(angle / 2.0f);
        OQuaternion q;
        q.Set(std::cos(angle / 2.0f), unit.x * s, unit.y * s, unit.z * s);
        keys.push_back(q);
    }
    auto* track = new OAniRotate;
    track->SetTimes(static_cast<int>(keys.size()), EvenTimes(keys.size()));
    track->SetKeys(static_cast<int>(keys.size()), Copy(keys));
    track->SetTimeScale(msPerUnit);
    track->SetTarget(&model.frame);
    OPtr<OAni> handle(track);
    model.AddTrack(handle);
    return handle;
}

OPtr<OAni> MkScaleTrack(OModel& model, const std::vector<OVector3>& scales, float msPerUnit)
{
    auto* track = new OAniScale;
    track->SetTimes(static_cast<int>(scales.size()), EvenTimes(scales.size()));
    track->SetScaleKeys(static_cast<int>(scales.size()), Copy(scales));
    track->SetTimeScale(msPerUnit);
    track->SetTarget(&model.frame);
    OPtr<OAni> handle(track);
    model.AddTrack(handle);
    return handle;
}

// Keys are whole positions, not offsets: each listed vertex's place at the time of the call plus
// offset * weight. Call it while the mesh is at rest, or the displacement becomes part of each
// key.
OPtr<OAni> MkWaveTrack(OModel& model, const std::vector<int>& vertices, const OVector3& offset,
    const std::vector<float>& weights, float msPerUnit)
{
    const OMesh& mesh = model.GetMesh();
    std::vector<OVector3> frames;
    for (float weight : weights) {
        // One block of positions a weight, in the order of the vertex list. Vertices {6, 12} with
        // three weights make six entries, and entry 2 is vertex 6 at the second weight.
        for (int v : vertices) {
            const OVector3* rest = mesh.VertexAt(v);
            // A vertex number for which the mesh returns null is taken to rest at the origin.
            frames.push_back((rest != nullptr ? *rest : OVector3()) + offset * weight);
        }
    }
    auto* track = new OAniVectorArray;
    track->SetTimes(static_cast<int>(weights.size()), EvenTimes(weights.size()));
    track->SetIndices(static_cast<int>(vertices.size()), Copy(vertices));
    track->SetFrames(static_cast<int>(frames.size()), Copy(frames));
    track->SetTimeScale(msPerUnit);
    // The indices are into this vertex array, and its length goes along with it.
    track->SetTarget(mesh.vertices.get(), mesh.vertexCount);
    OPtr<OAni> handle(track);
    model.AddTrack(handle);
    return handle;
}

// Gathers all the models in one writer, in the order given, before the file is written once at the
// end. The pointers must not be null. A failed save is reported on stderr and returned as false.
bool MkSaveModels(const std::string& path, std::initializer_list<OPtr<OModel>> models)
{
    OChunkWriter writer;
    for (const OPtr<OModel>& model : models) {
        model->Write(writer, model->GetName());
    }
    if (!writer.SaveToFile(path, PPathOrigin::USER)) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
