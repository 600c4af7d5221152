// The level set-up: cursors, camera, lights, models, fonts and the two
// backgrounds.
#include "app/scene/GVisualSpace.h"

#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "game/GGridConstants.h"
#include "core/OMatrix4.h"
#include "render/OBlend.h"
#include "render/OTextureLoader.h"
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
    // Three perpendicular unit vectors, the third being the cross product of the first two. A new
    // camera tilt has to keep that, or the picture is skewed.
    OVector3 cameraAxes[3];
    short landscape;
    OVector3 flowerPosition;
    // The water grid's origin x and the columns it is wider than the field.
    float waterX;
    // Counted in columns and so scaled by the grid distance, unlike WATER_EXTRA_WIDTH, which is
    // added afterwards as it is.
    float waterExtraColumns;
    float waveSpeed;
    float waveAmplitude;
    const char* floorPicture;
};

const Background ARCADE = {OVector3(0.000004f, 31.850607f, -42.273918f),
    {OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, -0.829039f, -0.559194f), OVector3(0.0f, 0.559194f, -0.829039f)},
    GResources::MODEL_LANDSCAPE_ARCADE, OVector3(11.0f, 15.0f, -0.65f), 0.4f, 4.3f, 0.012f, 5.0f, "DATA/f_arc.jpg"};
const Background STRATEGY = {OVector3(0.000004f, 24.429525f, -38.208294f),
    {OVector3(1.0f, 0.0f, 0.0f), OVector3(0.0f, -0.848049f, -0.529921f), OVector3(0.0f, 0.529921f, -0.848049f)},
    GResources::MODEL_LANDSCAPE_STRATEGY, OVector3(9.5f, 11.0f, -0.65f), 0.35f, 2.3f, 0.01f, 2.5f,
    "DATA/f_str.jpg"};
const OVector3 WAVE_DIRECTION(0.0f, -4.0f, 0.0f);
constexpr float WATER_ORIGIN_Y = -3.3f;
constexpr float WATER_ORIGIN_Z = 3.1f;
constexpr float WATER_EXTRA_ROWS = 3.55f;
constexpr float WATER_EXTRA_WIDTH = 0.5f;
constexpr float WATER_DEPTH = -0.1f;
constexpr float WATER_ALPHA = 0.5f;

