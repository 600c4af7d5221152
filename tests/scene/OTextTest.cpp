/*
 * Checks what OText::Draw sends to OpenGL by giving the renderer a table of recording functions
 * and reading the calls back as strings. The fixture opens a renderer on a small window and clears
 * the record, so a test sees just the calls made by its own drawing. Some tests compare the exact
 * order of the geometry, others the relative position or number of single calls. Draw finds its
 * renderer through the global g_Renderer.
 */
#include "scene/OText.h"

#include "GlyphFixture.h"
#include "RecordedRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {
// Holds an open recording renderer and a text with glyphs for 'A', 'B' and '?'. Tests set the text
// themselves.
class TextDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingGL::Reset();
        ASSERT_TRUE(window.Create("test", "test", 64, 64, 0));
        renderer = std::make_unique<OGLRenderer>(RecordingGL::Table());
        ASSERT_TRUE(renderer->Open(&window, &request));
        text.glyphs = MakeGlyphTable("AB?");
        // Opening the renderer makes OpenGL calls too. They are dropped here, otherwise the tests
        // that expect an empty record would fail.
        RecordingGL::Clear();
    }
    void TearDown() override
    {
        renderer.reset();
        // This global outlives the fixture, so it is emptied to keep names from reaching the next
        // test.
        g_TextureNames.clear();
    }

    // Picks the matrix and vertex calls out of the record in their original order, so that state
    // changes between them do not disturb an exact comparison. The break keeps a call from being
    // added twice.
    static Calls Geometry()
    {
        Calls found;
        for (const std::string& call : RecordingGL::Calls()) {
            for (const char* prefix : {"glPushMatrix", "glPopMatrix", "glMultMatrixf", "glBegin", "glEnd()", "glVertex",
                     "glTexCoord"}) {
                if (call.rfind(prefix, 0) == 0) {
                    found.push_back(call);
                    break;
                }
            }
        }
        return found;
    }
    // Index of the first call equal to the string. A missing call gives the total number of calls,
    // so an EXPECT_LT whose left side never happened fails.
    static long Position(const std::string& call)
    {
        const Calls& all = RecordingGL::Calls();
        return std::find(all.begin(), all.end(), call) - all.begin();
    }

    LogCapture log;
    SurfaceWindow window;
    OVideoBuffer request;
    std::unique_ptr<OGLRenderer> renderer;
    OText text;
};

TEST_F(TextDraw, OneTexturedQuadPerGlyphThroughTheScreenCameraThenTheCursor)
{
    text.SetText("AB");
    text.SetVisibleSize(8, 1); // an edit field always has a column count
    text.SetEditing(true);
    text.Draw();
    // 'A' is cell 65 of the fixture's 16 × 16 grid: column 1, row 4 from the top.
    const Calls expected = {"glPushMatrix", "glMultMatrixf", "glBegin(GL_QUADS)",
        "glTexCoord2fv(0.0625, 0.6875)", "glVertex3fv(0, 0, 0)", "glTexCoord2fv(0.125, 0.6875)",
        "glVertex3fv(20, 0, 0)", "glTexCoord2fv(0.125, 0.75)", "glVertex3fv(20, 20, 0)",
        "glTexCoord2fv(0.0625, 0.75)", "glVertex3fv(0, 20, 0)", "glEnd()", "glBegin(GL_QUADS)",
        "glTexCoord2fv(0.125, 0.6875)", "glVertex3fv(20, 0, 0)", "glTexCoord2fv(0.1875, 0.6875)",
        "glVertex3fv(40, 0, 0)", "glTexCoord2fv(0.1875, 0.75)", "glVertex3fv(40, 20, 0)",
        "glTexCoord2fv(0.125, 0.75)", "glVertex3fv(20, 20, 0)", "glEnd()",
        // The cursor: untextured, at depth 1, after the last character.
        "glBegin(GL_QUADS)", "glVertex3fv(40, 0, 1)", "glVertex3fv(44, 0, 1)", "glVertex3fv(44, 20, 1)",
        "glVertex3fv(40, 20, 1)", "glEnd()", "glPopMatrix"};
    // 'A' spans u from 1/16 = 0.0625 to 2/16 = 0.125. As v counts from the bottom, row 4 from the
    // top spans 1 - 5/16 = 0.6875 to 1 - 4/16 = 0.75. The corners run bottom left, bottom right,
    // top right, top left. With two characters of 20 the cursor starts at x 40.
    EXPECT_EQ(Geometry(), expected) << Dump(RecordingGL::Calls());
    // The screen camera's 1024 × 768 view, then blending on and depth testing off.
    EXPECT_LT(Position("glOrtho(-512, 512, -384, 384, 0.5, 1000)"), Position("glMultMatrixf"))
        << Dump(RecordingGL::Calls());
    EXPECT_LT(Position("glEnable(GL_BLEND)"), Position("glBegin(GL_QUADS)"));
    EXPECT_LT(Position("glDisable(GL_DEPTH_TEST)"), Position("glBegin(GL_QUADS)"));
}

