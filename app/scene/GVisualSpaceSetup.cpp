// The level set-up: cursors, camera, lights, models, fonts and the two
// backgrounds.
#include "app/scene/GVisualSpace.h"

#include "app/scene/GResources.h"
#include "core/OMatrix4.h"
#include "render/OBlend.h"
#include "scene/BuildGridMesh.h"
#include "scene/OFontSheet.h"
#include "scene/OGlyph.h"

namespace {
constexpr float MINUS_HALF_PI = -1.5707964f;
constexpr float CURSOR_SIZE = 40.0f;
constexpr float SCREEN_WIDTH = 1024.0f;
constexpr float SCREEN_HEIGHT = 768.0f;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 1000.0f;
constexpr int CLEAR_ALL = 14;
constexpr float LEVEL_FONT_SIZE = 50.0f;
constexpr float MESSAGE_FONT_SIZE = 40.0f;
constexpr float FONT_SPACING = -0.2f;
constexpr int NO_SPOT = 90;
constexpr float FOV = 31.086586f;

// What the two backgrounds differ in.
struct Background {
    OVector3 cameraPosition;
    OVector3 cameraAxes[3];
    short landscape;
    OVector3 flowerPosition;
};

const Background ARCADE = {OVector3(0.000004f, 31.850607f, -42.273918f),
    {OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, -0.829039f, -0.559194f), OVector3(0.0f, 0.559194f, -0.829039f)},
    GResources::MODEL_LANDSCAPE_ARCADE, OVector3(11.0f, 15.0f, -0.65f)};
const Background STRATEGY = {OVector3(0.000004f, 24.429525f, -38.208294f),
    {OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, -0.848049f, -0.529921f), OVector3(0.0f, 0.529921f, -0.848049f)},
    GResources::MODEL_LANDSCAPE_STRATEGY, OVector3(9.5f, 11.0f, -0.65f)};

void MakeCursor(OModel& cursor, short texture, const OPtr<O3DState>& blend)
{
    BuildGridMesh(cursor, CURSOR_SIZE, CURSOR_SIZE, 1, 1, 1.0f, 1.0f);
    OMaterial* material = cursor.GetMaterial(0);
    if (material != nullptr) {
        material->AddTexture(g_Resources.GetTexture(texture));
    }
    cursor.ClearStates();
    if (material != nullptr) {
        material->flags &= ~OMaterial::FLAG_LIT;
        material->GetDiffuse().Set(1.0f, 1.0f, 1.0f, 1.0f);
        material->GetAmbient().Set(1.0f, 1.0f, 1.0f, 1.0f);
        material->GetSpecular().Set(1.0f, 1.0f, 1.0f, 1.0f);
    }
    cursor.AddState(blend);
}

void SetupLight(OLight& light, int index, float ambient, float ambientAlpha)
{
    light.index = index;
    light.positional = 1;
    light.SetAmbient(ambient, ambient, ambient, ambientAlpha);
    light.SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    light.SetSpecular(0.2f, 0.2f, 0.2f, 1.0f);
    light.spotCutoff = NO_SPOT;
}
} // namespace

void GVisualSpace::SetupLevel(GGame* g, int w, int h, bool isArcade)
{
    // The snapshot of the fade cover and the dragonfly's reset come with
    // their classes.
    SetupLevelVisuals(g, w, h, isArcade);
}

void GVisualSpace::SetupFont(OText& banner, float charSize)
{
    OArrayPtr<OGlyph> table = OGlyph::NewTable();
    OGlyph::SetupSheet(table, g_Resources.GetTexture(GResources::TEXTURE_LETTERS), FONT_LETTERS);
    OGlyph::SetupSheet(table, g_Resources.GetTexture(GResources::TEXTURE_GERMAN), FONT_GERMAN);
    OGlyph::SetupSheet(table, g_Resources.GetTexture(GResources::TEXTURE_NUMBERS), FONT_DIGITS);
    banner.glyphs = table;
    banner.SetVisibleSize(0, 0);
    banner.SetCharMetrics(charSize, charSize, FONT_SPACING, 0.0f);
}

