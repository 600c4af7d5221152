#include "ui/O3DCheckbox.h"
#include "ui/O3DEdit.h"
#include "ui/O3DInterface.h"
#include "ui/O3DSlider.h"

#include "ModelKit.h"
#include "core/OChunkReader.h"
#include "render/OCamera.h"
#include "render/OffscreenWindow.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OTextureLoader.h"
#include "scene/OFontSheet.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
constexpr int WIDTH = 640;
constexpr int HEIGHT = 400;
const std::string GOLDEN = std::string(GLIMMER_SOURCE_DIR) + "/tests/ui/golden/screen_shot.ppm";

MkLook Colour(float r, float g, float b)
{
    MkLook look;
    look.diffuse = OVector4(r, g, b, 1.0f);
    look.ambient = OVector4(r, g, b, 1.0f);
    return look;
}

// A box covering window pixels x0..x1, y0..y1 and reaching front toward the
// viewer, modelled as the game's screens are: in the x-z plane (z = -window
// y), y toward the viewer, for the screen turns a quarter about x. An anchor
// keeps its frame at the origin.
OPtr<OModel> ScreenBox(const char* name, float x0, float y0, float x1, float y1, const MkLook& look,
    float front = 2.0f, bool anchor = false)
{
    const OVector3 min(x0, front - 4.0f, -y1);
    const OVector3 max(x1, front, -y0);
    OPtr<OModel> box = MkBox(name, max - min, look);
    const OVector3 centre = (min + max) * 0.5f;
    if (anchor) {
        OMesh& mesh = box->GetMesh();
        for (int i = 0; i < mesh.vertexCount; ++i) {
            mesh.vertices[i] = mesh.vertices[i] + centre;
        }
    } else {
        box->SetPosition(centre);
    }
    return box;
}

bool MakePictureScreen(const std::string& path)
{
    const MkLook normal = Colour(0.35f, 0.45f, 0.7f);
    const MkLook active = Colour(0.95f, 0.8f, 0.2f);
    const MkLook pressed = Colour(0.9f, 0.3f, 0.25f);
    OPtr<OModel> thumb = ScreenBox("thumb", -12, -12, 12, 12, Colour(0.9f, 0.9f, 0.95f), 4.0f);
    // The track places the box (its centre 2 toward the viewer, in front of
    // the slider's track): it slides from x 120 to 520.
    MkMoveTrack(*thumb, {{120, 2, -60}, {520, 2, -60}}, 1000.0f);
    OPtr<OModel> screen = MkGroup("picture_screen",
        {
            ScreenBox("b1_n", 40, 300, 200, 360, normal), ScreenBox("b1_a", 40, 300, 200, 360, active),
            ScreenBox("b1_p", 40, 300, 200, 360, pressed),
            ScreenBox("b2_n", 240, 300, 400, 360, normal), ScreenBox("b2_a", 240, 300, 400, 360, active),
            ScreenBox("b2_p", 240, 300, 400, 360, pressed),
            ScreenBox("b3_n", 440, 300, 600, 360, normal), ScreenBox("b3_a", 440, 300, 600, 360, active),
            ScreenBox("b3_p", 440, 300, 600, 360, pressed),
            ScreenBox("off", 40, 180, 100, 240, Colour(0.3f, 0.3f, 0.3f)),
            ScreenBox("on", 40, 180, 100, 240, Colour(0.3f, 0.85f, 0.4f)),
            MkGroup("field_group",
                {ScreenBox("field", 160, 180, 600, 240, Colour(0.15f, 0.2f, 0.4f)),
                    ScreenBox("field_text", 180, 195, 580, 225, normal, 4.0f, true)}),
            ScreenBox("track", 120, 54, 520, 66, Colour(0.5f, 0.55f, 0.6f)),
            MkGroup("thumb_group", {thumb}),
        });
    return MkSaveModels(path, {screen});
}

