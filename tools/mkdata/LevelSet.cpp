#include "LevelSet.h"

#include "core/OKeyValueStore.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Field sizes: the strategy camera sees about 8 x 11 cells at the pitch 2.1,
// the arcade camera, set higher, about 8 x 13.
constexpr float GRID_DISTANCE = 2.1f;
constexpr int STRATEGY = 0;
constexpr int ARCADE = 1;
constexpr int FIELD_W[2] = {8, 8};
constexpr int FIELD_H[2] = {11, 13};

// Start layouts: one string per row, '.' empty, 'o' a bubble from the factory,
// 'R' a rock, 'K' a black bubble. Rows beyond the picture stay empty.
const std::vector<std::string> MASK_NONE;
const std::vector<std::string> MASK_PILLARS = {
    "oooooooo", "oooooooo", "oRooooRo", "oooooooo", "oo.oo.oo", "o..oo..o",
};
const std::vector<std::string> MASK_FUNNEL = {
    "oooooooo", "Kooooooo", "oKoooooK", ".oooooo.", "..oooo..", "...oo...",
};
const std::vector<std::string> MASK_CASTLE = {
    "oRooooRo", "oooooooo", "oKooooKo", "oooooooo", "ooRooRoo", "o.oooo.o", "o......o",
};

// One level. Per-colour lists are indexed by the number of colours still in
// play (entry n - 1); they list six entries.
struct Level {
    int colours;        // colours in play at the start, 3 to 6
    int lines;          // rows built at the start (when there is no mask)
    int tries;          // strategy: tries with all colours in play; fewer colours, fewer tries
    int pushRows;       // strategy: rows pushed in with all colours in play
    int rocks;          // rocks at random places
    int black, white;   // weights of black bubbles and jokers among the specials
    int specials;       // chance per 1001 that a plain bubble is black or a joker
    int bonusChance;    // chance per 1001 that a new bubble is drawn as a bonus
    // bonus weights: remove line, finish level, multiply score, show path,
    // timer bomb, destroy colour, explode bombs, turtle, repaint, superman
    int removeLine, finishLevel, multiply, showPath, timerBomb, destroyColour, explodeBombs, turtle, repaint,
        superman;
    const char* bonusInfo; // the bonus introduced on this level, shown before it; "" none
    const std::vector<std::string>* mask;
    float minSpeed, maxSpeed; // arcade: sinking speed of a full and of an empty field, units per ms
    int quickAdd;             // arcade: bubble count below which the field sinks faster
};

