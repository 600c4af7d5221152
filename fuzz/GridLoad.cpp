// Loads arbitrary text as the grid part of a saved game, then runs the grid for
// a few frames: a damaged save must be refused or give a field that plays.
#include "core/OKeyValueStore.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GHeadlessVisualSpace scene;
    GHeadlessShell shell;
    OKeyValueStore store;
    store.LoadFromText(std::string(reinterpret_cast<const char*>(data), size).c_str());
    GGame game;
    std::vector<int> colours{0, 1, 2};
    GGrid grid;
    grid.Create(&game, &colours, 6, 5, 9);
    if (!grid.Load(store, "Game")) {
        return 0;
    }
    for (int frame = 0; frame < 60; ++frame) {
        grid.Update(16);
    }
    OKeyValueStore again;
    grid.Save(again, "Game");
    return 0;
}
