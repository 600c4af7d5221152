#include "WaterShot.h"

#include "CheckerFloor.h"
#include "GrabbingRenderer.h"
#include "PpmPicture.h"
#include "ShotContext.h"
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int REDUCTION = 2;
constexpr unsigned SEED = 37;
constexpr int RIPPLE_FRAMES = 30;
constexpr float FRAME_MS = 16.0f;
// Four frames of 50 ms take the cover from opaque to half.
constexpr int HALF_FADE_FRAMES = 4;
constexpr float FADE_FRAME_MS = 50.0f;
constexpr float ZOOMED_FOV = 14.0f;

// The strategy pool with only the water, one fish and the dragonfly, all at
// fixed places and phases; the landscape, flower, menu and cursor are off so
// that nothing else's data moves the picture.
void Arrange(GVisualSpace& scene)
{
    // As the application does once its window has its size.
    scene.OnResize(WIDTH, HEIGHT);
    scene.SetupLevel(nullptr, 9, 12, false);
    scene.fadeCover.SetMode(GVFog::MODE_DONE);
    scene.backgroundModel.active = 0;
    scene.flowerModel.active = 0;
    scene.menuModel.active = 0;
    scene.gameCursor.active = 0;
    // Closer in on the middle of the pool, so that the fish and the
    // dragonfly take a fair share of the picture.
    scene.camera.SetFov(ZOOMED_FOV);
    g_Water.SetBackground(CheckerFloor());
    g_Water.Disturb(27, 27, 0.0f, -400.0f);
    g_Water.Disturb(37, 32, 0.0f, -400.0f);
    g_Water.Disturb(30, 38, 1.0f, 200.0f);
    for (int i = 0; i < RIPPLE_FRAMES; ++i) {
        g_Water.Update(FRAME_MS);
    }

    scene.fish.resize(1);
    GVFish& fish = *scene.fish[0];
    fish.SetPosition(OVector3(-3.0f, 2.5f, GVFish::SWIM_DEPTH));
    const float heading[2] = {0.8f, -0.6f};
    AlignXAxis(fish, heading);
    (void)fish.PlayRange(0.0f, -1.0f, -1.0f);
    fish.Update(120.0f);

    GVDragonFly& fly = scene.dragonfly;
    fly.SetPosition(OVector3(2.5f, -0.5f, -2.5f));
    AlignYAxis(fly, OVector3(-0.6f, -0.8f, 0.0f));
    (void)fly.PlayRange(0.0f, -1.0f, -1.0f);
    fly.OGroupModel::Update(40.0f);
}
} // namespace

int WaterShot(const std::string& runDir, const std::string& waterOut, const std::string& coverOut)
{
    const std::string waterPath = std::filesystem::absolute(waterOut).string();
    const std::string coverPath = std::filesystem::absolute(coverOut).string();
    ShotWindow window;
    if (!OpenShotWindow(runDir, "Glimmerdeep water", window, GVisualSpace::RendererRequest(), WIDTH, HEIGHT)) {
        return 2;
    }
    GVWater::LoadCaustics();
    if (!g_Resources.Load() || g_CausticsTexture == nullptr) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        return 2;
    }
    PSeedRandom(SEED);
    GrabbingRenderer* renderer = nullptr;
    GSceneHooks hooks;
    hooks.makeRenderer = GrabbingRenderer::Maker(WIDTH, HEIGHT, renderer);
    int status = 0;
    {
        GVisualSpace scene(&window, hooks);
        if (renderer == nullptr) {
            std::fprintf(stderr, "sceneshot: the renderer did not open\n");
            return 2;
        }
        Arrange(scene);
        renderer->grab = true;
        scene.Draw(false);
        const PpmPicture water = renderer->frame.Reduced(REDUCTION);

        // The same frame as the cover's snapshot, faded halfway out over the
        // screen camera's clear colour.
        scene.Draw(true);
        scene.fadeCover.SetMode(GVFog::MODE_FADE_OUT);
        for (int i = 0; i < HALF_FADE_FRAMES; ++i) {
            scene.fadeCover.Update(FADE_FRAME_MS);
        }
        renderer->grab = true;
        scene.Draw(false);
        const PpmPicture cover = renderer->frame.Reduced(REDUCTION);

        if (!water.Write(waterPath) || !cover.Write(coverPath)) {
            std::fprintf(stderr, "sceneshot: cannot write %s or %s\n", waterPath.c_str(), coverPath.c_str());
            status = 2;
        }
    }
    return status;
}
