// Cost of one frame of field physics and of one trace, on a full field.
#include "game/GBubble.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GPBubble.h"
#include "game/GPhysicalSpace.h"
#include "game/GWall.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int W = 10;
constexpr int H = 14;

// A field whose top rows are filled, with its four walls and a shot at the launcher.
struct Field {
    explicit Field(int filledRows)
    {
        // The field is centred on the origin, and the wall normals point inwards. With W = 10 the
        // side walls stand at 5.25 d, a quarter of a cell beyond the 5 d edge.
        const double d = g_GridDistance;
        walls[0] = {{-W * d / 2 - d / 4, 0}, {1, 0}, GWall::TYPE_REFLECT};
        walls[1] = {{0, -H * d / 2}, {0, 1}, GWall::TYPE_STOP};
        walls[2] = {{W * d / 2 + d / 4, 0}, {-1, 0}, GWall::TYPE_REFLECT};
        walls[3] = {{0, H * d / 2}, {0, -1}, GWall::TYPE_REFLECT};
        grid.Create(&game, &colours, W, H, 9);
        for (int i = 0; i < W * filledRows; ++i) {
            // Ten cells a row and three colours shift the pattern by one per row: cell 0 gets
            // colour 0, cell 10 colour 1.
            auto b = std::make_unique<GBubble>(i % 3);
            const GVector2 c = grid.CellCenter(i);
            b->SetPosition(c.x + 0.1, c.y);
            static_cast<void>(grid.PlaceBubble(b, i));
        }
        shot.SetPosition(-0.5, 0.46 * H * d);
        space.SetMovingBubble(&shot);
    }

    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    GGame game;
    std::vector<int> colours{0, 1, 2};
    GGrid grid;
    GWall walls[4];
    // Points into this same object, so a Field must stay where it was built. The space takes these
    // addresses before the constructor body gives the walls their values.
    GWall* wallPointers[4] = {&walls[0], &walls[1], &walls[2], &walls[3]};
    GPhysicalSpace space{&grid, wallPointers, 4};
    GBubble shot{1};
};

void BM_UpdateFullField(benchmark::State& state)
{
    // 13 of the 14 rows, so 130 bubbles and one row left free.
    Field field(H - 1);
    field.space.TraceShot(-4, 0, 1);
    // One field serves the whole run: each Update continues from the state the last one left.
    for (auto _ : state) {
        field.space.Update(100); // 20 sub-steps
        benchmark::DoNotOptimize(field.grid.Cell(0)->Model()->position);
    }
}
BENCHMARK(BM_UpdateFullField);

void BM_TraceWithReflections(benchmark::State& state)
{
    Field field(4);
    for (auto _ : state) {
        // Put back before each trace so that all iterations start from the same point. The aim
        // lies 19.5 to the side but only 3 along y, a flat path that leads to the side walls.
        field.shot.SetPosition(-0.5, 0.46 * H * g_GridDistance);
        benchmark::DoNotOptimize(field.space.TraceShot(-20, 0.46 * H * g_GridDistance - 3, 1));
    }
}
BENCHMARK(BM_TraceWithReflections);

} // namespace

BENCHMARK_MAIN();