// A screen of the fixture drawn through the UI camera on Mesa's offscreen
// driver: one button in each look, a check box set, an edit field with text
// and its cursor, and a slider at 0.75; compared with the golden picture that
// tests/ui/golden/make_screen_golden.sh makes.
TEST(ScreenPicture, ControlsMatchTheGoldenPicture)
{
    DriverAllocations driver;
    OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, WIDTH, HEIGHT);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));
    const OCamera saved = g_UICamera;

    OGroupModel scene;
    {
        // The temporary folder is the current one only while the file is made.
        TempFolder folder;
        const std::string path = folder.Path() + "/screen.yrn";
        ASSERT_TRUE(MakePictureScreen(path));
        OChunkReader reader;
        ASSERT_EQ(reader.Open(path, PPathOrigin::USER), 1);
        ASSERT_TRUE(scene.Read(reader, 0));
    }

    g_UICamera = OCamera();
    g_UICamera.enabled = 1;
    g_UICamera.SetProjection(static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.1f, 1000.0f, 0);
    g_UICamera.SetPosition(OVector3(WIDTH / 2.0f, HEIGHT / 2.0f, 10.0f));
    O3DInterface ui;
    ui.SetViewportSize(WIDTH, HEIGHT);
    auto* normal = new O3DButton(&scene, "b1_n", "b1_a", "b1_p", nullptr);
    auto* focused = new O3DButton(&scene, "b2_n", "b2_a", "b2_p", nullptr);
    auto* pressed = new O3DButton(&scene, "b3_n", "b3_a", "b3_p", nullptr);
    auto* box = new O3DCheckbox(&scene, "off", nullptr, nullptr, "on", nullptr, nullptr);
    auto* field = new O3DEdit(&scene, "field", nullptr, nullptr, "field_text");
    auto* slider = new O3DSlider(&scene, "track", nullptr, nullptr, "thumb", nullptr, nullptr);
    for (OControl* control : std::initializer_list<OControl*>{normal, focused, pressed, box, field, slider}) {
        ui.AddChild(control);
    }

    OArrayPtr<OGlyph> glyphs = OGlyph::NewTable();
    const OPtr<OTexture> letters(
        LoadTexture(std::string(GLIMMER_RUN_DIR) + "/" + FONT_LETTERS.path, 2, true, PPathOrigin::USER));
    ASSERT_TRUE(letters);
    OGlyph::SetupSheet(glyphs, letters, FONT_LETTERS);
    OText* label = field->GetLabel();
    label->glyphs = glyphs;
    label->SetCharMetrics(26, 30, -0.35f, 0);
    label->SetVisibleSize(16, 1);
    field->SetText("Nemo");

    // As a screen's set-up: the quarter turn, then the buttons refresh.
    scene.RotateX(1.5707964f);
    ui.Refresh();
    ui.SortChildren();
    focused->SetState(CTRL_FOCUS, false);
    field->SetState(CTRL_FOCUS, true);
    focused->SetState(CTRL_HOVER, true);
    pressed->SetState(CTRL_PRESSED, true);
    box->Select(1);
    slider->SetValue(0.75f);
    EXPECT_EQ(focused->GetState() & O3DButton::LOOKS, BTN_ACTIVE);
    EXPECT_EQ(pressed->GetState() & O3DButton::LOOKS, BTN_PRESSED);
    EXPECT_TRUE(label->IsEditing());
    // The controls hit where they are drawn.
    EXPECT_EQ(ui.HitTestF(120, 330), normal);
    EXPECT_EQ(ui.HitTestF(420, 60), slider->GetThumb());

    OLight light(0);
    light.enabled = 1;
    light.frame.SetIdentity();
    OVector3 direction(0.3f, -0.4f, -1.0f);
    light.SetAxis(2, direction.Normalize());
    light.SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
    glClearColor(0.05f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer->SetCamera(&g_UICamera);
    renderer->SetLight(&light);
    scene.Draw();
    glFinish();
    const PpmPicture shot = PpmPicture::ReadFrameBuffer(0, 0, WIDTH, HEIGHT);
    ASSERT_TRUE(shot.Write("screen_shot.ppm"));
    g_UICamera = saved;

    ExpectLikeGolden(shot, GOLDEN, "tests/ui/golden/make_screen_golden.sh");
    renderer.reset();
}
} // namespace
