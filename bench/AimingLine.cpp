// The aiming line's frame: laying its 500 dots along a two-reflection path of
// which 400 show, and the whole update with the real tracer (the ghost's trace
// over an empty field with the game's walls, the march and the layout).
#include "app/scene/GResources.h"
#include "app/visuals/GVPath.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GPhysicalSpace.h"
#include "game/GWall.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {
// The shared resources from the generated data; false skips the benchmark.
bool LoadResources(benchmark::State& state)
{
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(GLIMMER_RUN_DIR);
    const bool loaded = g_Resources.models.empty() ? g_Resources.Load() : true;
    std::filesystem::current_path(here);
    if (!loaded) {
        state.SkipWithError("the generated data does not load");
    }
    return loaded;
}

void BM_LayoutTwoReflections(benchmark::State& state)
{
    if (!LoadResources(state)) {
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

// Field w x h cells at the start-up pitch, the launcher where a level puts
// it, aimed (aimX, aimY) away from it: two reflections on the side walls;
// expectedDots -1 takes what the trace gives.
void RunUpdate(benchmark::State& state, int w, int h, double aimX, double aimY, int expectedDots)
{
    if (!LoadResources(state)) {
        return;
    }
    GHeadlessVisualSpace rules; // the ghost bubble's visual; no scene to splash
    const double d = GRID_DISTANCE_AT_START;
    GWall records[4] = {
        {{-w * d / 2 - d / 4, 0}, {1, 0}, GWall::TYPE_REFLECT},
        {{0, -h * d / 2}, {0, 1}, GWall::TYPE_STOP},
        {{w * d / 2 + d / 4, 0}, {-1, 0}, GWall::TYPE_REFLECT},
        {{0, h * d / 2}, {0, -1}, GWall::TYPE_REFLECT},
    };
    GWall* walls[4] = {&records[0], &records[1], &records[2], &records[3]};
    GGrid grid;
    grid.Create(nullptr, nullptr, w, h, 9);
    GPhysicalSpace space(&grid, walls, 4);
    GVPath line;
    const double startY = 0.46 * h * d;
    line.Init(&space, 0.0, startY);
    line.SetAimPoint(aimX, startY + aimY);
    line.active = true;
    line.Update(16.0);
    if (space.GetPath().size() != 4 || (expectedDots >= 0 && line.CountDots() != expectedDots)) {
        state.SkipWithError("the trace is not the two-reflection path");
        return;
    }
    for (auto _ : state) {
        line.Update(16.0);
        benchmark::DoNotOptimize(line.dots[399]->active);
    }
    state.counters["dots"] = line.CountDots();
}

// A path of more than 400 units over a 100 x 40 field: 400 of the 500 dots show.
void BM_UpdateTwoReflections400Dots(benchmark::State& state) { RunUpdate(state, 100, 40, -10.0, -1.931, 400); }
BENCHMARK(BM_UpdateTwoReflections400Dots);

// The same on a field of the game's size (8 x 10).
void BM_UpdateTwoReflectionsGameField(benchmark::State& state) { RunUpdate(state, 8, 10, -2.0, -1.0, -1); }
BENCHMARK(BM_UpdateTwoReflectionsGameField);
} // namespace

BENCHMARK_MAIN();
