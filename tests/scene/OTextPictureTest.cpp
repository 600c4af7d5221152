#include "scene/OText.h"

#include "render/OffscreenWindow.h"
#include "render/OGLRenderer.h"
#include "render/OTextureLoader.h"
#include "scene/OFontSheet.h"
#include "support/GoldenPicture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// The band of the 1024 × 768 screen the texts are drawn in, window pixels.
constexpr int BAND_X = 0;
constexpr int BAND_Y = 548;
constexpr int BAND_WIDTH = 640;
constexpr int BAND_HEIGHT = 220;
const std::string GOLDEN = std::string(GLIMMER_SOURCE_DIR) + "/tests/scene/golden/text_shot.ppm";

OPtr<OTexture> LoadSheet(const OFontSheet& sheet)
{
    return OPtr<OTexture>(
        LoadTexture(std::string(GLIMMER_RUN_DIR) + "/" + sheet.path, 2, true, PPathOrigin::USER));
}

// The game's three sheets in one table, as the screens set them up.
void PlaceText(OText& text, const OArrayPtr<OGlyph>& glyphs, const char* s, float x, float y)
{
    text.glyphs = glyphs;
    text.SetText(s);
    text.SetPosition(OVector3(x, y, 0.0f));
}

// The screen texts of the game drawn through g_ScreenCamera on Mesa's
// offscreen driver, over a water colour, against the golden picture that
// tests/scene/golden/make_text_golden.sh makes.
TEST(TextPicture, ScreenTextsMatchTheGoldenPicture)
{
    DriverAllocations driver;
    OVideoBuffer request;
    request.colorBits = 24;
    request.alphaBits = 8;
    request.depthBits = 24;
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, 1024, 768);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));

    const OPtr<OTexture> letters = LoadSheet(FONT_LETTERS);
    const OPtr<OTexture> german = LoadSheet(FONT_GERMAN);
    const OPtr<OTexture> digits = LoadSheet(FONT_DIGITS);
    ASSERT_TRUE(letters && german && digits);
    OArrayPtr<OGlyph> glyphs = OGlyph::NewTable();
    OGlyph::SetupSheet(glyphs, letters, FONT_LETTERS);
    OGlyph::SetupSheet(glyphs, german, FONT_GERMAN);
    OGlyph::SetupSheet(glyphs, digits, FONT_DIGITS);

    glClearColor(0.08f, 0.32f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The metrics the game's texts use: a hint's, the level banner's, a screen table's.
    OText title;
    PlaceText(title, glyphs, "Glimmerdeep 1234567890 ?", 20, 730);
    title.SetCharMetrics(30, 30, -0.4f, 0);
    OText umlauts;
    PlaceText(umlauts, glyphs, "\xC0\xC5\xCE\xD3\xF6 \xE0\xE5\xEE\xF3 3 Farben \xF3" "brig!", 20, 700);
    umlauts.SetCharMetrics(30, 30, -0.4f, 0);
    OText banner;
    PlaceText(banner, glyphs, "LEVEL 12", 320, 640);
    banner.SetCharMetrics(50, 50, -0.2f, 0);
    banner.alignment = 1;
    // Two lines, tinted as owners tint their texts, and a byte without a glyph.
    OText tinted;
    PlaceText(tinted, glyphs, "Ver\xE0ndert die Farbe der Blasen\nSuperstar - Zerst\xEErt alle \xE4", 20, 600);
    tinted.SetCharMetrics(20, 25, -0.35f, -0.1f);
    tinted.textMaterial.diffuse.Set(1.0f, 0.85f, 0.3f, 1.0f);
    tinted.textMaterial.ambient.Set(1.0f, 0.85f, 0.3f, 1.0f);
    // An edit field with its cursor.
    OText field;
    PlaceText(field, glyphs, "Name", 440, 560);
    field.SetCharMetrics(20, 25, -0.35f, 0);
    field.SetVisibleSize(9, 1);
    field.SetEditing(true);
    for (OText* text : {&title, &umlauts, &banner, &tinted, &field}) {
        text->Draw();
    }
    glFinish();
    const PpmPicture shot = PpmPicture::ReadFrameBuffer(BAND_X, BAND_Y, BAND_WIDTH, BAND_HEIGHT);
    ASSERT_TRUE(shot.Write("text_shot.ppm"));
    EXPECT_EQ(glyphs[0xE4].corners[0], glyphs['?'].corners[0]);

    ExpectLikeGolden(shot, GOLDEN, "tests/scene/golden/make_text_golden.sh");
    renderer.reset();
}
} // namespace
