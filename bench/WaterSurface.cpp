// The water at the scene's 64 × 64: one update at a frame time of 16 ms (one
// or two simulation steps) and of 100 ms (the longest frame, 13 steps), and
// both drawing passes on the offscreen llvmpipe context. Without an offscreen
// context the drawing benchmark reports that it skipped.
#include "render/OGLRenderer.h"
#include "tests/app/WaterScene.h"
#include "tests/render/OffscreenWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {
void BM_Update(benchmark::State& state)
{
    WaterScene scene;
    scene.Ripple();
    GVWater& water = scene.Water();
    const float dt = static_cast<float>(state.range(0));
    for (auto _ : state) {
        water.Update(dt);
        // The sources of the strategy game keep the field moving.
        water.Disturb(3, 3, 0.0f, -300.0f);
        water.Disturb(60, 4, 0.0f, -300.0f);
        benchmark::DoNotOptimize(water.GetHeight(32, 32));
    }
}
BENCHMARK(BM_Update)->ArgName("dt")->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_DrawPasses(benchmark::State& state)
{
    DriverAllocations driver;
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, WATER_SHOT_WIDTH, WATER_SHOT_HEIGHT);
    if (window == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    auto renderer = std::make_unique<OGLRenderer>();
    if (!renderer->Open(window.get(), &request)) {
        state.SkipWithError("the renderer did not open");
        return;
    }
    {
        WaterScene scene;
        scene.Ripple();
        for (auto _ : state) {
            scene.Draw();
            glFinish();
        }
    }
    renderer.reset();
}
BENCHMARK(BM_DrawPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
