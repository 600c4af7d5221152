/*
 * Builds two small model files that between them use each mesh shape and each kind of track of the
 * model kit. One is a flat group of textured parts turning together, the other a group within a
 * group whose parts carry wave, move and scale tracks. A file that cannot be saved ends the run at
 * once, so the second is not tried after the first fails.
 */
#include "ModelFiles.h"

#include "Manifest.h"
#include "ModelKit.h"

#include <cmath>

namespace {
// Sand and coral stripes.
OVector3 Stripes(int x, int y)
{
    // The parity of the 4-texel cell picks the colour, as on a chessboard: (5, 2) gives 1 + 0,
    // odd, so coral; (5, 6) gives 1 + 1, even, so sand.
    return (x / 4 + y / 4) % 2 == 0 ? OVector3(0.93f, 0.84f, 0.62f) : OVector3(0.95f, 0.45f, 0.35f);
}

OVector3 Ripples(int x, int y)
{
    // The sine is moved into 0 to 1, which keeps green within 0.35 to 0.65 and blue within 0.55 to
    // 0.9.
    const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x + 2 * y) * 0.4f);
    return OVector3(0.1f, 0.35f + 0.3f * wave, 0.55f + 0.35f * wave);
}

// A group of three textured parts, the whole group turning once a unit.
bool MakeKitGroup(const std::string& path)
{
    MkLook sand;
    sand.texture = MkTexture(16, 16, Stripes);
    MkLook sea;
    sea.texture = MkTexture(32, 32, Ripples);
    sea.diffuse = OVector4(0.9f, 0.95f, 1.0f, 1.0f);
    OPtr<OModel> box = MkBox("kit_box", OVector3(1.0f, 0.5f, 1.0f), sand);
    box->SetPosition(OVector3(-1.5f, 0.0f, 0.0f));
    OPtr<OModel> ball = MkSphere("kit_ball", 0.6f, 12, 8, sea);
    OPtr<OModel> pillar = MkCylinder("kit_pillar", 0.3f, 1.2f, 10, sand);
    pillar->SetPosition(OVector3(1.5f, 0.0f, 0.0f));
    OPtr<OModel> group = MkGroup("kit_group", {box, ball, pillar});
    // Steps below half a turn: slerp takes the shorter way between keys.
    MkTurnTrack(*group, OVector3(0.0f, 1.0f, 0.0f), {0.0f, 2.0943951f, 4.1887902f, 6.2831853f}, 4000.0f);
    return MkSaveModels(path, {group});
}

// A model, a group holding a model, and a model: the chunks 30, 40 (30), 30.
bool MakeKitNested(const std::string& path)
{
    MkLook plain;
    OPtr<OModel> floor = MkGrid("kit_floor", 4.0f, 4.0f, 4, 4, 2.0f, 2.0f, plain);
    // Three weights put the full offset at time 0.5, 1000 ms in; the first and last are both 0, so
    // the end meets the start.
    MkWaveTrack(*floor, {6, 12}, OVector3(0.0f, 0.0f, 0.25f), {0.0f, 1.0f, 0.0f}, 2000.0f);
    OPtr<OModel> inner = MkBox("kit_inner_box", OVector3(0.5f, 0.5f, 0.5f), plain);
    MkMoveTrack(*inner, {OVector3(0.0f, 0.0f, 0.0f), OVector3(0.0f, 0.0f, 1.0f)}, 1000.0f);
    MkScaleTrack(*inner, {OVector3(1.0f, 1.0f, 1.0f), OVector3(1.5f, 1.5f, 1.5f)}, 1000.0f);
    OPtr<OModel> middle = MkGroup("kit_middle", {inner});
    OPtr<OModel> plane = MkPlane("kit_plane", 1.0f, 1.0f, plain);
    OPtr<OModel> top = MkGroup("kit_nested", {floor, middle, plane});
    return MkSaveModels(path, {top});
}
}

bool MakeModelFiles(const std::string& outDir)
{
    return MakeKitGroup(outDir + "/" + MkWrittenName("data/kit_group.yrn"))
        && MakeKitNested(outDir + "/" + MkWrittenName("data/kit_nested.yrn"));
}