// clang-format off
const Level STRATEGY_LEVELS[] = {
//  col lin try psh rk blk wht spc bon  rl fl ms sp tb dc eb tu rp sm  bonus information        mask
    {3, 4, 6, 1, 0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "",                        &MASK_NONE,    0, 0, 0},
    {3, 5, 6, 1, 0,  0,  0,  0, 30,  10, 0, 0, 0, 0, 0, 0, 0, 0, 0, "info_remove_line.yrn",    &MASK_NONE,    0, 0, 0},
    {4, 5, 6, 1, 0,  0,  0,  0, 35,  10, 0,10, 0, 0, 0, 0, 0, 0, 0, "info_multiply_score.yrn", &MASK_NONE,    0, 0, 0},
    {4, 5, 5, 1, 0,  0,  0,  0, 40,  10, 0,10,10, 0, 0, 0, 0, 0, 0, "info_show_path.yrn",      &MASK_NONE,    0, 0, 0},
    {4, 6, 5, 1, 0,  0,  0,  0, 40,  10, 0,10,10, 0, 0, 0, 0,10, 0, "info_repaint.yrn",        &MASK_NONE,    0, 0, 0},
    {4, 6, 5, 1, 2,  0,  0,  0, 45,  10, 0,10,10,10, 0, 0, 0,10, 0, "info_timer_bomb.yrn",     &MASK_NONE,    0, 0, 0},
    {5, 6, 5, 1, 0,  0,  0,  0, 45,  10, 0,10,10,10,10, 0, 0,10, 0, "info_destroy_color.yrn",  &MASK_PILLARS, 0, 0, 0},
    {5, 6, 5, 2, 2, 10,  0, 20, 45,  10, 0,10,10,10,10, 0, 0,10, 0, "info_black.yrn",          &MASK_NONE,    0, 0, 0},
    {5, 6, 5, 2, 2, 10, 10, 30, 50,  10, 0,10,10,10,10,10, 0,10, 0, "info_explode_bombs.yrn",  &MASK_NONE,    0, 0, 0},
    {5, 7, 4, 2, 3, 10, 10, 30, 50,  10, 0,10,10,10,10,10,10,10, 0, "info_turtle.yrn",         &MASK_NONE,    0, 0, 0},
    {5, 7, 4, 2, 0, 10, 10, 30, 50,  10, 0,10,10,10,10,10,10,10,10, "info_superman.yrn",       &MASK_FUNNEL,  0, 0, 0},
    {5, 7, 4, 2, 3, 10, 10, 35, 55,  10, 5,10,10,10,10,10,10,10,10, "info_finish_level.yrn",   &MASK_NONE,    0, 0, 0},
    {6, 6, 5, 2, 0, 10, 10, 35, 55,  10, 5,10,10,10,10,10,10,10,10, "",                        &MASK_CASTLE,  0, 0, 0},
    {6, 7, 5, 2, 3, 15, 10, 40, 55,  10, 5,10,10,10,10,10,10,10,10, "",                        &MASK_NONE,    0, 0, 0},
    {6, 7, 4, 2, 4, 15, 10, 40, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0, 0, 0},
    {6, 7, 4, 2, 0, 15, 10, 45, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_PILLARS, 0, 0, 0},
    {6, 8, 4, 3, 4, 20, 10, 45, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0, 0, 0},
    {6, 8, 3, 3, 5, 20, 10, 50, 65,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0, 0, 0},
    {6, 8, 3, 3, 0, 20, 10, 50, 65,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_CASTLE,  0, 0, 0},
    {6, 8, 3, 3, 6, 25, 10, 55, 70,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0, 0, 0},
};

