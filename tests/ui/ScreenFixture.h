#pragma once

#include "ModelKit.h"
#include "support/TempFolder.h"
#include "core/OChunkReader.h"
#include "core/OPtr.h"
#include "render/OCamera.h"
#include "scene/OGroupModel.h"
#include "scene/OModel.h"

#include <gtest/gtest.h>

#include <string>

// A box of the kit spanning min to max.
inline OPtr<OModel> FixtureBox(const char* name, const OVector3& min, const OVector3& max)
{
    OPtr<OModel> box = MkBox(name, max - min, MkLook());
    box->SetPosition((min + max) * 0.5f);
    return box;
}

// The same box with its corners baked into the mesh and its frame left at the
// origin: a label anchor, whose box corners the label takes as its position.
inline OPtr<OModel> FixtureAnchor(const char* name, const OVector3& min, const OVector3& max)
{
    OPtr<OModel> box = MkBox(name, max - min, MkLook());
    OMesh& mesh = box->GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i] = mesh.vertices[i] + (min + max) * 0.5f;
    }
    return box;
}

// The controls' test screen, made with the generator's model kit: the looks
// of a button with its label anchor in a group of its own, an edit field, the
// two states of a check box, and a slider whose thumb group moves its two
// looks from (100, 50) at time 0 to (300, 50) at time 1.
inline bool MakeFixtureScreen(const std::string& path)
{
    OPtr<OModel> anchor = FixtureAnchor("ok_text", {120, 220, -1}, {280, 240, 2});
    OPtr<OModel> thumb = FixtureBox("thumb", {-10, -10, 0}, {10, 10, 0});
    OPtr<OModel> thumbLit = FixtureBox("thumb_lit", {-12, -12, 0}, {12, 12, 0});
    for (OModel* look : {thumb.Get(), thumbLit.Get()}) {
        MkMoveTrack(*look, {{100, 50, 0}, {300, 50, 0}}, 1000.0f);
    }
    OPtr<OModel> screen = MkGroup("fixture_screen",
        {FixtureBox("ok_normal", {100, 200, 0}, {300, 260, 0}), FixtureBox("ok_active", {90, 190, 0}, {310, 270, 0}),
            FixtureBox("ok_pressed", {110, 210, 0}, {290, 250, 0}),
            MkGroup("label_group", {anchor, FixtureBox("grouped", {10, 20, 0}, {30, 40, 0})}),
            FixtureBox("slanted", {10, 20, 0}, {30, 40, 5}),
            FixtureBox("name_normal", {100, 300, 0}, {300, 360, 0}),
            FixtureAnchor("name_text", {110, 310, 0}, {290, 350, 0}),
            FixtureBox("next_normal", {100, 400, 0}, {300, 460, 0}),
            FixtureBox("next_active", {100, 400, 0}, {300, 460, 0}),
            FixtureBox("off_n", {400, 100, 0}, {440, 140, 0}), FixtureBox("off_a", {400, 100, 0}, {440, 140, 0}),
            FixtureBox("on_n", {400, 100, 0}, {440, 140, 0}), FixtureBox("on_a", {400, 100, 0}, {440, 140, 0}),
            FixtureBox("track", {100, 45, -1}, {300, 55, -1}), MkGroup("thumb_group", {thumb, thumbLit})});
    return MkSaveModels(path, {screen});
}

// The screen read back from its file as a screen's Init reads it, seen by the
// UI camera looking down -z from (512, 384, 10) through an orthographic
// 1024 × 768 view onto a 1024 × 768 viewport: a scene point (x, y, z) lies at
// window pixel (x, y). The camera is restored afterwards.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest()
        : saved(g_UICamera)
    {
        g_UICamera = OCamera();
        g_UICamera.SetViewport(0, 0, 1024, 768);
        g_UICamera.SetProjection(1024.0f, 768.0f, 0.1f, 1000.0f, 0);
        g_UICamera.SetPosition(OVector3(512.0f, 384.0f, 10.0f));
        const std::string path = folder.Path() + "/screen.yrn";
        EXPECT_TRUE(MakeFixtureScreen(path));
        OChunkReader reader;
        EXPECT_EQ(reader.Open(path, PPathOrigin::USER), 1);
        EXPECT_TRUE(scene.Read(reader, 0));
    }
    ~ScreenTest() override { g_UICamera = saved; }

    OPtr<OModel> Find(const char* name) { return scene.FindModel(name); }

    OCamera saved;
    TempFolder folder;
    OGroupModel scene;
};
