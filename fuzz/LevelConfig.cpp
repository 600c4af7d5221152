// Loads arbitrary text as the level configuration; when it is accepted, builds
// every level of both kinds on a grid and runs the grid until it is idle.
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Larger fields are valid but only slow the fuzzer down.
constexpr int MAX_FUZZ_CELLS = 2048;
constexpr int MAX_FUZZ_LEVELS = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    GLevelConfig config;
    if (!config.LoadFromText(std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    g_GridDistance = config.GetGridDistance();
    for (int mode = 0; mode < GLevelConfig::GAME_KIND_COUNT; ++mode) {
        config.SetLevel(mode, 0);
        const int w = config.GetFieldW(), h = config.GetFieldH();
        if (w * h > MAX_FUZZ_CELLS) {
            continue;
        }
        for (int level = 0; level < config.GetNumLevels() && level < MAX_FUZZ_LEVELS; ++level) {
            config.SetLevel(mode, level);
            GGame game;
            game.SetLevelConfig(&config);
            std::vector<int> colours;
            config.GetColorList(colours);
            GGrid grid;
            grid.Create(&game, &colours, w, h, 9);
            grid.SetWeights(1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
            grid.BuildLevel(config.GetLinesToAppear());
            for (int frame = 0; frame < 200 && grid.GetState() != GRID_IDLE; ++frame) {
                grid.Update(16);
            }
        }
    }
    g_GridDistance = GRID_DISTANCE_AT_START;
    return 0;
}
