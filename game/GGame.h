#pragma once

class GBubble;
class GLevelConfig;

// The game in play. The grid and the bonus bubbles call these hooks.
class GGame {
public:
    GGame() = default;
    virtual ~GGame() = default;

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
    void SetLevelConfig(GLevelConfig* config) { levelConfig = config; }

    int multiply_score_coeff = 1;
    int multiply_score_turns = 0;
    int show_path_bonus_turns = 0;
    bool finish_level_bonus_activated = false;
    double turtle_time = 0;

protected:
    GLevelConfig* levelConfig = nullptr; // not owned
};
