// Cost of the computer player's aim search (the demonstration's, and glimmersim's
// autoplay) on the largest field a level file may give, half full.
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGridState.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ComputeAimOnTheLargestField(benchmark::State& state)
{
    // The set-up plays a game up to its first possible shot; only the ComputeAim calls in the last
    // loop are timed.
    const int side = GLevelConfig::MAX_FIELD_SIDE;
    // For a side of 20 this is "FieldW=20", then "mode0.FieldH=20". The caller puts "mode0." in
    // front, and for mode1 it reuses just the first line, up to and including its newline.
    const std::string size = "FieldW=" + std::to_string(side) + "\nmode0.FieldH=" + std::to_string(side) + "\n";
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    GLevelConfig config;
    if (!config.LoadFromText("GridDistance=2.1\nmode0.num_levels=1\nmode0." + size +
                             "mode1.num_levels=1\nmode1." + size.substr(0, size.find('\n') + 1) +
                             "mode1.FieldH=8\nmode0.level0.color_list=[0 1 2 3 4 5]\n"
                             "mode0.level0.lines_to_appear=" + std::to_string(side / 2) + "\n")) {
        state.SkipWithError("the level text is refused");
        return;
    }
    GGame game;
    if (!game.Init(&config)) {
        state.SkipWithError("the game does not start");
        return;
    }
    game.NewGame(0, false);
    // Steps the game in 16 ms frames until it accepts a shot and the grid is idle. A click answers
    // whenever input_ack is 0, and the frame limit ends the wait if that state is never reached.
    for (int frame = 0; frame < 100000 && !(game.CanShoot(true) && game.GetGrid()->GetState() == GRID_IDLE);
         ++frame) {
        scene.Update(16);
        game.Update(16, 16);
        if (game.input_ack == 0) {
            game.OnMouseUp(0, 0);
        }
    }
    // For a side of 20, 10 lines of 20 make the 200 bubbles expected here.
    if (!game.CanShoot(true) || game.GetGrid()->CountBubbles() != side * side / 2) {
        state.SkipWithError("the field is not built");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.ComputeAim());
    }
    // Puts the global pitch back to its start-up value for whatever runs next in this process.
    g_GridDistance = GRID_DISTANCE_AT_START;
}
BENCHMARK(BM_ComputeAimOnTheLargestField)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
