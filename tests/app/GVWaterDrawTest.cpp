/*
 * Checks the OpenGL calls with which the water draws its floor and its surface, using a recorder
 * in place of a driver. The fixture bends a 4 x 4 grid, clears the record and lets a test draw;
 * the recorded geometry is then compared as text with strips built from the water's own getters.
 * State calls such as blending and depth are looked up separately in the same record.
 */
#include "app/scene/GVWater.h"

#include "RecordedRenderer.h"
#include "render/ODepthTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {
// Calls are compared as text, so %g has to give the same digits as the recorder does.
std::string Vec(const float* v, int n)
{
    std::string text = "(";
    for (int i = 0; i < n; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(v[i]));
        text += (i > 0 ? ", " : "") + std::string(number);
    }
    return text + ")";
}

class WaterDraw : public RecordedRenderer {
protected:
    void Configure() override { RecordingGL::Get().extensions = extensions; }
    void SetUp() override
    {
        RecordedRenderer::SetUp();
        water.Init(OVector3(0.0f, 0.0f, -2.0f), 4.0f, 4.0f, 4, 4);
        // The wave, the disturbance and one update bend the surface. On flat water a wrong height
        // or normal could pass unnoticed.
        water.SetWave(0.002f, 40.0f, OVector3(0.7f, 0.4f, 0.0f));
        water.Disturb(1, 2, 30.0f, 0.0f);
        water.Update(16.0f);
        // Drops the calls made while setting up, so that a test sees only those of its own
        // drawing.
        RecordingGL::Clear();
    }

    // The geometry calls in order.
    static Calls Geometry()
    {
        Calls geometry;
        for (const std::string& call : RecordingGL::Calls()) {
            // rfind with position 0 tests for a prefix. Coordinate calls are kept too, so that
            // unexpected ones break the comparison.
            if (call.rfind("glBegin", 0) == 0 || call == "glEnd()" || call.rfind("glNormal3fv", 0) == 0
                || call.rfind("glVertex3fv", 0) == 0 || call.rfind("glMultiTexCoord", 0) == 0) {
                geometry.push_back(call);
            }
        }
        return geometry;
    }

    // One quad strip a row pair: cells (i, k) then (i, k + 1) for every column.
    Calls Strips(bool floor, bool texCoords) const
    {
        Calls expected;
        // Four rows give 3 strips of 4 × 2 = 8 vertices. Writing the bound as k + 1 keeps an empty
        // grid from wrapping 0 - 1 to a huge unsigned number.
        for (unsigned k = 0; k + 1 < water.GetRows(); ++k) {
            expected.push_back("glBegin(GL_QUAD_STRIP)");
            for (unsigned i = 0; i < water.GetColumns(); ++i) {
                for (unsigned j = k; j <= k + 1; ++j) {
                    // OpenGL gives a vertex the coordinate and normal that are current when the
                    // vertex call comes, so both have to precede it.
                    if (texCoords) {
                        expected.push_back(
                            "glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, " + Vec(&water.GetFloorTexCoord(i, j).x, 2) + ")");
                    }
                    expected.push_back("glNormal3fv" + Vec(&water.GetCellNormal(i, j).x, 3));
                    OVector3 p = water.GetSurfacePosition(i, j);
                    if (floor) {
                        p.z = 0.0f;
                    }
                    expected.push_back("glVertex3fv" + Vec(&p.x, 3));
                }
            }
            expected.push_back("glEnd()");
        }
        return expected;
    }

    static OPtr<OTexture> Picture()
    {
        OPtr<OTexture> texture(new OTexture(3, 1));
        texture->Create(2, 4, 4, 9, true);
        return texture;
    }

    std::string extensions = "GL_ARB_multitexture";
    GVWater water;
};

TEST_F(WaterDraw, TheFloorIsFlatAndTakesTheBentCoordinatesOnlyWithAPicture)
{
    ASSERT_NE(water.GetCellNormal(1, 1), OVector3(0.0f, 0.0f, 1.0f)) << "the surface is not flat";
    water.DrawCaustics();
    EXPECT_EQ(Geometry(), Strips(true, false)) << Dump(RecordingGL::Calls());
    // Unlit in the water's colour.
    const Calls all = RecordingGL::Take();
    // Take has also emptied the record; otherwise the strips of this first drawing would still be
    // there when the second is compared.
    EXPECT_TRUE(ContainsRun(all, {"glDisable(GL_LIGHTING)", "glColor4fv(0, 0.3, 0.75, 0.5)"})) << Dump(all);

    water.SetBackground(*Picture());
    water.DrawCaustics();
    EXPECT_EQ(Geometry(), Strips(true, true)) << Dump(RecordingGL::Calls());
    // GL_REPLACE shows the picture in its own colours, untinted by the water's.
    EXPECT_TRUE(ContainsRun(RecordingGL::Calls(), {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)"}))
        << Dump(RecordingGL::Calls());

    // Whatever depth test was in force, the floor is drawn through a writing LESS one.
    ODepthTest readOnlyAlways(7, 1);
    readOnlyAlways.Apply();
    // Cleared after Apply, so the depth calls found below can only come from DrawCaustics.
    RecordingGL::Clear();
    water.DrawCaustics();
    EXPECT_TRUE(ContainsRun(RecordingGL::Calls(), {"glDepthFunc(GL_LESS)", "glDepthMask(1)"}))
        << Dump(RecordingGL::Calls());
}

TEST_F(WaterDraw, TheSurfaceIsBlendedAndSendsNoCoordinates)
{
    OTexture reflection(3, 1);
    reflection.image = Picture()->image;
    water.SetTextures(OProjTexture(), reflection);
    water.DrawReflection();
    EXPECT_EQ(Geometry(), Strips(false, false)) << Dump(RecordingGL::Calls());
    EXPECT_TRUE(ContainsRun(RecordingGL::Calls(), {"glEnable(GL_BLEND)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"}))
        << Dump(RecordingGL::Calls());
}

TEST_F(WaterDraw, NothingIsDrawnWithoutARendererOrAGrid)
{
    ORenderer* const current = g_Renderer;
    g_Renderer = nullptr;
    water.DrawCaustics();
    water.DrawReflection();
    // The second half needs the renderer again, to show that an empty grid alone stops the
    // geometry. Only geometry is checked there, so state calls may still occur.
    g_Renderer = current;
    EXPECT_TRUE(RecordingGL::Calls().empty()) << Dump(RecordingGL::Calls());
    water.Init(OVector3(), 0.0f, 0.0f, 0, 0);
    water.DrawCaustics();
    water.DrawReflection();
    EXPECT_TRUE(Geometry().empty());
}

class WaterDrawWithoutMultitexture : public WaterDraw {
protected:
    void Configure() override { RecordingGL::Get().extensions = ""; }
};

// The same picture that brings coordinates into the strips of the first test leaves them out here,
// while normals and vertices stay the same.
TEST_F(WaterDrawWithoutMultitexture, TheFloorSendsNoCoordinates)
{
    water.SetBackground(*Picture());
    water.DrawCaustics();
    EXPECT_EQ(Geometry(), Strips(true, false)) << Dump(RecordingGL::Calls());
}
}
