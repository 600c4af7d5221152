/*
 * Checks which OpenGL calls a model makes, by running the OpenGL renderer on a table that records
 * each call as text. A model can send its geometry corner by corner, from vertex arrays or through
 * compiled lists, and a compiled list is preferred to the other two. Matrices, states and
 * materials stay outside the lists. The fixture opens a renderer before each test and then clears
 * the record, so a test sees just the calls its model caused.
 */
#include "scene/OModel.h"

#include "ModelFixture.h"
#include "RecordedRenderer.h"
#include "render/OBlend.h"
#include "render/OGLRenderer.h"
#include "render/OTexture.h"
#include "scene/OAniVectorArray.h"
#include "scene/OGroupModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// An OpenGL renderer on the recording table that may report fewer material
// textures than it has.
class LimitedRenderer : public OGLRenderer {
public:
    using OGLRenderer::OGLRenderer;
    // Lowers the number of units the model may use without changing the extensions the renderer
    // found.
    int GetMaxMaterialTextures() override { return materialTextures; }
    int materialTextures = 8;
};

class ModelDraw : public ::testing::Test {
protected:
    // The extension string must be in place before the renderer opens, because it decides which
    // calls the renderer can use. The final Clear drops whatever was recorded while opening.
    void Open(const std::string& extensions)
    {
        RecordingGL::Reset();
        RecordingGL::Get().extensions = extensions;
        ASSERT_TRUE(window.Create("test", "test", 64, 64, 0));
        renderer = std::make_unique<LimitedRenderer>(RecordingGL::Table());
        ASSERT_TRUE(renderer->Open(&window, &request));
        RecordingGL::Clear();
    }
    void SetUp() override { Open("GL_ARB_multitexture GL_EXT_draw_range_elements"); }
    void TearDown() override
    {
        renderer.reset();
        // The texture names are global, so they are emptied to keep one test's entries out of the
        // next.
        g_TextureNames.clear();
    }

    // The recorded calls that carry geometry, matrices or list names.
    static Calls Geometry()
    {
        // These are matched as prefixes: glDraw covers both element calls, and glEnd() keeps its
        // parentheses so that glEndList stays out.
        static const char* const PREFIXES[] = {"glPushMatrix", "glPopMatrix", "glMultMatrixf", "glBegin", "glEnd()",
            "glVertex", "glNormal", "glTexCoord", "glMultiTexCoord", "glGenLists", "glNewList", "glCallList",
            "glDeleteLists", "glDraw", "glEnableClientState", "glDisableClientState", "glClientActive",
            "glVertexPointer", "glNormalPointer", "glTexCoordPointer"};
        Calls found;
        for (const std::string& call : RecordingGL::Calls()) {
            for (const char* prefix : PREFIXES) {
                if (call.rfind(prefix, 0) == 0) {
                    found.push_back(call);
                    // glVertexPointer fits two prefixes, glVertex and its own; stopping at the
                    // first keeps it from being listed twice.
                    break;
                }
            }
        }
        return found;
    }

    static OPtr<OTexture> Texture(int unit)
    {
        OPtr<OTexture> texture(new OTexture(3, 1));
        texture->unit = static_cast<unsigned short>(unit);
        return texture;
    }

    LogCapture log;
    SurfaceWindow window;
    OVideoBuffer request;
    // Declared last, so it is destroyed before the window and request it was opened with.
    std::unique_ptr<LimitedRenderer> renderer;
};

