#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OKeyValueStore.h"

class GRock;

// The level configuration "DATA/bubbles.cfg", read once. Every getter answers
// for the game kind and level of the last SetLevel and reads the store anew.
class GLevelConfig {
public:
    static constexpr const char* FILE_NAME = "DATA/bubbles.cfg";
    static constexpr const char* OPEN_FAILED_TEXT = "Can not open file bubbles.cfg!";
    static constexpr const char* READ_FAILED_TEXT = "Can not read data/bubbles.cfg";
    static constexpr int GAME_KIND_COUNT = 2; // strategy and arcade
    // The group walks recurse once per cell: a larger field is refused.
    static constexpr int MAX_FIELD_SIDE = 64;
    // The pitch d in bubble units, at most this: the walls of the widest
    // field then lie within 33,000 units, where a float position still resolves the
    // shot's step of one millisecond (0.05 units). Further out a shot never arrives.
    static constexpr float MAX_GRID_DISTANCE = 1000.0f;
    // And at least this: far smaller pitches put every cell within a hair of the
    // launcher, whose aims are refused as having no direction.
    static constexpr float MIN_GRID_DISTANCE = 0.001f;
    static constexpr int LOAD_FAILURE_EXIT_CODE = 255;
    // A level's colour list holds at most this many entries, as many as a saved
    // game carries, so that every level's game restores as it was.
    static constexpr int MAX_COLOUR_LIST = 100;

    // Reads and checks the file; false (logged) when it is missing, cannot be
    // decrypted or is unusable. The shell then ends the game through the fatal path.
    [[nodiscard]] bool Load();
    // The same from a decrypted text.
    [[nodiscard]] bool LoadFromText(const std::string& text);
    // The fatal path: the log line, the message box, then exitProcess
    // (LOAD_FAILURE_EXIT_CODE); the shell passes the function that ends the process.
    static void ReportLoadFailure(const std::function<void(int)>& exitProcess);

    void SetLevel(int mode, int level);
    int GetLevel() const { return level; }
    int GetMode() const { return mode; }
    int GetNumLevels() const { return numLevels; }
    const std::string& GetPrefix() const { return prefix; }

    // The level actually played for a requested level r with n levels.
    static int PlayedLevel(int requested, int n);
    // Entry n - 1 of a per-colour list: past the end the last entry, an empty list 0.
    static int PerColour(const std::vector<int>& list, int colourCount);
    static double PerColour(const std::vector<double>& list, int colourCount);

    int GetFieldW();
    int GetFieldH();
    float GetGridDistance();

    int GetLevelInt(const char* suffix, int defaultValue = 0);
    float GetLevelFloat(const char* suffix, float defaultValue = 0.0f);
    void GetLevelIntList(const char* suffix, std::vector<int>& list);
    void GetLevelFloatList(const char* suffix, std::vector<double>& list);

    void GetColorList(std::vector<int>& list) { GetLevelIntList(".color_list", list); }
    void GetTryLeft(std::vector<int>& list) { GetLevelIntList(".try_left", list); }
    void GetNumAddLines(std::vector<int>& list) { GetLevelIntList(".num_add_lines", list); }
    void GetSpeedAddLines(std::vector<double>& list) { GetLevelFloatList(".speed_add_lines", list); }
    void GetBlackCoeffs(std::vector<int>& list) { GetLevelIntList(".black_coeffs", list); }
    void GetWhiteCoeffs(std::vector<int>& list) { GetLevelIntList(".white_coeffs", list); }
    void GetRemoveLinesBonusCoeffs(std::vector<int>& list) { GetLevelIntList(".remove_lines_bonus_coeffs", list); }
    void GetFinishLevelBonusCoeffs(std::vector<int>& list) { GetLevelIntList(".finish_level_bonus_coeffs", list); }
    int GetDoubleScoreBonusCoeff() { return GetLevelInt(".double_score_bonus_coeff"); }
    int GetShowPathBonusCoeff() { return GetLevelInt(".show_path_bonus_coeff"); }
    int GetTimerBombCoeff() { return GetLevelInt(".timer_bomb_coeff"); }
    int GetDestroyColorBonusCoeff() { return GetLevelInt(".destroy_color_bonus_coeff"); }
    int GetExplodeBombsBonusCoeff() { return GetLevelInt(".explode_bombs_bonus_coeff"); }
    int GetTurtleCoeff() { return GetLevelInt(".turtle_coeff"); }
    int GetRepaintCoeff() { return GetLevelInt(".repaint_coeff"); }
    int GetSupermanCoeff() { return GetLevelInt(".superman_coeff"); }
    int GetBonusCoeff() { return GetLevelInt(".bonus_coeff"); }
    int GetBlackWhiteCoeff() { return GetLevelInt(".black_white_coeff"); }
    int GetLinesToAppear() { return GetLevelInt(".lines_to_appear"); }
    int GetNumQuickAdd() { return GetLevelInt(".num_quick_add"); }
    float GetMinAddSpeed() { return GetLevelFloat(".min_add_speed"); }
    float GetMaxAddSpeed() { return GetLevelFloat(".max_add_speed"); }
    void GetLevelMask(std::vector<int>& list) { GetLevelIntList(".level_mask", list); }
    std::string GetBonusInfo();
    int GetNumFish() const { return 3; }
    int GetSceneParam() const { return 1000; }

    // Appends the selected level's rocks, placed on the playing plane; the caller owns them.
    void CreateRocks(std::vector<std::unique_ptr<GRock>>& rocks);

private:
    // The checks that keep a damaged file from reaching the rules; logs the first failure.
    [[nodiscard]] bool Validate();
    // The levels below n of game kind m that the file holds keys for, in order.
    std::vector<int> LevelsInFile(int m, int n) const;

    int level = 0;
    int mode = 0;
    int numLevels = 0;
    OKeyValueStore store;
    std::string prefix = "mode0.level0";
};
