/*
 * Checks how a renderer keeps its table of render targets, where each id holds a set of states and
 * 0 is the window, and how the global renderer pointer follows the renderer in use. The last test
 * draws a scene node and a camera and compares everything they send: state changes go to the
 * renderer, lines go through the GL function table attached to it. Its recorders are emptied
 * between draws, because each expectation covers a single one.
 */
#include "render/ORenderer.h"

#include "RecordingGL.h"
#include "RecordingRenderer.h"
#include "core/O3D.h"
#include "render/OCamera.h"
#include "render/ORenderStates.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ORenderer, AFreshRendererIsClosedWithNoTargets)
{
    RecordingRenderer r;
    EXPECT_EQ(r.GetRenderTarget(), 0);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.SelectRenderTarget(0)); // no window record yet
    EXPECT_EQ(r.GetMaxMaterialTextures(), 8);
    EXPECT_EQ(r.GetCurrentStates(), nullptr);
}

TEST(ORenderer, TargetIdsOutOfRangeAreRefused)
{
    RecordingRenderer r;
    r.AddTarget(0, new ORenderStates);
    r.AddTarget(199, new ORenderStates);
    EXPECT_TRUE(r.SelectRenderTarget(199));
    EXPECT_EQ(r.GetRenderTarget(), 199);
    // The first id past the end, some larger ones, and the largest unsigned value, which would be
    // -1 and pass an upper bound check if it were read as signed.
    for (unsigned id : {200u, 201u, 100000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(r.SelectRenderTarget(id)) << id;
        EXPECT_EQ(r.GetTargetStates(id), nullptr) << id;
    }
    EXPECT_EQ(r.GetRenderTarget(), 199);
    // Id 5 is in range but has no states. It is refused as well, and the selection stays at 199.
    EXPECT_FALSE(r.SelectRenderTarget(5));
    EXPECT_EQ(r.GetRenderTarget(), 199);
}

TEST(ORenderer, FreeTargetsAreTheFirstEmptyOffScreenIds)
{
    RecordingRenderer r;
    // Id 0 is empty here and still not offered, as it belongs to the window. That leaves 0 free to
    // mean that no id is left, as checked further down.
    EXPECT_EQ(r.FreeTarget(), 1u);
    r.AddTarget(0, new ORenderStates);
    r.AddTarget(1, new ORenderStates);
    r.AddTarget(3, new ORenderStates);
    EXPECT_EQ(r.FreeTarget(), 2u);
    for (unsigned id = 2; id < ORenderer::MAX_RENDER_TARGETS; ++id) {
        r.AddTarget(id, new ORenderStates);
    }
    EXPECT_EQ(r.FreeTarget(), 0u);
    r.RemoveTarget(150);
    EXPECT_EQ(r.FreeTarget(), 150u);
}

TEST(ORenderer, DestructionClearsOnlyItsOwnGlobal)
{
    {
        RecordingRenderer a;
        {
            RecordingRenderer b; // points g_Renderer at b
            a.AddTarget(0, new ORenderStates);
            // Creating b moved the global to b, and selecting a target of a moves it back. When b
            // goes, it must leave a pointer that is no longer its own.
            ASSERT_TRUE(a.SelectRenderTarget(0));
            EXPECT_EQ(g_Renderer, &a);
        }
        EXPECT_EQ(g_Renderer, &a);
    }
    EXPECT_EQ(g_Renderer, nullptr);
}

// The debug lines of the scene node and the camera: states through the
// renderer, every GL call through its table.
TEST(ORenderer, DebugLinesGoThroughTheFunctionTable)
{
    RecordingGL::Reset();
    // The renderer keeps just the address of this table, so the table is declared first and
    // outlives it.
    const OGLFunctions table = RecordingGL::Table();
    RecordingRenderer r;
    r.gl = &table;

    O3D node;
    node.SetPosition(OVector3(1.0f, 2.0f, 3.0f));
    // Width and length are stored one less than they are drawn: 2 gives 3 and 1 gives 2. Intensity
    // is 255 / 255.
    node.axisDisplay = (255u << 24) | (2u << 16) | (1u << 8); // intensity 1, width 3, length 2
    node.Draw();
    EXPECT_EQ(r.calls, std::vector<std::string>({"PushState(true)", "SetTexture", "SetMaterial", "ApplyStates",
                           "PushState(false)"}));
    // Each axis starts at the node's position and runs 2 units, so the x axis goes from 1 to 3.
    EXPECT_EQ(RecordingGL::Take(),
        std::vector<std::string>({"glEnable(GL_LINE_SMOOTH)", "glLineWidth(3)", "glBegin(GL_LINES)",
            "glColor4f(1, 0, 0, 1)", "glVertex3fv(1, 2, 3)", "glVertex3fv(3, 2, 3)",
            "glColor4f(0, 1, 0, 1)", "glVertex3fv(1, 2, 3)", "glVertex3fv(1, 4, 3)",
            "glColor4f(0, 0, 1, 1)", "glVertex3fv(1, 2, 3)", "glVertex3fv(1, 2, 5)",
            "glEnd()", "glDisable(GL_LINE_SMOOTH)"}));

    // The camera's frustum: 12 red edges and 4 white rays, after its axes (none here).
    r.calls.clear();
    OCamera camera;
    camera.Draw();
    const std::vector<std::string> calls = RecordingGL::Take();
    EXPECT_EQ(RecordingGL::Count("glVertex3fv"), 0); // Take cleared the list
    int vertices = 0;
    for (const std::string& call : calls) {
        // Searching from position 0 matches just at the start of the text, so this counts calls by
        // their name.
        vertices += call.rfind("glVertex3fv", 0) == 0 ? 1 : 0;
    }
    // 12 edges and 4 rays make 16 lines with 2 ends each.
    EXPECT_EQ(vertices, 32);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glColor4f(1, 0, 0, 1)"), 12);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glColor4f(1, 1, 1, 1)"), 4);
    EXPECT_EQ(calls.front(), "glEnable(GL_LINE_SMOOTH)");
    EXPECT_EQ(calls.back(), "glDisable(GL_LINE_SMOOTH)");

    // Without a table the states are still set, and nothing reaches GL.
    r.gl = nullptr;
    r.calls.clear();
    node.Draw();
    // The same five state calls as in the first draw.
    EXPECT_EQ(r.calls.size(), 5u);
    EXPECT_TRUE(RecordingGL::Take().empty());
}