// The calls of Geometry and those that show the attached blend and the
// part materials being applied.
Calls GeometryAndStates()
{
    // Just the blend switch and the front diffuse colour are collected; vertices and matrices are
    // left to Geometry.
    Calls found;
    for (const std::string& call : RecordingGL::Calls()) {
        if (call == "glEnable(GL_BLEND)" || call.rfind("glMaterialfv(GL_FRONT, GL_DIFFUSE", 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

TEST_F(ModelDraw, StatesMatricesAndPartsComeInTheirOrder)
{
    OModel model;
    // Two parts of one face each, with normals and without texture coordinates. Vertex i lies at
    // (i, 2i, -i); the first face uses vertices 0, 1, 2 and the second 1, 2, 3.
    BuildStripMesh(model, {1, 1}, true, false);
    model.SetMaterials(OArrayPtr<OMaterial>(new OMaterial[1]), 1);
    model.GetMaterial(0)->GetDiffuse().Set(1.0f, 0.0f, 0.0f, 1.0f);
    auto* blend = new OBlend;
    blend->enabled = 1;
    model.AddState(OPtr<O3DState>(blend));
    // The local matrix adds a second glMultMatrixf inside the same push and pop.
    model.SetLocalMatrix(model);
    model.Draw();
    EXPECT_EQ(GeometryAndStates(), (Calls{"glEnable(GL_BLEND)", "glMaterialfv(GL_FRONT, GL_DIFFUSE, (1, 0, 0, 1))"}));
    const Calls expected = {"glPushMatrix", "glMultMatrixf", "glMultMatrixf", "glBegin(GL_TRIANGLES)",
        "glNormal3fv(0, 0, 1)", "glVertex3fv(0, 0, 0)", "glNormal3fv(0, 0, 1)", "glVertex3fv(1, 2, -1)",
        "glNormal3fv(0, 0, 1)", "glVertex3fv(2, 4, -2)", "glEnd()", "glBegin(GL_TRIANGLES)", "glNormal3fv(0, 0, 1)",
        "glVertex3fv(1, 2, -1)", "glNormal3fv(0, 0, 1)", "glVertex3fv(2, 4, -2)", "glNormal3fv(0, 0, 1)",
        "glVertex3fv(3, 6, -3)", "glEnd()", "glPopMatrix"};
    EXPECT_EQ(Geometry(), expected) << Dump(RecordingGL::Calls());
    // The blend goes on before the matrix, the material after it.
    const Calls& all = RecordingGL::Calls();
    // Gives the first exact match, so the earlier of the two matrix calls is compared. The checks
    // ask for matrix, blend, material and then geometry.
    const auto position = [&all](const std::string& call) { return std::find(all.begin(), all.end(), call) - all.begin(); };
    EXPECT_LT(position("glMultMatrixf"), position("glEnable(GL_BLEND)"));
    EXPECT_LT(position("glEnable(GL_BLEND)"), position("glMaterialfv(GL_FRONT, GL_DIFFUSE, (1, 0, 0, 1))"));
    EXPECT_LT(position("glMaterialfv(GL_FRONT, GL_DIFFUSE, (1, 0, 0, 1))"), position("glBegin(GL_TRIANGLES)"));
}

TEST_F(ModelDraw, WithoutUseOfMaterialsOrStatesNoneIsApplied)
{
    OModel model;
    BuildStripMesh(model, {1});
    model.GetMaterial(0)->GetDiffuse().Set(1.0f, 0.0f, 0.0f, 1.0f);
    auto* blend = new OBlend;
    blend->enabled = 1;
    model.AddState(OPtr<O3DState>(blend));
    // A material colour and a blend are both set up above, so it is these two switches that keep
    // them out. The geometry is still drawn.
    model.useMaterials = 0;
    model.statesDisabled = 1;
    model.Draw();
    EXPECT_TRUE(GeometryAndStates().empty()) << Dump(RecordingGL::Calls());
    EXPECT_EQ(RecordingGL::Count("glBegin(GL_TRIANGLES)"), 1);
}

TEST_F(ModelDraw, AnInactiveModelDrawsNothingNotEvenItsAxes)
{
    OModel model;
    BuildStripMesh(model, {2});
    model.axisDisplay = 0xFF000000u;
    model.active = 0;
    model.Draw();
    EXPECT_TRUE(RecordingGL::Calls().empty()) << Dump(RecordingGL::Calls());
}

TEST_F(ModelDraw, ImmediateTextureCoordinatesGoToTheUnitsTheRendererAllows)
{
    // Four textures but two units allowed: 3 corners x 2 units = 6 calls. Coordinates go out even
    // with useMaterials at 0.
    renderer->materialTextures = 2;
    OModel model;
    BuildTriangle(model, OVector3(), OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
    for (int unit = 0; unit < 4; ++unit) {
        ASSERT_EQ(model.GetMaterial(0)->AddTexture(Texture(unit)), unit);
    }
    model.useMaterials = 0;
    model.Draw();
    const Calls expectedCorner = {"glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, (1, 0))",
        "glMultiTexCoord2fvARB(GL_TEXTURE1_ARB, (1, 0))", "glNormal3fv(0, 0, 1)", "glVertex3fv(1, 0, 0)"};
    EXPECT_TRUE(ContainsRun(Geometry(), expectedCorner)) << Dump(Geometry());
    EXPECT_TRUE(RecordingGL::Matching("glMultiTexCoord2fvARB(GL_TEXTURE2_ARB").empty());
    EXPECT_EQ(RecordingGL::Matching("glMultiTexCoord2fvARB").size(), 6u);
}

TEST_F(ModelDraw, WithoutMultitextureOneCoordinateGoesPerCorner)
{
    // SetUp has already opened a renderer, which must be closed before one with other extensions
    // takes its place.
    TearDown();
    Open("GL_EXT_draw_range_elements");
    OModel model;
    BuildTriangle(model, OVector3(), OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, 1.0f, 0.0f));
    model.Draw();
    // Without multitexture, coordinates are sent even though no texture was added to the material.
    EXPECT_EQ(RecordingGL::Matching("glTexCoord2fv").size(), 3u);
    EXPECT_EQ(RecordingGL::Count("glTexCoord2fv(0, 1)"), 1);
    EXPECT_TRUE(RecordingGL::Matching("glMultiTexCoord").empty());
}

TEST_F(ModelDraw, TheFirstCornerDecidesWhatAPartSends)
{
    OModel model;
    BuildStripMesh(model, {2});
    (void)model.GetMaterial(0)->AddTexture(Texture(0));
    OModelFace* faces = model.GetMesh().parts[0].faces.get();
    // Whether a part sends normals is read from its very first corner, so this one gap silences
    // them for all six. The gap on the next line sits in a later corner, so coordinates still go
    // out.
    faces[0].normals[0] = nullptr;
    faces[1].texCoords[2] = nullptr;
    model.Draw();
    EXPECT_TRUE(RecordingGL::Matching("glNormal3fv").empty());
    // The missing coordinate of a later corner is sent as (0, 0).
    EXPECT_EQ(RecordingGL::Matching("glMultiTexCoord2fvARB").size(), 6u);
    EXPECT_EQ(RecordingGL::Count("glMultiTexCoord2fvARB(GL_TEXTURE0_ARB, (0, 0))"), 1);
}

TEST_F(ModelDraw, CompiledListsHoldTheGeometryOnlyAndReplaceEarlierOnes)
{
    OModel model;
    BuildStripMesh(model, {1});
    model.CompileDisplayLists();
    const Calls compiled = {"glGenLists(1) -> 1", "glNewList(1, GL_COMPILE)", "glBegin(GL_TRIANGLES)",
        "glNormal3fv(0, 0, 1)", "glVertex3fv(0, 0, 0)", "glNormal3fv(0, 0, 1)", "glVertex3fv(1, 2, -1)",
        "glNormal3fv(0, 0, 1)", "glVertex3fv(2, 4, -2)", "glEnd()", "glEndList"};
    EXPECT_EQ(RecordingGL::Calls(), compiled) << Dump(RecordingGL::Calls());
    RecordingGL::Clear();
    model.CompileDisplayLists();
    // The old list is deleted before a new name is generated, so recompiling does not pile up
    // lists.
    EXPECT_EQ(RecordingGL::Calls().front(), "glDeleteLists(1, 1)");
    EXPECT_EQ(RecordingGL::Count("glGenLists(1) -> 2"), 1);
    EXPECT_EQ(model.GetMesh().parts[0].displayList, 2u);

    RecordingGL::Clear();
    // Changed after compiling and still seen in the draw, because the list holds no material.
    model.GetMaterial(0)->GetDiffuse().Set(0.0f, 1.0f, 0.0f, 1.0f);
    model.Draw();
    EXPECT_EQ(Geometry(), (Calls{"glPushMatrix", "glMultMatrixf", "glCallList(2)", "glPopMatrix"}));
    EXPECT_EQ(RecordingGL::Count("glMaterialfv(GL_FRONT, GL_DIFFUSE, (0, 1, 0, 1))"), 1);
}

TEST_F(ModelDraw, ClonesDrawThroughThePrototypesLists)
{
    auto prototype = std::make_unique<OModel>();
    BuildStripMesh(*prototype, {1, 1});
    prototype->CompileDisplayLists();
    // The clone shares the parts and with them list names 1 and 2, so destroying the prototype
    // must not delete them. FreeDisplayLists on the clone then does, once for each part.
    OModel clone(prototype.get());
    RecordingGL::Clear();
    clone.Draw();
    EXPECT_EQ(RecordingGL::Count("glCallList(1)"), 1);
    EXPECT_EQ(RecordingGL::Count("glCallList(2)"), 1);
    prototype.reset();
    EXPECT_TRUE(RecordingGL::Matching("glDeleteLists").empty()) << "the clone still holds the parts";
    clone.FreeDisplayLists();
    EXPECT_EQ(RecordingGL::Matching("glDeleteLists"), (Calls{"glDeleteLists(1, 1)", "glDeleteLists(2, 1)"}));
}

TEST_F(ModelDraw, AVertexTrackKeepsTheModelInImmediateMode)
{
    OModel model;
    BuildStripMesh(model, {1});
    auto* track = new OAniVectorArray;
    // The track writes into the model's own vertices, so a list or array built beforehand would
    // keep old positions. Both build calls below therefore leave the model as it is.
    track->SetTarget(model.GetMesh().vertices.get(), model.GetMesh().vertexCount);
    model.AddTrack(OPtr<OAni>(track));
    model.CompileDisplayLists();
    model.BuildVertexArrays();
    EXPECT_TRUE(RecordingGL::Calls().empty());
    model.Draw();
    EXPECT_EQ(RecordingGL::Count("glBegin(GL_TRIANGLES)"), 1);
    EXPECT_TRUE(RecordingGL::Matching("glCallList").empty());
    EXPECT_TRUE(RecordingGL::Matching("glDraw").empty());
}

TEST_F(ModelDraw, VertexArraysDrawEachPartOverItsIndexRange)
{
    OModel model;
    BuildStripMesh(model, {2, 3});
    (void)model.GetMaterial(1)->AddTexture(Texture(0));
    (void)model.GetMaterial(1)->AddTexture(Texture(1));
    model.BuildVertexArrays();
    model.Draw();
    // The arrays hold one entry per corner: 2 faces fill 0 to 5 and 3 faces fill 6 to 14. The
    // first part has no texture and enables no coordinate array; the second sets one for each of
    // its two units. Whatever a part enables it disables again, or its arrays would leak into the
    // next draw.
    const Calls expected = {"glPushMatrix", "glMultMatrixf", "glNormalPointer(GL_FLOAT, 0)",
        "glEnableClientState(GL_NORMAL_ARRAY)", "glVertexPointer(3, GL_FLOAT, 0)",
        "glEnableClientState(GL_VERTEX_ARRAY)", "glDrawRangeElementsEXT(GL_TRIANGLES, 0, 5, 6, GL_UNSIGNED_INT)",
        "glDisableClientState(GL_NORMAL_ARRAY)", "glDisableClientState(GL_VERTEX_ARRAY)",
        "glClientActiveTextureARB(GL_TEXTURE0_ARB)", "glTexCoordPointer(2, GL_FLOAT, 0)",
        "glEnableClientState(GL_TEXTURE_COORD_ARRAY)", "glClientActiveTextureARB(GL_TEXTURE1_ARB)",
        "glTexCoordPointer(2, GL_FLOAT, 0)", "glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
        "glNormalPointer(GL_FLOAT, 0)", "glEnableClientState(GL_NORMAL_ARRAY)", "glVertexPointer(3, GL_FLOAT, 0)",
        "glEnableClientState(GL_VERTEX_ARRAY)", "glDrawRangeElementsEXT(GL_TRIANGLES, 6, 14, 9, GL_UNSIGNED_INT)",
        "glClientActiveTextureARB(GL_TEXTURE0_ARB)", "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
        "glClientActiveTextureARB(GL_TEXTURE1_ARB)", "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
        "glDisableClientState(GL_NORMAL_ARRAY)", "glDisableClientState(GL_VERTEX_ARRAY)", "glPopMatrix"};
    EXPECT_EQ(Geometry(), expected) << Dump(RecordingGL::Calls());
}

TEST_F(ModelDraw, WithoutTheRangeCallStripsAndListsGoToDrawElements)
{
    TearDown();
    Open("");
    OModel model;
    BuildStripMesh(model, {1, 1}, false, true);
    model.BuildVertexArrays();
    // Set after the arrays are built: the flag is read when drawing, where it selects
    // GL_TRIANGLE_STRIP for this part.
    model.GetMesh().parts[1].strip = 1;
    model.Draw();
    EXPECT_EQ(RecordingGL::Matching("glDrawElements"),
        (Calls{"glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT)", "glDrawElements(GL_TRIANGLE_STRIP, 3, GL_UNSIGNED_INT)"}));
    // One coordinate pointer per part, with no unit selected, as there is no multitexture.
    EXPECT_EQ(RecordingGL::Count("glTexCoordPointer(2, GL_FLOAT, 0)"), 2);
    EXPECT_TRUE(RecordingGL::Matching("glNormalPointer").empty());
    EXPECT_TRUE(RecordingGL::Matching("glClientActive").empty());
}

TEST_F(ModelDraw, ListsCompiledFromVertexArraysHoldTheArrayDraw)
{
    OModel model;
    BuildStripMesh(model, {1});
    model.BuildVertexArrays();
    model.CompileDisplayLists();
    // The array draw is recorded while the list is being compiled; the later draw calls the list
    // and leaves the arrays alone.
    EXPECT_EQ(RecordingGL::Count("glDrawRangeElementsEXT(GL_TRIANGLES, 0, 2, 3, GL_UNSIGNED_INT)"), 1);
    RecordingGL::Clear();
    model.Draw();
    EXPECT_EQ(RecordingGL::Count("glCallList(1)"), 1);
    EXPECT_TRUE(RecordingGL::Matching("glDraw").empty());
}

TEST_F(ModelDraw, WithoutARendererNothingIsCalled)
{
    OModel model;
    BuildStripMesh(model, {1});
    renderer.reset();
    // Destroying the renderer clears the global pointer, and the four model calls below have to
    // cope with that.
    ASSERT_EQ(g_Renderer, nullptr);
    RecordingGL::Clear();
    model.CompileDisplayLists();
    model.Draw();
    model.BuildVertexArrays();
    model.FreeDisplayLists();
    EXPECT_TRUE(RecordingGL::Calls().empty());
    EXPECT_EQ(model.GetMesh().parts[0].displayList, 0u);
    // The index data is still built without a renderer: one face gives three indices. No list can
    // be made, so its name stays 0.
    EXPECT_EQ(model.GetMesh().parts[0].indexCount, 3);
}

TEST_F(ModelDraw, GroupsCompileTheirOwnPartsAndEachChilds)
{
    OGroupModel group;
    BuildStripMesh(group, {1});
    OPtr<OModel> child(new OModel);
    BuildStripMesh(*child, {2});
    group.AddChild(child);
    group.CompileDisplayLists();
    EXPECT_EQ(RecordingGL::Matching("glNewList"), (Calls{"glNewList(1, GL_COMPILE)", "glNewList(2, GL_COMPILE)"}));
    // Compiling visits the children without applying any matrix; matrices belong to drawing.
    EXPECT_TRUE(RecordingGL::Matching("glPushMatrix").empty());
    RecordingGL::Clear();
    group.Draw();
    // List 1 is the group's own part and list 2 the child's.
    EXPECT_EQ(RecordingGL::Matching("glCallList"), (Calls{"glCallList(1)", "glCallList(2)"}));
    EXPECT_TRUE(RecordingGL::Matching("glBegin").empty());
    RecordingGL::Clear();
    group.CompileDisplayLists();
    EXPECT_EQ(RecordingGL::Matching("glDeleteLists"), (Calls{"glDeleteLists(1, 1)", "glDeleteLists(2, 1)"}));
}
}
