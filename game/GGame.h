#pragma once

#include "game/GVector2.h"
#include "game/GWall.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class GBubble;
class GGrid;
class GGun;
class GLevelConfig;
class GPath;
class GPhysicalSpace;
class GScoreCounter;
class GTryLeft;
class OKeyValueStore;

// The game in play: owns the grid, the launcher, the physics space with its
// four walls, the aiming-line holder, the score counter and the tries counter.
class GGame {
public:
    enum RunMode : int { RUN_PLAYING = 0, RUN_DEMO = 1, RUN_PAUSED = 2, RUN_FINISHED = 3 };
    enum State : int {
        STATE_START = 0,
        STATE_LEVEL_INTRO = 1,
        STATE_LEVEL_END = 2,
        STATE_GAME_END = 3,
        STATE_AIMING = 4,
        STATE_RESOLVE = 5,
        STATE_COLOUR_GONE = 6,
        STATE_MISSED = 7,
        STATE_UNUSED = 8,
        STATE_FLYING = 9,
        STATE_ADD_LINES = 10,
        STATE_LEVEL_CLEARED = 11,
        STATE_LOST = 12,
    };
    static constexpr int WALL_COUNT = 4;

    GGame();
    virtual ~GGame();

    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    virtual bool Init(GLevelConfig* config);
    virtual void NewGame(int level, bool sniper);
    virtual void AttachToScene();
    virtual void SetState(int s);
    virtual int GetScore() const;
    virtual void SetMultiplyScore(int coeff, int turns);
    virtual void SetShowPath(int turns);
    virtual void ActivateFinishLevel();
    virtual void ActivateTurtle(int colour);
    virtual bool UpdateColours();
    virtual void ScoreBurstBubble(GBubble* bubble);
    virtual void ScoreDroppedBubble(GBubble* bubble);
    virtual void StartLevel(int level);
    virtual void LoadLevelSettings();

    // The state machine: one Update per frame while no screen is open.
    virtual bool Update(double dt, double realDt);
    virtual void StartDemo();
    virtual void StopDemo();
    virtual void Pause();
    virtual void Resume();
    // (x, y) is the aim point on the playing plane.
    virtual void Shoot(double x, double y, bool byPlayer);
    // Shoot would fire now (given an aim it accepts).
    bool CanShoot(bool byPlayer) const;
    virtual void OnKeyDown(int key, int flags);
    virtual void OnKeyUp(int key, int flags);
    virtual void OnMouseDown(int x, int y);
    virtual void OnMouseUp(int x, int y);
    virtual void OnStateStart() {}
    virtual void OnStateLevelIntro() {}
    virtual void OnStateLevelEnd() {}
    virtual void OnStateGameEnd() {}
    virtual void OnStateAiming();
    virtual void OnStateResolve();
    virtual void OnStateColourGone() {}
    virtual void OnStateMissed() {}
    virtual void OnStateUnused() {}
    virtual void OnStateFlying() {}
    virtual void OnStateAddLines() {}
    virtual void OnStateLevelCleared() {}
    virtual void OnStateLost() {}
    // True: Update steps again within the same frame.
    virtual bool Step();
    virtual GVector2 ComputeAim();

    static constexpr bool IsValidState(int s) { return s >= STATE_START && s <= STATE_LOST; }
    static constexpr int PAUSE_KEY = 19;
    static constexpr int DEMO_WAIT_STEPS = 100;
    static constexpr double PLAY_FRAME_MS = 1.0;
    static constexpr double PAUSED_FRAME_MS = 30.0;
    // A shot fired while reloading lets the launcher run this long to finish.
    static constexpr double RELOAD_FINISH_MS = 10.0;

    int ChooseBonusID();
    // list: the colours to draw from; null or empty takes color_list.
    int ChooseColour(int kind, const std::vector<int>* list);

    GLevelConfig* GetLevelConfig() const { return levelConfig; }
    void SetLevelConfig(GLevelConfig* config) { levelConfig = config; }
    GGrid* GetGrid() const { return grid.get(); }
    GGun* GetGun() const { return gun.get(); }
    GPath* GetPath() const { return path.get(); }
    GPhysicalSpace* GetPhysicalSpace() const { return physics.get(); }
    GScoreCounter* GetScoreCounter() const { return score.get(); }
    GTryLeft* GetTryLeft() const { return tries.get(); }
    const GWall& GetWall(int i) const { return *walls[i]; }

