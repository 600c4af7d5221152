/*
 * Writes a grid's scalar fields, its queue of cell indices and its bubbles into a key-value store,
 * and reads them back. Both directions build their keys from the same base string and names, so a
 * key renamed in Save must be renamed in Load. Loading runs in two passes: the first only reads
 * and checks, holding the size, state, queue and bubble kinds in locals, and the second overwrites
 * the grid. The grid's cell array must already have the right length, because the saved size is
 * compared with it and the array is not resized.
 */
#include "game/GGridArchive.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GBubble.h"
#include "game/GGrid.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// Upper limit on the queue entries written to a save; a longer queue keeps its first 1000.
constexpr int MAX_SAVED_QUEUE = 1000;
} // namespace

void GGridArchive::Save(const GGrid& grid, OKeyValueStore& store, const char* prefix)
{
    const std::string base = std::string(prefix) + ".Grid.";
    auto setInt = [&](const char* name, int value) { store.SetInt((base + name).c_str(), value, ""); };
    // Speeds and offsets are doubles in the grid but floats in the store, so a reloaded value can
    // differ slightly from the saved one.
    auto setFloat = [&](const char* name, double value) { store.SetFloat((base + name).c_str(), float(value), ""); };
    setInt("odd_flag", grid.odd_flag ? 1 : 0);
    setInt("is_arcade_mode", grid.is_arcade_mode ? 1 : 0);
    setFloat("arcade_speed", grid.arcade_speed);
    setFloat("arcade_pos_y", grid.arcade_pos_y);
    setFloat("arcade_dtime", grid.arcade_dtime);
    setFloat("min_speed", grid.min_speed);
    setFloat("max_speed", grid.max_speed);
    setFloat("turtle_speed", grid.turtle_speed);
    setInt("axesNumber", grid.axesNumber);
    setInt("Field_W", grid.Field_W);
    setInt("Field_H", grid.Field_H);
    setInt("Field_H0", grid.Field_H0);
    setInt("NumLinesToRemove", grid.NumLinesToRemove);
    setInt("coeff_black", grid.coeff_black);
    setInt("coeff_white", grid.coeff_white);
    setInt("coeff_remove_lines", grid.coeff_remove_lines);
    setInt("coeff_double_score", grid.coeff_double_score);
    setInt("coeff_finish_level", grid.coeff_finish_level);
    setInt("coeff_show_path", grid.coeff_show_path);
    setInt("coeff_turtle", grid.coeff_turtle);
    setInt("GridState", grid.GridState);
    setInt("AppearTime", grid.AppearTime);
    setInt("Born_Number", grid.Born_Number);
    setInt("Move_Down_Number", grid.Move_Down_Number);
    setInt("NumDiedBubbles", grid.NumDiedBubbles);
    setInt("NumBangedBubbles", grid.NumBangedBubbles);
    setInt("MoveDown", grid.MoveDown ? 1 : 0);
    setInt("EndAnimeState", grid.EndAnimeState ? 1 : 0);
    const size_t queued = std::min(grid.vBornBubbles.size(), size_t(MAX_SAVED_QUEUE));
    // The queue is a deque, whose elements need not lie side by side; SetIntList wants one pointer
    // and a count, hence the vector.
    const std::vector<int> queue(grid.vBornBubbles.begin(), grid.vBornBubbles.begin() + long(queued));
    store.SetIntList((base + "vBornBubbles").c_str(), queue.data(), int(queue.size()), "", ' ');
    const std::string bubbles = base + "bubbles";
    for (int i = 0; i < grid.GetCellCount(); ++i) {
        // Empty cells write nothing, and Load takes a missing section to mean an empty cell.
        if (grid.cells[size_t(i)]) {
            grid.cells[size_t(i)]->Save(store, bubbles.c_str(), i);
        }
    }
}

