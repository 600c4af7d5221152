#pragma once

#include "core/OPtr.h"
#include "core/OVector3.h"
#include "core/OVector4.h"
#include "render/OTexture.h"
#include "scene/OGroupModel.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class OAni;

// Building blocks for the generated model files: named shapes with normals,
// texture coordinates and one material, groups, and tracks of each kind, all
// made of the engine's own classes and written with their own Write.

// How a shape looks: its material colours and an optional texture, which the
// model file embeds.
struct MkLook {
    OVector4 diffuse = OVector4(0.8f, 0.8f, 0.8f, 1.0f);
    OVector4 ambient = OVector4(0.2f, 0.2f, 0.2f, 1.0f);
    OVector4 specular = OVector4(0.0f, 0.0f, 0.0f, 1.0f);
    float shininess = 32.0f;
    OPtr<OTexture> texture;
};

// An RGB texture of width x height texels (powers of two), bottom row first;
// texel gives r, g, b for (x, y).
OPtr<OTexture> MkTexture(int width, int height, const std::function<OVector3(int x, int y)>& texel);

// Centred on the origin. The box has size along x, y, z and each side its own
// four corners (sharp normals); the texture covers each side once.
OPtr<OModel> MkBox(const char* name, const OVector3& size, const MkLook& look);
// Poles on the y axis; the texture wraps once around and once pole to pole.
OPtr<OModel> MkSphere(const char* name, float radius, int slices, int stacks, const MkLook& look);
// Axis y, from -height/2 to height/2, with caps.
OPtr<OModel> MkCylinder(const char* name, float radius, float height, int slices, const MkLook& look);
// The grid mesh of the engine in the x-y plane, facing +z.
OPtr<OModel> MkGrid(const char* name, float width, float depth, int n, int m, float repeatU, float repeatV,
    const MkLook& look);
OPtr<OModel> MkPlane(const char* name, float width, float depth, const MkLook& look);
OPtr<OModel> MkGroup(const char* name, std::initializer_list<OPtr<OModel>> children);

// Tracks over key times spread evenly over [0, 1], targeting the model (added
// to it and returned).
OPtr<OAni> MkMoveTrack(OModel& model, const std::vector<OVector3>& positions, float msPerUnit);
// Angles in radians about the axis.
OPtr<OAni> MkTurnTrack(OModel& model, const OVector3& axis, const std::vector<float>& angles, float msPerUnit);
OPtr<OAni> MkScaleTrack(OModel& model, const std::vector<OVector3>& scales, float msPerUnit);
// Moves the listed vertices by offset times each key's weight.
OPtr<OAni> MkWaveTrack(OModel& model, const std::vector<int>& vertices, const OVector3& offset,
    const std::vector<float>& weights, float msPerUnit);

// The models as the top-level chunks of one file (atomically written);
// false with a line on stderr.
[[nodiscard]] bool MkSaveModels(const std::string& path, std::initializer_list<OPtr<OModel>> models);