void GVisualSpace::SetupLevelVisuals(GGame* g, int w, int h, bool isArcade)
{
    fieldWidth = w;
    fieldHeight = h;
    game = g;

    OPtr<O3DState> cursorBlend(new OBlend());
    cursorBlend->enabled = 1;
    MakeCursor(gameCursor, GResources::TEXTURE_CURSOR, cursorBlend);
    MakeCursor(screenCursor, GResources::TEXTURE_SCREEN_CURSOR, cursorBlend);
    arcade = isArcade;

    camera.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    camera.SetProjection(0.0f, 0.0f, NEAR_PLANE, FAR_PLANE, true);
    camera.SetClearFlags(CLEAR_ALL);

    waterColumns = WATER_CELLS;
    waterRows = WATER_CELLS;

    flowerModel.CloneFrom(g_Resources.GetModel(GResources::MODEL_FLOWER).Get());
    flowerModel.RotateX(MINUS_HALF_PI);
    menuModel.CloneFrom(g_Resources.GetModel(GResources::MODEL_MENU).Get());

    if (isArcade) {
        LoadArcadeBackground();
    } else {
        LoadStrategyBackground();
    }

    // A disabled global ambient term: the lights alone light the scene.
    OLight ambient(-1);
    ambient.Disable();
    SetupLight(lightA, 0, 0.2f, 0.2f);
    SetupLight(lightB, 1, 0.0f, 1.0f);

    g_ScreenCamera.SetProjection(SCREEN_WIDTH, SCREEN_HEIGHT, NEAR_PLANE, FAR_PLANE, false);
    g_ScreenCamera.SetPosition(OVector3(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f, 100.0f));

    SetupFont(levelBanner, LEVEL_FONT_SIZE);
    levelBanner.SetText("LEVEL ");
    levelBanner.active = 0;
    SetupFont(messageBanner, MESSAGE_FONT_SIZE);
    messageBanner.active = 0;

    // Half the menu's hit square; the drawing places the menu every frame.
    OVector3 centre;
    menuModel.GetBoundingSphere(menuModel.sphereRadius, centre);
    menuModel.SetPosition(centre);

    // Hovering and clicking move the menu picture's frame through this matrix.
    const OPtr<OModel> plate = menuModel.GetChild(0);
    OMaterial* material = plate ? plate->GetMaterial(0) : nullptr;
    if (material != nullptr && material->GetTextureSlot(0)) {
        OMatrix4* identity = new OMatrix4();
        identity->SetIdentity();
        material->GetTextureSlot(0)->textureMatrix.Reset(identity);
    }

    bonusBar.CreateFont();
}

void GVisualSpace::SetupBackground(bool isArcade)
{
    const Background& b = isArcade ? ARCADE : STRATEGY;
    camera.SetPosition(b.cameraPosition);
    for (int i = 0; i < 3; ++i) {
        camera.SetAxis(i, b.cameraAxes[i]);
    }
    camera.SetFov(FOV);
    // The water grid, the wave and the floor picture come with the water.
    backgroundModel.CloneFrom(g_Resources.GetModel(b.landscape).Get());
    if (isArcade) {
        backgroundModel.RotateX(MINUS_HALF_PI);
        backgroundModel.SetPosition(OVector3(0.4f, 11.0f, 1.0f));
    } else {
        backgroundModel.SetPosition(OVector3(0.0f, 0.0f, 0.5f));
        backgroundModel.RotateX(MINUS_HALF_PI);
        (void)backgroundModel.PlayRange(0.0f, -1.0f, -1.0f);
    }
    flowerModel.SetPosition(b.flowerPosition);
    (void)flowerModel.PlayRange(0.0f, 0.0f, -1.0f);
}

void GVisualSpace::LoadArcadeBackground()
{
    SetupBackground(true);
}

void GVisualSpace::LoadStrategyBackground()
{
    SetupBackground(false);
}