bool GGridArchive::Load(GGrid& grid, OKeyValueStore& store, const char* prefix)
{
    const std::string base = std::string(prefix) + ".Grid.";
    auto getInt = [&](const char* name) { return store.GetInt((base + name).c_str(), 0); };
    auto getFloat = [&](const char* name) { return double(store.GetFloat((base + name).c_str(), 0.0f)); };
    const std::string bubbles = base + "bubbles";

    // Everything is checked before the field changes: a damaged save leaves the grid as it was.
    const int w = getInt("Field_W");
    const int h = getInt("Field_H");
    const int state = getInt("GridState");
    const int axes = getInt("axesNumber");
    // The product is formed in 64 bits: 65536 x 65536 would overflow a 32-bit int. Once this test
    // passes, w * h equals the cell count, so the loops below can use it as their bound.
    if (w < 1 || h < 1 || (long long)w * h != (long long)grid.cells.size()) {
        g_Log.Error("GGrid::Load: saved field %d x %d does not fit the %d cells", w, h, int(grid.cells.size()));
        return false;
    }
    // Neighbour searches run over axes 0 to axesNumber - 1 and the geometry defines three of them,
    // so 3 is the largest count accepted.
    if (!IsValidGridState(state) || axes < 0 || axes > 3) {
        g_Log.Error("GGrid::Load: saved state %d or axis count %d out of range", state, axes);
        return false;
    }
    int count = 0;
    const std::unique_ptr<int[]> queue = store.GetIntList((base + "vBornBubbles").c_str(), count, ' ');
    for (int k = 0; k < count; ++k) {
        // One bad index refuses the whole save. On a 10 x 12 field the valid indices are 0 to 119.
        if (queue[size_t(k)] < 0 || queue[size_t(k)] >= w * h) {
            g_Log.Error("GGrid::Load: queued cell %d off the field", queue[size_t(k)]);
            return false;
        }
    }
    // A kind of -1 marks a cell with no saved bubble; the second pass skips it.
    std::vector<int> kinds(grid.cells.size(), -1);
    for (int i = 0; i < w * h; ++i) {
        // A key with an empty last part, cut by its final character, names the section that holds
        // this cell.
        const std::string section = GBubble::Key(bubbles.c_str(), i, "");
        if (!store.HasSection(section.substr(0, section.size() - 1).c_str())) {
            continue;
        }
        const int kind = store.GetInt(GBubble::Key(bubbles.c_str(), i, "BonusID").c_str(), 0);
        const int colour = store.GetInt(GBubble::Key(bubbles.c_str(), i, "Color").c_str(), 0);
        // GetStatus() is asked straight after the Color read, and the colour is judged only when
        // it returns 0; keep another read from slipping in between.
        if (!IsValidBonusID(kind) || (store.GetStatus() == 0 && !IsValidColour(colour))) {
            g_Log.Error("GGrid::Load: cell %d holds kind %d colour %d", i, kind, colour);
            return false;
        }
        kinds[size_t(i)] = kind;
    }

    // From here on the grid is being overwritten, so a check that can refuse the save belongs
    // above this line.
    grid.odd_flag = getInt("odd_flag") != 0;
    grid.is_arcade_mode = getInt("is_arcade_mode") != 0;
    grid.arcade_speed = getFloat("arcade_speed");
    grid.arcade_pos_y = getFloat("arcade_pos_y");
    grid.arcade_dtime = getFloat("arcade_dtime");
    grid.min_speed = getFloat("min_speed");
    grid.max_speed = getFloat("max_speed");
    grid.turtle_speed = getFloat("turtle_speed");
    grid.axesNumber = axes;
    grid.Field_W = w;
    grid.Field_H = h;
    grid.Field_H0 = getInt("Field_H0");
    grid.NumLinesToRemove = getInt("NumLinesToRemove");
    grid.coeff_black = getInt("coeff_black");
    grid.coeff_white = getInt("coeff_white");
    grid.coeff_remove_lines = getInt("coeff_remove_lines");
    grid.coeff_double_score = getInt("coeff_double_score");
    grid.coeff_finish_level = getInt("coeff_finish_level");
    grid.coeff_show_path = getInt("coeff_show_path");
    grid.coeff_turtle = getInt("coeff_turtle");
    grid.GridState = state;
    grid.AppearTime = getInt("AppearTime");
    grid.Born_Number = getInt("Born_Number");
    grid.Move_Down_Number = getInt("Move_Down_Number");
    grid.NumDiedBubbles = getInt("NumDiedBubbles");
    grid.NumBangedBubbles = getInt("NumBangedBubbles");
    grid.MoveDown = getInt("MoveDown") != 0;
    grid.EndAnimeState = getInt("EndAnimeState") != 0;
    grid.vBornBubbles.clear();
    for (int k = 0; k < count; ++k) {
        grid.vBornBubbles.push_back(queue[size_t(k)]);
    }

    for (std::unique_ptr<GBubble>& cell : grid.cells) {
        if (cell) {
            // An old bubble is taken out of the scene while it still exists; reset() then destroys
            // it.
            cell->RemoveFromScene();
            cell.reset();
        }
    }
    for (int i = 0; i < w * h; ++i) {
        if (kinds[size_t(i)] < 0) {
            continue;
        }
        // The kind decides which bubble is made, so it has to be known before the bubble can load
        // its own fields.
        std::unique_ptr<GBubble> b = grid.MakeBubbleOfKind(kinds[size_t(i)]);
        static_cast<void>(b->Load(store, bubbles.c_str(), i));
        b->SetColor(b->GetColor(), true);
        b->AddToScene();
        // CellCenter works from the field size and, in arcade mode, from odd_flag and
        // arcade_pos_y, so those must be restored before any bubble is placed.
        const GVector2 centre = grid.CellCenter(i);
        b->SetPosition(centre.x, centre.y);
        b->SetState(BUBBLE_NORMAL);
        grid.cells[size_t(i)] = std::move(b);
    }
    return true;
}
