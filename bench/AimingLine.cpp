// Laying the aiming line's 500 dots along a two-reflection path of which 400
// show, as each frame of an active line does after its trace.
#include "app/scene/GResources.h"
#include "app/visuals/GVPath.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {
void BM_LayoutTwoReflections(benchmark::State& state)
{
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(GLIMMER_RUN_DIR);
    const bool loaded = g_Resources.models.empty() ? g_Resources.Load() : true;
    std::filesystem::current_path(here);
    if (!loaded) {
        state.SkipWithError("the generated data does not load");
        return;
    }
    GHeadlessVisualSpace rules; // the ghost bubble's visual
    GVPath line;
    line.Init(nullptr, 0.0, 0.0);
    const std::vector<OVector3> points = {{0, 0, 0}, {150, -150, 0}, {0, -300, 0}, {150, -450, 0}};
    for (auto _ : state) {
        line.phase = line.phase > 1.0 ? 0.0 : line.phase + 0.012;
        line.LayoutDots(points);
        benchmark::DoNotOptimize(line.dots[399]->active);
    }
}
BENCHMARK(BM_LayoutTwoReflections);
} // namespace

BENCHMARK_MAIN();
