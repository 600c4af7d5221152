#pragma once

#include <memory>

class GBubble;
class GGrid;
class GLevelConfig;

// The game in play. The grid and the bonus bubbles call these hooks.
class GGame {
public:
    GGame();
    virtual ~GGame();

    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    virtual void ScoreBurstBubble(GBubble* bubble);
    virtual void ScoreDroppedBubble(GBubble* bubble);
    virtual bool UpdateColours();
    virtual void SetMultiplyScore(int coeff, int turns);
    virtual void SetShowPath(int turns);
    virtual void ActivateFinishLevel();
    virtual void ActivateTurtle(int colour);

    GLevelConfig* GetLevelConfig() const { return levelConfig; }
    GGrid* GetGrid() const { return grid.get(); }
    void SetLevelConfig(GLevelConfig* config) { levelConfig = config; }

    int multiply_score_coeff = 1;
    int multiply_score_turns = 0;
    int show_path_bonus_turns = 0;
    bool finish_level_bonus_activated = false;
    double turtle_time = 0;

protected:
    GLevelConfig* levelConfig = nullptr; // not owned
    std::unique_ptr<GGrid> grid;
};
