// One frame of the game screen as the per-frame hook runs it: the rules, the
// scene's Update and its Draw, on a full strategy field (the aiming line on,
// three fish) at 1024 × 768 on the offscreen llvmpipe context. Reports the
// median frame time and the GL calls a frame; the frame should take 8 ms.
// Without an offscreen context the benchmark reports that it skipped.
#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/scene/GVisualSpace.h"
#include "game/GGame.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "platform/PClock.h"
#include "platform/PRandom.h"
#include "render/OGLFunctions.h"
#include "render/OGLRenderer.h"
#include "tests/render/OffscreenWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr double FRAME_MS = 20.0;
// Past the fade and the bubbles' rise.
constexpr int WARM_UP_FRAMES = 150;
// Eight rows of five colours and bonus bubbles.
constexpr int LEVEL = 17;
constexpr int SHOW_PATH_TURNS = 1000;
constexpr unsigned SEED = 7;

long glCalls = 0;

// A table entry that counts its calls before it hands them on.
template <auto Member, class = decltype(Member)>
struct Counted;
template <auto Member, class R, class... A>
struct Counted<Member, R (*OGLFunctions::*)(A...)> {
    static inline R (*forward)(A...) = nullptr;
    static R Call(A... a)
    {
        ++glCalls;
        return forward(a...);
    }
    static void Wrap(OGLFunctions& t)
    {
        if (t.*Member != nullptr && t.*Member != &Call) {
            forward = t.*Member;
            t.*Member = &Call;
        }
    }
};

template <auto... Members>
void WrapAll(OGLFunctions& t)
{
    (Counted<Members>::Wrap(t), ...);
}

// Every GL and GLU entry; the context entries are not GL calls.
void WrapGL(OGLFunctions& t)
{
    using F = OGLFunctions;
    WrapAll<&F::enable, &F::disable, &F::clear, &F::clearColor, &F::viewport, &F::hint, &F::finish, &F::flush,
        &F::getIntegerv, &F::getFloatv, &F::getString, &F::getError, &F::matrixMode, &F::loadIdentity,
        &F::loadMatrixf, &F::multMatrixf, &F::pushMatrix, &F::popMatrix, &F::frustum, &F::ortho, &F::fogf,
        &F::fogi, &F::fogfv, &F::lightModelfv, &F::lightModeli, &F::lightfv, &F::lighti, &F::lightf, &F::cullFace,
        &F::polygonMode, &F::color4f, &F::color4fv, &F::colorMaterial, &F::materialfv, &F::materialf,
        &F::blendFunc, &F::colorMask, &F::alphaFunc, &F::depthFunc, &F::depthMask, &F::stencilFunc,
        &F::stencilMask, &F::stencilOp, &F::scissor, &F::genTextures, &F::deleteTextures, &F::bindTexture,
        &F::texParameteri, &F::texParameterf, &F::prioritizeTextures, &F::texImage1D, &F::texImage2D, &F::texEnvi,
        &F::texEnvf, &F::texEnvfv, &F::texGeni, &F::texGenfv, &F::readBuffer, &F::copyTexSubImage1D,
        &F::copyTexSubImage2D, &F::readPixels, &F::pixelStorei, &F::lineWidth, &F::begin, &F::end, &F::vertex3fv,
        &F::normal3fv, &F::texCoord2fv, &F::genLists, &F::deleteLists, &F::newList, &F::endList, &F::callList,
        &F::vertexPointer, &F::normalPointer, &F::texCoordPointer, &F::enableClientState, &F::disableClientState,
        &F::drawElements, &F::errorString, &F::build1DMipmaps, &F::build2DMipmaps, &F::activeTextureARB,
        &F::multiTexCoord2fvARB, &F::clientActiveTextureARB, &F::drawRangeElementsEXT, &F::swapIntervalEXT,
        &F::genFramebuffers, &F::deleteFramebuffers, &F::bindFramebuffer, &F::framebufferTexture2D,
        &F::checkFramebufferStatus, &F::genRenderbuffers, &F::deleteRenderbuffers, &F::bindRenderbuffer,
        &F::renderbufferStorage, &F::framebufferRenderbuffer>(t);
}

void (*systemLoadExtensions)(OGLFunctions&, PWindow*) = nullptr;

// The extension entries arrive with the context: counted from then on.
void LoadCountedExtensions(OGLFunctions& t, PWindow* window)
{
    systemLoadExtensions(t, window);
    WrapGL(t);
}

OGLFunctions CountingTable()
{
    OGLFunctions t = OGLFunctions::System();
    WrapGL(t);
    systemLoadExtensions = t.loadExtensions;
    t.loadExtensions = &LoadCountedExtensions;
    return t;
}

void BM_StrategyFrame(benchmark::State& state)
{
    // The driver compiles programs for the first draws of every pass.
    DriverAllocations driver;
    std::error_code error;
    const std::filesystem::path home = std::filesystem::current_path(error);
    std::filesystem::current_path(GLIMMER_RUN_DIR, error);
    GVWater::LoadCaustics();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(GVisualSpace::RendererRequest(), WIDTH, HEIGHT);
    if (window == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    GSceneHooks hooks;
    hooks.makeRenderer = [] { return std::make_unique<OGLRenderer>(CountingTable()); };
    auto scene = std::make_unique<GVisualSpace>(window.get(), hooks);
    g_Scene = scene.get();
    g_VisualSpace = scene.get();
    scene->OnResize(WIDTH, HEIGHT);
    GLevelConfig config;
    if (g_SceneRenderer == nullptr || !config.Load() || !g_Resources.Load()) {
        state.SkipWithError("no renderer, or the data in " GLIMMER_RUN_DIR " does not load");
        return;
    }
    PSeedRandom(SEED);
    {
        GGame game;
        (void)game.Init(&config);
        scene->SetGrid(game.GetGrid());
        game.NewGame(LEVEL, false);
        game.AttachToScene();
        game.SetShowPath(SHOW_PATH_TURNS);
        game.GetGun()->SetVisible(true);
        const auto frame = [&] {
            (void)game.Update(FRAME_MS, FRAME_MS);
            scene->Update(FRAME_MS);
            scene->Draw(false);
            glFinish();
        };
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            frame();
        }
        std::vector<double> times;
        glCalls = 0;
        for (auto _ : state) {
            const int64_t start = PClockNanoseconds();
            frame();
            const double seconds = static_cast<double>(PClockNanoseconds() - start) * 1e-9;
            state.SetIterationTime(seconds);
            times.push_back(seconds * 1000.0);
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            state.counters["median_ms"] = times[times.size() / 2];
            state.counters["gl_calls"] = static_cast<double>(glCalls) / static_cast<double>(times.size());
            state.counters["bubbles"] = static_cast<double>(scene->bubbleVisuals.size());
        }
    }
    g_VisualSpace = nullptr;
    g_Scene = nullptr;
    scene.reset();
    std::filesystem::current_path(home, error);
}
} // namespace

BENCHMARK(BM_StrategyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
