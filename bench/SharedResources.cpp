// Loading the shared textures and models as the first frame does, on the
// offscreen llvmpipe context (so the display lists are compiled too), and
// without a renderer (reading and set-up only).
#include "app/scene/GResources.h"
#include "render/OGLRenderer.h"
#include "tests/render/OffscreenWindow.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {
// Every file name is relative to the run folder.
class InRunFolder {
public:
    InRunFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(GLIMMER_RUN_DIR); }
    ~InRunFolder() { std::filesystem::current_path(previous); }
    InRunFolder(const InRunFolder&) = delete;
    InRunFolder& operator=(const InRunFolder&) = delete;

private:
    std::filesystem::path previous;
};

void LoadAll(benchmark::State& state)
{
    InRunFolder folder;
    for (auto _ : state) {
        GResources resources;
        if (!resources.Load()) {
            state.SkipWithError("the generated data does not load");
            return;
        }
        benchmark::DoNotOptimize(resources.models.size());
    }
}

void BM_LoadWithoutRenderer(benchmark::State& state)
{
    LoadAll(state);
}
BENCHMARK(BM_LoadWithoutRenderer)->Unit(benchmark::kMillisecond);

void BM_LoadOnOffscreenContext(benchmark::State& state)
{
    DriverAllocations driver;
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, 64, 64);
    if (window == nullptr) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    auto renderer = std::make_unique<OGLRenderer>();
    if (!renderer->Open(window.get(), &request)) {
        state.SkipWithError("the renderer did not open");
        return;
    }
    LoadAll(state);
    renderer.reset();
}
BENCHMARK(BM_LoadOnOffscreenContext)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
