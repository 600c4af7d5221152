// Draws every shared model and texture of the game in a grid through the
// renderer in a real window, reduces the frame 4:1 and saves it as a binary
// PPM; draws the screens the same way, four reduced shots in a 2 x 2 sheet;
// compares two such pictures.
//   sceneshot shot RUNDIR OUT.ppm   (RUNDIR holds the generated data/)
//   sceneshot screens RUNDIR OUT.ppm
//   sceneshot bubbles RUNDIR OUT.ppm (the bubble visuals, full size)
//   sceneshot hud RUNDIR OUT.ppm     (a level's launcher, aiming line, tries, bonus bar and score)
//   sceneshot water RUNDIR WATER.ppm COVER.ppm (the pool, a fish and the
//     dragonfly drawn by the scene; then the fade cover at half over it)
//   sceneshot play RUNDIR OUT.ppm [options] (a level played; see PlayShot.h)
//   sceneshot compare A.ppm B.ppm   (exit 1 when they differ beyond the tolerance)
// Run the shot where a display is (CI: under Xvfb with SDL_VIDEODRIVER=x11).
#include "BubbleShot.h"
#include "HudShot.h"
#include "PictureCompare.h"
#include "PlayShot.h"
#include "ShotContext.h"
#include "WaterShot.h"
#include "PpmPicture.h"
#include "app/scene/GResources.h"
#include "app/screens/GClosingWnd.h"
#include "app/screens/GIScreenOwner.h"
#include "app/screens/GIntroWnd.h"
#include "app/screens/GMenuWnd.h"
#include "app/screens/GQuitTheGameWnd.h"
#include "core/OLog.h"
#include "core/OWindow.h"
#include "render/OBlend.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OPixelFormat.h"
#include "scene/BuildGridMesh.h"
#include "scene/OGroupModel.h"
#include "ui/O3DInterface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <string>

namespace {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int COLUMNS = 8;
constexpr int ROWS = 6;
constexpr int CELL = 128;
constexpr int REDUCTION = 4;
constexpr float QUARTER_TURN = 1.5707964f;
static_assert(COLUMNS * CELL == WIDTH && ROWS * CELL == HEIGHT, "the grid fills the picture");

// The cell of grid index i, counted from the top left.
void CellCamera(OCamera& camera, int i, bool clearColour)
{
    const int x = (i % COLUMNS) * CELL;
    const int y = HEIGHT - (i / COLUMNS + 1) * CELL;
    camera.SetViewport(x, y, CELL, CELL);
    camera.SetClearFlags(clearColour ? (OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH) : OCamera::CLEAR_DEPTH);
}

// Seen from the front and a little above, filling the cell.
void DrawModel(OGLRenderer& renderer, OCamera& camera, OLight& light, OModel& model, short index)
{
    // The files with a turned local frame stand up again, as the scene shows them.
    const O3D saved = model;
    if (index >= GResources::MODEL_MENU) {
        model.RotateX(QUARTER_TURN);
    }
    float radius = 1.0f;
    OVector3 centre;
    model.GetBoundingSphere(radius, centre);
    // The sphere is the mesh's; a local frame scales what is drawn.
    if (model.GetLocalMatrix() != nullptr) {
        radius *= model.GetLocalMatrix()->GetColumn(0).Length();
        centre = model.GetLocalMatrix()->TransformPoint(centre);
    }
    if (radius <= 0.0f) {
        radius = 1.0f;
    }
    const OVector3 eye = centre + OVector3(0.0f, radius * 0.6f, radius * 2.6f);
    camera.frame.SetIdentity();
    camera.SetPosition(eye);
    camera.LookAt(centre, OVector3(0.0f, 1.0f, 0.0f));
    camera.SetProjection(0.0f, 0.0f, radius * 0.2f, radius * 10.0f, true);
    camera.SetFov(45.0f);
    renderer.SetCamera(&camera);
    renderer.SetLight(&light);
    model.Update(350.0f);
    model.Draw();
    static_cast<O3D&>(model) = saved;
}

// A texture as it is, on a flat square over a dark checker.
void DrawTexture(OGLRenderer& renderer, OCamera& camera, const OPtr<OTexture>& texture)
{
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(0.0f, 0.0f, 10.0f));
    camera.SetProjection(2.2f, 2.2f, 1.0f, 100.0f, false);
    renderer.SetCamera(&camera);
    OModel square;
    BuildGridMesh(square, 2.0f, 2.0f, 1, 1, 1.0f, 1.0f);
    OMaterial* material = square.GetMaterial(0);
    material->flags &= ~OMaterial::FLAG_LIT;
    material->GetDiffuse().Set(1.0f, 1.0f, 1.0f, 1.0f);
    material->GetAmbient().Set(1.0f, 1.0f, 1.0f, 1.0f);
    // Shares the picture without the game's sphere mapping or adding.
    OPtr<OTexture> plain(new OTexture(*texture));
    plain->flagsLow = 3;
    plain->flagsHigh = 1;
    material->AddTexture(plain);
    OPtr<O3DState> blend(new OBlend());
    blend->enabled = 1;
    square.AddState(blend);
    square.Draw();
}

// The screens ask nothing of it here.
class QuietOwner : public GIScreenOwner {
public:
    void SetFinishedScreen(GInterface*) override {}
    void Dispatch(int) override {}
    void ApplyResolution() override {}
    int GetClientWidth() const override { return WIDTH; }
    int GetClientHeight() const override { return HEIGHT; }
};

