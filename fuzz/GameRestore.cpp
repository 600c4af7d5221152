// Restores arbitrary text as a saved game, then plays it on: a damaged save
// must be refused (a new game) or give a game that runs.
#include "core/OKeyValueStore.h"
#include "game/GGame.h"
#include "game/GGridConstants.h"
#include "game/GGrid.h"
#include "game/GLevelConfig.h"
#include "game/GPhysicalSpace.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"
#include "platform/PRandom.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
constexpr const char* CONFIG = "GridDistance=2.0\n"
                               "mode0.num_levels=3\nmode0.FieldW=8\nmode0.FieldH=10\n"
                               "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n"
                               "mode0.level0.color_list=[0 1 2]\nmode0.level0.try_left=[3 4 5]\n"
                               "mode0.level1.color_list=[0 1 2 3 4]\nmode0.level1.bonus_coeff=500\n";
constexpr int FRAMES = 1000;
} // namespace

// Every refused save is logged: the log goes to /dev/null from a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_GameRestore.XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
        (void)symlink("/dev/null", "Report.html");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PSeedRandom(1);
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    GLevelConfig config;
    if (!config.LoadFromText(CONFIG)) {
        return 0;
    }
    GGame game;
    if (!game.Init(&config)) {
        return 0;
    }
    game.NewGame(0, false);
    static_cast<void>(game.RestoreFromText(std::string(reinterpret_cast<const char*>(data), size)));
    // The game plays on by itself: every click answered, every shot fired at the top.
    for (int frame = 0; frame < FRAMES; ++frame) {
        scene.Update(16);
        game.Update(16, 16);
        if (game.input_ack == 0) {
            game.OnMouseUp(0, 0);
        }
        if (game.GameState == GGame::STATE_AIMING && frame % 7 == 0) {
            game.Shoot(double(frame % 13) - 6.0, -20.0, true);
        }
    }
    OKeyValueStore again;
    game.GetGrid()->Save(again, "Game");
    static_cast<void>(game.SaveToFile(GGame::DEMO_SAVE_FILE));
    g_GridDistance = GRID_DISTANCE_AT_START;
    return 0;
}