    int i_state = RUN_PLAYING;
    int GameState = STATE_START;
    int LevelNumber = 0;
    int mode = 0;
    bool is_sniper_mode = false;
    std::vector<int> try_left, num_add_lines, black_coeffs, white_coeffs, remove_lines_bonus_coeffs,
        finish_level_bonus_coeffs;
    int lines_to_appear = 0;
    int DoubleScoreBonusCoeff = 0, ShowPathBonusCoeff = 0;
    int timer_bomb_coeff = 0, destroy_color_bonus_coeff = 0, explode_bombs_bonus_coeff = 0, repaint_coeff = 0,
        turtle_coeff = 0, superman_coeff = 0;
    std::unique_ptr<GBubble> FlyBubble;
    int FlyBubblePos = -1;
    std::vector<int> color_list, new_color_list;
    bool is_shoot_resultative = false;
    bool is_color_removed = false;
    bool game_over = false;
    bool is_ok_game = false;
    int multiply_score_coeff = 1;
    int multiply_score_turns = -1;
    double turtle_time = 0;
    bool finish_level_bonus_activated = false;
    int show_path_bonus_turns = -1;
    int input_ack = -1;

protected:
    bool IsDemo() const { return i_state == RUN_DEMO; }
    // Stores a score and, outside the demonstration, the option that follows it;
    // kept within int.
    void StoreScore(double value);
    // The held shot bubble leaves the physics and the scene and is deleted.
    void DropFlyBubble();
    // The part of a level start after the settings: bonus weights, tries, the
    // launcher's bubbles, the aiming line, the flags and bonus counters.
    void SetUpLevelPlay();

    GLevelConfig* levelConfig = nullptr; // not owned
    std::unique_ptr<GGun> gun;
    std::unique_ptr<GGrid> grid;
    std::unique_ptr<GScoreCounter> score;
    std::unique_ptr<GTryLeft> tries;
    std::unique_ptr<GPhysicalSpace> physics;
    std::unique_ptr<GWall> walls[WALL_COUNT];
    GWall* wallPointers[WALL_COUNT] = {};
    std::unique_ptr<GPath> path;

    // State machine helpers.
    bool IsPaused() const { return i_state == RUN_PAUSED; }
    bool IsBannerShowing() const;
    void PlaySound(int id) const;
    // The entry action of s; false when s is not to be stored.
    bool EnterState(int s);
    bool EnterAiming();
    bool EnterColourGone();
    bool LandShot();
    void StepLevelIntro();
    void StepLevelEnd();
    void StepGameEnd();
    void StepAiming();
    void StepResolve();
    // The colours present (with a held shot's), and the launcher's bubbles of a
    // vanished colour replaced where allowed.
    void CheckColours(bool replaceNext, bool replaceCurrent);
    // Input received, unless none is awaited.
    void AcknowledgeInput();
    std::deque<int> cluster; // the groups of one landing

public:
    // Saved games: "game.sav" across runs, "tmp.sav" for the player's game
    // during the demonstration. Both are outside input.
    static constexpr const char* SAVE_FILE = "game.sav";
    static constexpr const char* DEMO_SAVE_FILE = "tmp.sav";

    // False (logged) when the file could not be written; the old file is kept.
    [[nodiscard]] bool SaveToFile(const char* fileName);
    // False when the file is missing, unreadable or damaged, or was saved by a
    // game of another kind: a new game at level 0 has then been started.
    bool LoadFromFile(const char* fileName);
    // The same from the decrypted text.
    bool RestoreFromText(const std::string& text);
    [[nodiscard]] bool SaveGame();
    void LoadGame();

    // One Aiming step of the computer player, with the launcher ready: the aim
    // is chosen at the first step and fired at the tenth.
    void StepComputerPlayer();
    static constexpr int AIM_ANGLE_COUNT = 36;
    static constexpr int DEMO_SHOT_STEPS = 10;

protected:
    // The checks of a saved store that need no change to the game; logs the first failure.
    [[nodiscard]] bool CheckSavedGame(OKeyValueStore& store) const;
    // Restores the saved store into this game; false at the first damaged part.
    [[nodiscard]] bool RestoreSavedGame(OKeyValueStore& store);
    [[nodiscard]] bool RestoreFlyBubble(OKeyValueStore& store);
    // A new game at level 0, in the variant the options ask for.
    void StartAnew();

    std::vector<double> aimAngles; // the aim search's candidates
    std::deque<int> aimGroup;
};
