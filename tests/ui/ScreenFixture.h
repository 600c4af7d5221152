#pragma once

#include "core/OPtr.h"
#include "render/OCamera.h"
#include "scene/OGroupModel.h"
#include "scene/OModel.h"

#include <gtest/gtest.h>

// The UI camera looking straight down -z from (512, 384, 10) through an
// orthographic 1024 × 768 view onto a 1024 × 768 viewport, so that a scene
// point (x, y, z) lies at window pixel (x, y). Restored afterwards.
class UICameraTest : public ::testing::Test {
protected:
    UICameraTest()
        : saved(g_UICamera)
    {
        g_UICamera = OCamera();
        g_UICamera.SetViewport(0, 0, 1024, 768);
        g_UICamera.SetProjection(1024.0f, 768.0f, 0.1f, 1000.0f, 0);
        g_UICamera.SetPosition(OVector3(512.0f, 384.0f, 10.0f));
    }
    ~UICameraTest() override { g_UICamera = saved; }

    // A named model whose box runs from min to max (one triangle over the
    // two corners), added to group.
    static OPtr<OModel> AddBox(OGroupModel& group, const char* name, const OVector3& min, const OVector3& max)
    {
        OPtr<OModel> model(new OModel);
        model->SetName(name);
        model->CreateMesh(3, 0, 0, 1);
        OMesh& mesh = model->GetMesh();
        mesh.vertices[0] = min;
        mesh.vertices[1] = max;
        mesh.vertices[2] = OVector3(min.x, max.y, min.z);
        (void)mesh.parts[0].SetFaceCount(1);
        (void)mesh.SetFace(mesh.parts[0].faces[0], 0, 1, 2);
        group.AddChild(model);
        return model;
    }

    OCamera saved;
};