const Level ARCADE_LEVELS[] = {
//  col lin try psh rk blk wht spc bon  rl fl ms sp tb dc eb tu rp sm  bonus information        mask           min      max      qa
    {3, 4, 0, 0, 0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "",                        &MASK_NONE,    0.00010f, 0.00030f, 10},
    {3, 5, 0, 0, 0,  0,  0,  0, 30,  10, 0, 0, 0, 0, 0, 0, 0, 0, 0, "info_remove_line.yrn",    &MASK_NONE,    0.00011f, 0.00032f, 10},
    {4, 5, 0, 0, 0,  0,  0,  0, 35,  10, 0,10, 0, 0, 0, 0, 0, 0, 0, "info_multiply_score.yrn", &MASK_NONE,    0.00012f, 0.00034f, 10},
    {4, 5, 0, 0, 0,  0,  0,  0, 40,  10, 0,10,10, 0, 0, 0, 0, 0, 0, "info_show_path.yrn",      &MASK_NONE,    0.00013f, 0.00036f, 12},
    {4, 6, 0, 0, 0,  0,  0,  0, 40,  10, 0,10,10, 0, 0, 0,10, 0, 0, "info_turtle.yrn",         &MASK_NONE,    0.00014f, 0.00038f, 12},
    {4, 6, 0, 0, 2,  0,  0,  0, 45,  10, 0,10,10,10, 0, 0,10, 0, 0, "info_timer_bomb.yrn",     &MASK_NONE,    0.00015f, 0.00040f, 12},
    {5, 6, 0, 0, 0,  0,  0,  0, 45,  10, 0,10,10,10,10, 0,10, 0, 0, "info_destroy_color.yrn",  &MASK_PILLARS, 0.00016f, 0.00042f, 14},
    {5, 6, 0, 0, 2, 10,  0, 20, 45,  10, 0,10,10,10,10, 0,10,10, 0, "info_repaint.yrn",        &MASK_NONE,    0.00017f, 0.00044f, 14},
    {5, 6, 0, 0, 2, 10, 10, 30, 50,  10, 0,10,10,10,10,10,10,10, 0, "info_explode_bombs.yrn",  &MASK_NONE,    0.00018f, 0.00046f, 14},
    {5, 7, 0, 0, 3, 10, 10, 30, 50,  10, 0,10,10,10,10,10,10,10, 0, "info_black.yrn",          &MASK_NONE,    0.00019f, 0.00048f, 16},
    {5, 7, 0, 0, 0, 10, 10, 30, 50,  10, 0,10,10,10,10,10,10,10,10, "info_superman.yrn",       &MASK_FUNNEL,  0.00020f, 0.00050f, 16},
    {5, 7, 0, 0, 3, 10, 10, 35, 55,  10, 5,10,10,10,10,10,10,10,10, "info_finish_level.yrn",   &MASK_NONE,    0.00021f, 0.00052f, 16},
    {6, 6, 0, 0, 0, 10, 10, 35, 55,  10, 5,10,10,10,10,10,10,10,10, "",                        &MASK_CASTLE,  0.00022f, 0.00054f, 18},
    {6, 7, 0, 0, 3, 15, 10, 40, 55,  10, 5,10,10,10,10,10,10,10,10, "",                        &MASK_NONE,    0.00023f, 0.00056f, 18},
    {6, 7, 0, 0, 4, 15, 10, 40, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0.00024f, 0.00058f, 18},
    {6, 7, 0, 0, 0, 15, 10, 45, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_PILLARS, 0.00025f, 0.00060f, 20},
    {6, 8, 0, 0, 4, 20, 10, 45, 60,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0.00026f, 0.00062f, 20},
    {6, 8, 0, 0, 5, 20, 10, 50, 65,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0.00027f, 0.00064f, 20},
    {6, 8, 0, 0, 0, 20, 10, 50, 65,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_CASTLE,  0.00028f, 0.00066f, 22},
    {6, 8, 0, 0, 6, 25, 10, 55, 70,  10, 5,10,10,15,10,10,10,10,10, "",                        &MASK_NONE,    0.00030f, 0.00070f, 22},
};
// clang-format on

constexpr int COLOUR_COUNTS = 6;

void SetList(OKeyValueStore& store, const std::string& key, const std::vector<int>& values)
{
    store.SetIntList(key.c_str(), values.data(), int(values.size()), "", ' ');
}

// A per-colour list that falls as colours vanish: the full value with every
// colour of the level in play (and beyond), one less per colour gone, never
// below floor.
std::vector<int> Falling(int full, int levelColours, int floor)
{
    std::vector<int> list;
    for (int n = 1; n <= COLOUR_COUNTS; ++n) {
        const int value = n >= levelColours ? full : full - (levelColours - n);
        list.push_back(value < floor ? floor : value);
    }
    return list;
}

std::vector<int> Constant(int value) { return std::vector<int>(COLOUR_COUNTS, value); }

std::vector<int> MaskList(const std::vector<std::string>& picture, int w, int h)
{
    std::vector<int> mask;
    if (picture.empty()) {
        return mask;
    }
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const char cell = r < int(picture.size()) && c < int(picture[size_t(r)].size())
                                  ? picture[size_t(r)][size_t(c)]
                                  : '.';
            mask.push_back(cell == 'o' ? 1 : cell == 'R' ? 2 : cell == 'K' ? 3 : 0);
        }
    }
    return mask;
}

