#include "HudShot.h"

#include "GrabbingRenderer.h"
#include "PpmPicture.h"
#include "ShotContext.h"
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GVPath.h"
#include "game/GBonusID.h"
#include "game/GGame.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GScoreCounter.h"
#include "game/headless/GHeadlessShell.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int REDUCTION = 2;
constexpr unsigned SEED = 36;
constexpr double DT = 20.0;
constexpr int SETTLE_FRAMES = 60;
constexpr int SCORE = 1250;

// One frame as the program runs it with no screen open.
void Frame(GGame& game, GVisualSpace& scene)
{
    if (!scene.BlocksGameUpdate()) {
        (void)game.Update(DT, DT);
    }
    scene.Update(DT);
}

// Number of path points of the line's trace toward the angle (radians from
// straight ahead, to the left).
size_t TracedPoints(GVPath& line, GPhysicalSpace& tracer, const GVector2& from, double angle)
{
    line.SetAimPoint(from.x - 10.0 * std::sin(angle), from.y - 10.0 * std::cos(angle));
    line.Update(0.0);
    return tracer.GetPath().size();
}

// Aims the line half-way through the angles whose trace reflects twice;
// false when no angle does.
bool AimWithTwoReflections(GVPath& line, GPhysicalSpace& tracer, const GVector2& from)
{
    // The trial traces leave the water alone.
    GVisualSpace* const scene = g_Scene;
    g_Scene = nullptr;
    double first = -1.0;
    double last = -1.0;
    // From nearly straight ahead to nearly along the launcher's row, in mrad.
    for (int mrad = 100; mrad < 1450; ++mrad) {
        const double angle = mrad * 0.001;
        if (TracedPoints(line, tracer, from, angle) == 4) {
            first = first < 0.0 ? angle : first;
            last = angle;
        }
    }
    const bool found = first >= 0.0 && TracedPoints(line, tracer, from, (first + last) / 2.0) == 4;
    g_Scene = scene;
    return found;
}
} // namespace

int HudShot(const std::string& runDir, const std::string& out)
{
    const std::string path = std::filesystem::absolute(out).string();
    ShotWindow window;
    if (!OpenShotWindow(runDir, "Glimmerdeep HUD", window, GVisualSpace::RendererRequest(), WIDTH, HEIGHT)) {
        return 2;
    }
    // The water looked for its floor picture where the process started.
    GVWater::LoadCaustics();
    GrabbingRenderer* renderer = nullptr;
    GSceneHooks hooks;
    hooks.makeRenderer = GrabbingRenderer::Maker(WIDTH, HEIGHT, renderer);
    GVisualSpace scene(&window, hooks);
    GLevelConfig config;
    if (renderer == nullptr || !renderer->IsOpen()) {
        std::fprintf(stderr, "sceneshot: the renderer did not open\n");
        return 2;
    }
    if (!g_Resources.Load() || !config.Load()) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        return 2;
    }
    g_Scene = &scene;
    g_VisualSpace = &scene;
    scene.OnResize(WIDTH, HEIGHT);
    // The pointer stands wherever the X server left it.
    scene.gameCursor.active = 0;
    GHeadlessShell shell;
    PSeedRandom(SEED);
    int status = 0;
    {
        GGame game;
        (void)game.Init(&config);
        scene.SetGrid(game.GetGrid());
        game.NewGame(0, false);
        game.AttachToScene();
        // Through the fade and the level banner to a loaded launcher.
        for (int frame = 0; frame < 1000; ++frame) {
            if (game.input_ack == 0) {
                game.OnMouseUp(0, 0);
            }
            if (game.GameState == GGame::STATE_AIMING && game.GetGun()->IsReady() && scene.levelBanner.active == 0
                && !scene.BlocksGameUpdate()) {
                break;
            }
            Frame(game, scene);
        }
        auto* line = static_cast<GVPath*>(game.GetPath()->Visual());
        game.SetShowPath(5);
        if (game.GameState != GGame::STATE_AIMING
            || !AimWithTwoReflections(*line, *game.GetPhysicalSpace(), game.GetGun()->GetPosition())) {
            std::fprintf(stderr, "sceneshot: the level gave no aim with two reflections\n");
            status = 2;
        } else {
            scene.AddBonusIcon(BONUS_SHOW_PATH, 2);
            scene.AddBonusIcon(BONUS_MULTIPLY_SCORE, 1);
            scene.AddBonusIcon(BONUS_TURTLE, 4);
            scene.ShowBonusHint(BONUS_SHOW_PATH, 2);
            game.GetScoreCounter()->SetValue(SCORE);
            // The icons rise; the line traces, tints and marches in the scene's update.
            for (int frame = 0; frame < SETTLE_FRAMES; ++frame) {
                Frame(game, scene);
            }
            renderer->grab = true;
            scene.Draw(false);
            if (!renderer->grabbed) {
                std::fprintf(stderr, "sceneshot: the frame was not presented\n");
                status = 2;
            } else if (!renderer->frame.Reduced(REDUCTION).Write(path)) {
                std::fprintf(stderr, "sceneshot: cannot write %s\n", path.c_str());
                status = 2;
            }
        }
    }
    g_VisualSpace = nullptr;
    g_Scene = nullptr;
    return status;
}