// Both cursors share the one blend state passed in.
void MakeCursor(OModel& cursor, short texture, const OPtr<O3DState>& blend)
{
    BuildGridMesh(cursor, CURSOR_SIZE, CURSOR_SIZE, 1, 1, 1.0f, 1.0f);
    OMaterial* material = cursor.GetMaterial(0);
    if (material != nullptr) {
        material->AddTexture(g_Resources.GetTexture(texture));
    }
    // The set-up runs again for later levels; clearing first keeps the blend states from piling up
    // on the cursor.
    cursor.ClearStates();
    if (material != nullptr) {
        // Unlit and white, so the picture keeps its own colours whatever the scene's lights do.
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

// Starts a level change. Update then runs the fade: once the cover is fully faded out it draws the
// new scene and fades back in, and until the cover is inactive nothing else in the scene moves.
void GVisualSpace::SetupLevel(GGame* g, int w, int h, bool isArcade)
{
    // The level is built behind the cover; a second set-up in a row leaves
    // the running fade alone.
    if (fadeCover.active == 0) {
        // Has to come before the rebuild, while the scene still holds the old level.
        Draw(true);
        fadeCover.SetMode(GVFog::MODE_FADE_OUT);
    }
    dragonfly.game = g;
    // Drops a landing cell chosen in the level before.
    dragonfly.landingCell = -1;
    SetupLevelVisuals(g, w, h, isArcade);
}

// Puts letters, German letters and digits into one new glyph table, so that a single text such as
// "3 Farben \xF3brig!" can mix all three sheets. Each banner gets a table of its own.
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

// Builds everything a level shows, in an order that matters: the field size and water cell counts
// first, then the flower's clone, then the background, which uses all of them. The banners and the
// menu do not depend on the background.
void GVisualSpace::SetupLevelVisuals(GGame* g, int w, int h, bool isArcade)
{
    // Stored first because SetupBackground sizes the water from these members, not from the
    // parameters.
    fieldWidth = w;
    fieldHeight = h;
    game = g;

    OPtr<O3DState> cursorBlend(new OBlend());
    cursorBlend->enabled = 1;
    MakeCursor(gameCursor, GResources::TEXTURE_CURSOR, cursorBlend);
    MakeCursor(screenCursor, GResources::TEXTURE_SCREEN_CURSOR, cursorBlend);
    arcade = isArcade;
    // Outside the field, so that it flies in at the first update.
    dragonfly.CloneFrom(g_Resources.GetModel(GResources::MODEL_DRAGONFLY).Get());
    dragonfly.SetPosition(FarCorner());
    dragonfly.restTimer = -1.0;
    dragonfly.state = GVDragonFly::STATE_RESTING;
    SetFishCount(fishCount);
    for (const OPtr<GVFish>& f : fish) {
        // The x axis is turned against the drift: a fish drifting along (1, 0) gets the heading
        // (-1, 0).
        const float heading[2] = {-f->drift.x, -f->drift.y};
        AlignXAxis(*f, heading);
    }

    camera.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    camera.SetProjection(0.0f, 0.0f, NEAR_PLANE, FAR_PLANE, true);
    camera.SetClearFlags(CLEAR_ALL);

    g_Water.SetPosition(OVector3(0.0f, 0.0f, WATER_DEPTH * g_BubbleUnit));
    // Set before the background is loaded, as SetupBackground hands both counts to the water's
    // Init. Update checks cells against them as well.
    waterColumns = WATER_CELLS;
    waterRows = WATER_CELLS;
    OMaterial waterColour;
    waterColour.flags = OMaterial::FLAG_FRONT;
    waterColour.GetAmbient().Set(0.359375f, 0.75390625f, 0.78515625f, 1.0f);
    waterColour.SetAlpha(WATER_ALPHA);
    g_Water.SetColor(waterColour);

    // Must come before the background is loaded, which gives this clone its position and starts
    // its animation.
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
    // The first light carries the whole ambient part, 0.2 of grey; the second adds none. Otherwise
    // the two are set up alike.
    SetupLight(lightA, 0, 0.2f, 0.2f);
    SetupLight(lightB, 1, 0.0f, 1.0f);

    // With the camera over the middle of a 1024 by 768 area, screen coordinates run from 0 to 1024
    // and 0 to 768 whatever size the window has.
    g_ScreenCamera.SetProjection(SCREEN_WIDTH, SCREEN_HEIGHT, NEAR_PLANE, FAR_PLANE, false);
    g_ScreenCamera.SetPosition(OVector3(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f, 100.0f));
    particleStreams.Init(w, h);

    SetupFont(levelBanner, LEVEL_FONT_SIZE);
    levelBanner.SetText("LEVEL ");
    // Both banners start hidden; ShowLevelNumber, ShowLost and ShowPause switch this one on and
    // replace its text.
    levelBanner.active = 0;
    SetupFont(messageBanner, MESSAGE_FONT_SIZE);
    messageBanner.active = 0;

    // Half the menu's hit square; the drawing places the menu every frame.
    OVector3 centre;
    // The call fills in both arguments: the radius is kept in the model, the centre only serves as
    // its first position.
    menuModel.GetBoundingSphere(menuModel.sphereRadius, centre);
    menuModel.SetPosition(centre);

    // Hovering and clicking move the menu picture's frame through this matrix.
    const OPtr<OModel> plate = menuModel.GetChild(0);
    // A menu without a child, material or texture is left as it is; then there is no matrix to
    // move the picture with.
    OMaterial* material = plate ? plate->GetMaterial(0) : nullptr;
    if (material != nullptr && material->GetTextureSlot(0)) {
        // The identity shows the picture unshifted until the menu is first hovered over.
        OMatrix4* identity = new OMatrix4();
        identity->SetIdentity();
        material->GetTextureSlot(0)->textureMatrix.Reset(identity);
    }

    bonusBar.CreateFont();
}

// Applies one of the two Background records. Needs the field size, the water cell counts and the
// flower's clone, all prepared by SetupLevelVisuals.
void GVisualSpace::SetupBackground(bool isArcade)
{
    const Background& b = isArcade ? ARCADE : STRATEGY;
    camera.SetPosition(b.cameraPosition);
    for (int i = 0; i < 3; ++i) {
        camera.SetAxis(i, b.cameraAxes[i]);
    }
    camera.SetFov(FOV);
    const float d = g_GridDistance;
    // For a field of 10 by 12 cells and grid distance d, the arcade water is 14.3 * d + 0.5 wide
    // and the strategy water 12.3 * d + 0.5; both are 15.55 * d high.
    g_Water.Init(OVector3(b.waterX, WATER_ORIGIN_Y, WATER_ORIGIN_Z),
        (static_cast<float>(fieldWidth) + b.waterExtraColumns) * d + WATER_EXTRA_WIDTH,
        (static_cast<float>(fieldHeight) + WATER_EXTRA_ROWS) * d, static_cast<unsigned>(waterColumns),
        static_cast<unsigned>(waterRows));
    backgroundModel.CloneFrom(g_Resources.GetModel(b.landscape).Get());
    // Only the strategy landscape starts an animation here; the arcade one is just placed.
    if (isArcade) {
        backgroundModel.RotateX(MINUS_HALF_PI);
        backgroundModel.SetPosition(OVector3(0.4f, 11.0f, 1.0f));
    } else {
        backgroundModel.SetPosition(OVector3(0.0f, 0.0f, 0.5f));
        backgroundModel.RotateX(MINUS_HALF_PI);
        (void)backgroundModel.PlayRange(0.0f, -1.0f, -1.0f);
    }
    // Of this position, x and y last. While the flower is over the pool, Update replaces z with
    // the water's height.
    flowerModel.SetPosition(b.flowerPosition);
    (void)flowerModel.PlayRange(0.0f, 0.0f, -1.0f);
    g_Water.SetWave(b.waveSpeed, b.waveAmplitude, WAVE_DIRECTION);
    // A missing picture leaves the floor the one it had.
    if (OTexture* floor = LoadTexture(b.floorPicture, 2, true)) {
        // The texture belongs to this function and is deleted right after the call, so the water
        // must not hold on to the reference.
        g_Water.SetBackground(*floor);
        delete floor;
    }
}

void GVisualSpace::LoadArcadeBackground()
{
    SetupBackground(true);
}

void GVisualSpace::LoadStrategyBackground()
{
    SetupBackground(false);
}