// The store has no float-list setter: such lists are collected as text lines.
void WriteLevel(OKeyValueStore& store, std::string& floatLists, int mode, int index, const Level& level)
{
    const std::string p = "mode" + std::to_string(mode) + ".level" + std::to_string(index);
    auto setInt = [&](const char* suffix, int value) { store.SetInt((p + suffix).c_str(), value, ""); };
    std::vector<int> colours;
    for (int c = 0; c < level.colours; ++c) {
        colours.push_back(c);
    }
    SetList(store, p + ".color_list", colours);
    if (mode == STRATEGY) {
        SetList(store, p + ".try_left", Falling(level.tries, level.colours, 1));
        SetList(store, p + ".num_add_lines", Falling(level.pushRows, level.colours, 1));
    } else {
        store.SetFloat((p + ".min_add_speed").c_str(), level.minSpeed, "");
        store.SetFloat((p + ".max_add_speed").c_str(), level.maxSpeed, "");
        setInt(".num_quick_add", level.quickAdd);
        // Each vanished colour makes the field sink a tenth of its slowest speed faster.
        floatLists += p + ".speed_add_lines = [";
        for (int n = 1; n <= COLOUR_COUNTS; ++n) {
            char item[32];
            std::snprintf(item, sizeof(item), "%s%f", n > 1 ? " " : "", double(level.minSpeed * 0.1f));
            floatLists += item;
        }
        floatLists += "]\n";
    }
    SetList(store, p + ".black_coeffs", Constant(level.black));
    SetList(store, p + ".white_coeffs", Constant(level.white));
    SetList(store, p + ".remove_lines_bonus_coeffs", Constant(level.removeLine));
    SetList(store, p + ".finish_level_bonus_coeffs", Constant(level.finishLevel));
    setInt(".double_score_bonus_coeff", level.multiply);
    setInt(".show_path_bonus_coeff", level.showPath);
    setInt(".timer_bomb_coeff", level.timerBomb);
    setInt(".destroy_color_bonus_coeff", level.destroyColour);
    setInt(".explode_bombs_bonus_coeff", level.explodeBombs);
    setInt(".turtle_coeff", level.turtle);
    setInt(".repaint_coeff", level.repaint);
    setInt(".superman_coeff", level.superman);
    setInt(".bonus_coeff", level.bonusChance);
    setInt(".black_white_coeff", level.specials);
    setInt(".lines_to_appear", level.lines);
    store.SetString((p + ".bonus_info").c_str(), level.bonusInfo, "");
    const std::vector<int> mask = MaskList(*level.mask, FIELD_W[mode], FIELD_H[mode]);
    if (!mask.empty()) {
        SetList(store, p + ".level_mask", mask);
    }
    setInt(".n_rocks", level.rocks);
    setInt(".random_rocks", level.rocks > 0 ? 1 : 0);
}

template <size_t N>
void WriteMode(OKeyValueStore& store, std::string& floatLists, int mode, const Level (&levels)[N])
{
    const std::string p = "mode" + std::to_string(mode);
    store.SetInt((p + ".num_levels").c_str(), int(N), "");
    store.SetInt((p + ".FieldW").c_str(), FIELD_W[mode], "");
    store.SetInt((p + ".FieldH").c_str(), FIELD_H[mode], "");
    for (size_t i = 0; i < N; ++i) {
        WriteLevel(store, floatLists, mode, int(i), levels[i]);
    }
}

} // namespace

std::string BuildLevelConfigText()
{
    OKeyValueStore store;
    std::string floatLists;
    store.SetFloat("GridDistance", GRID_DISTANCE, "");
    WriteMode(store, floatLists, STRATEGY, STRATEGY_LEVELS);
    WriteMode(store, floatLists, ARCADE, ARCADE_LEVELS);
    // One pass through the parser puts the float lists among the other keys.
    OKeyValueStore merged;
    merged.LoadFromText((store.SaveToText() + floatLists).c_str());
    return merged.GetStatus() == 0 ? merged.SaveToText() : std::string();
}

std::vector<std::string> LevelSetBonusInfoNames()
{
    std::vector<std::string> names;
    const auto add = [&names](const Level& level) {
        const std::string name = level.bonusInfo;
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    for (const Level& level : STRATEGY_LEVELS) {
        add(level);
    }
    for (const Level& level : ARCADE_LEVELS) {
        add(level);
    }
    return names;
}