// A screen on its own root, read from the run folder, updated frames times by
// frameMs and drawn by its own Draw over a cleared frame; null when its Init
// fails.
template <class Screen>
std::optional<PpmPicture> ShootScreen(QuietOwner& owner, float frameMs, int frames, int keep, int command)
{
    O3DInterface root;
    root.SetViewportSize(WIDTH, HEIGHT);
    auto* screen = new Screen();
    root.AddChild(screen);
    if (!screen->Init(&owner, keep, command)) {
        return std::nullopt;
    }
    for (int i = 0; i < frames; ++i) {
        root.Update(frameMs);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen->Draw();
    return ReadShotFrame(WIDTH, HEIGHT).Reduced(REDUCTION);
}

int Screens(const std::string& runDir, const std::string& out)
{
    const std::string path = std::filesystem::absolute(out).string();
    ShotWindow window;
    OGLRenderer renderer;
    if (!OpenShot(runDir, "Glimmerdeep screens", window, renderer, WIDTH, HEIGHT)) {
        return 2;
    }
    QuietOwner owner;
    // The program shows the intro first, and the intro sets the UI camera up
    // for every later screen.
    GIntroWnd::SetupCamera(WIDTH, HEIGHT);
    const std::optional<PpmPicture> shots[] = {
        ShootScreen<GIntroWnd>(owner, 1000.0f, 1, 0, 17),
        ShootScreen<GMenuWnd>(owner, 100.0f, 10, 1, 0),
        ShootScreen<GQuitTheGameWnd>(owner, 100.0f, 10, 1, 0),
        ShootScreen<GClosingWnd>(owner, 100.0f, 10, 1, 0),
    };
    PpmPicture sheet;
    sheet.width = 2 * WIDTH / REDUCTION;
    sheet.height = 2 * HEIGHT / REDUCTION;
    sheet.rgb.resize(static_cast<size_t>(sheet.width) * sheet.height * 3);
    for (int i = 0; i < 4; ++i) {
        if (!shots[i]) {
            std::fprintf(stderr, "sceneshot: the screens do not load from %s\n", runDir.c_str());
            return 2;
        }
        const PpmPicture& shot = *shots[i];
        for (int y = 0; y < shot.height; ++y) {
            const size_t from = static_cast<size_t>(y) * shot.width * 3;
            const size_t to = (static_cast<size_t>(y + (i / 2) * shot.height) * sheet.width
                                  + static_cast<size_t>((i % 2) * shot.width)) * 3;
            std::copy(shot.rgb.begin() + static_cast<long>(from),
                shot.rgb.begin() + static_cast<long>(from + shot.width * 3), sheet.rgb.begin() + static_cast<long>(to));
        }
    }
    renderer.Present(false);
    if (!sheet.Write(path)) {
        std::fprintf(stderr, "sceneshot: cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}

int Shot(const std::string& runDir, const std::string& out)
{
    const std::string path = std::filesystem::absolute(out).string();
    ShotWindow window;
    OGLRenderer renderer;
    if (!OpenShot(runDir, "Glimmerdeep resources", window, renderer, WIDTH, HEIGHT)) {
        return 2;
    }
    GResources resources;
    if (!resources.Load()) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        return 2;
    }

    OCamera camera;
    camera.enabled = 1;
    camera.SetClearColor(0.04f, 0.14f, 0.2f, 1.0f);
    OLight light(0);
    light.enabled = 1;
    light.frame.SetIdentity();
    light.SetAxis(2, OVector3(-0.4f, -0.6f, -0.7f));
    light.SetAmbient(0.25f, 0.25f, 0.25f, 1.0f);
    light.SetDiffuse(1.0f, 0.97f, 0.9f, 1.0f);
    light.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);

    int cell = 0;
    for (short i = 0; i < GResources::MODEL_COUNT; ++i, ++cell) {
        CellCamera(camera, cell, cell == 0);
        DrawModel(renderer, camera, light, *resources.GetModel(i), i);
    }
    for (short i = 0; i < GResources::TEXTURE_COUNT; ++i, ++cell) {
        CellCamera(camera, cell, false);
        DrawTexture(renderer, camera, resources.GetTexture(i));
    }
    const PpmPicture picture = ReadShotFrame(WIDTH, HEIGHT).Reduced(REDUCTION);
    renderer.Present(false);
    if (!picture.Write(path)) {
        std::fprintf(stderr, "sceneshot: cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "shot" && argc == 4) {
        return Shot(argv[2], argv[3]);
    }
    if (mode == "screens" && argc == 4) {
        return Screens(argv[2], argv[3]);
    }
    if (mode == "bubbles" && argc == 4) {
        return BubbleShot(argv[2], argv[3]);
    }
    if (mode == "hud" && argc == 4) {
        return HudShot(argv[2], argv[3]);
    }
    if (mode == "water" && argc == 5) {
        return WaterShot(argv[2], argv[3], argv[4]);
    }
    if (mode == "play") {
        return PlayShot(argc - 2, argv + 2);
    }
    if (mode == "compare" && argc == 4) {
        return ComparePictureFiles("sceneshot", argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: sceneshot shot RUNDIR OUT.ppm | sceneshot screens RUNDIR OUT.ppm | "
                         "sceneshot bubbles RUNDIR OUT.ppm | sceneshot hud RUNDIR OUT.ppm | "
                         "sceneshot water RUNDIR WATER.ppm COVER.ppm | sceneshot play RUNDIR OUT.ppm [options] | "
                         "sceneshot compare A.ppm B.ppm\n");
    return 2;
}