TEST_F(TextDraw, InTheCurrentFrameWithoutTheScreenCamera)
{
    // Without screen space Draw leaves the projection alone and draws under the matrices already
    // set.
    text.screenSpace = 0;
    text.SetText("A");
    text.Draw();
    EXPECT_EQ(RecordingGL::Matching("glOrtho").size(), 0u) << Dump(RecordingGL::Calls());
    EXPECT_EQ(RecordingGL::Count("glBegin(GL_QUADS)"), 1);
}

TEST_F(TextDraw, NothingWithoutGlyphsWhileInactiveOrWithoutARenderer)
{
    text.SetText("AB");
    text.active = 0;
    text.Draw();
    text.active = 1;
    // This text never gets a glyph table, so it has nothing to draw with even though it is active.
    OText bare;
    bare.SetText("AB");
    bare.Draw();
    EXPECT_TRUE(RecordingGL::Calls().empty()) << Dump(RecordingGL::Calls());

    ORenderer* current = g_Renderer;
    g_Renderer = nullptr;
    text.Draw();
    // Put back before the check, since the global is shared with whatever runs after this.
    g_Renderer = current;
    EXPECT_TRUE(RecordingGL::Calls().empty());
}

TEST_F(TextDraw, OpenGLErrorsAreLoggedUpToTenAndDrawingGoesOn)
{
    // Twelve errors wait and ten are read, so two remain. The first differs from the rest so that
    // both messages can be told apart in the log.
    RecordingGL::Get().errors.assign(12, GL_INVALID_ENUM);
    RecordingGL::Get().errors[0] = GL_INVALID_VALUE;
    text.SetText("A");
    text.Draw();
    EXPECT_EQ(RecordingGL::Get().errors.size(), 2u); // ten read, the rest left
    // The matrix is still popped after errors; otherwise the stack would grow with each failing
    // draw.
    EXPECT_EQ(RecordingGL::Count("glPopMatrix"), 1);
    int logged = 0;
    for (const std::string& line : log.Lines()) {
        // The searched string includes the place of the logging statement in OText.cpp, so moving
        // that statement means adapting the strings in this test.
        logged += line.find(":311 GL error - ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logged, 10);
    EXPECT_TRUE(log.Contains("OText.cpp:311 GL error - invalid value"));
    EXPECT_TRUE(log.Contains("OText.cpp:311 GL error - invalid enumerant"));
}

// Needs no fixture because constructing a text does not touch OpenGL. These defaults are what a
// text draws with until its owner changes them.
TEST(OText, StartsInScreenSpaceWithUnlitWhiteMaterialsAndBlending)
{
    OText text;
    EXPECT_EQ(text.screenSpace, 1);
    EXPECT_EQ(text.textMaterial.flags, OMaterial::FLAG_FRONT);
    EXPECT_EQ(text.textMaterial.diffuse, OVector4(1, 1, 1, 1));
    EXPECT_EQ(text.textMaterial.ambient, OVector4(1, 1, 1, 1));
    EXPECT_EQ(text.cursorMaterial.flags, OMaterial::FLAG_FRONT);
    EXPECT_EQ(text.blend.enabled, 1);
    EXPECT_EQ(text.blend.source.code, 3);
    EXPECT_EQ(text.blend.destination.code, 5);
    EXPECT_EQ(text.depthTest.enabled, 0);
    EXPECT_EQ(text.depthTest.function, 1);
    // The write flag is on although the test is off; OpenGL writes no depth while depth testing is
    // disabled.
    EXPECT_EQ(text.depthTest.depthWrite, 1);
    EXPECT_FALSE(text.glyphs);
    EXPECT_EQ(text.GetBytes(), nullptr);
}
} // namespace
