#pragma once

#include "game/GGame.h"

#include <vector>

// The arcade game: the whole field sinks toward the launcher all the time,
// faster with every colour that vanishes; no tries, a miss costs nothing.
class GGameArcade : public GGame {
public:
    static constexpr double TURTLE_TIME_MS = 12000.0;

    GGameArcade();
    ~GGameArcade() override;

    bool Init(GLevelConfig* config) override;
    void OnStateFlying() override {}
    bool Step() override;
    void SetState(int s) override;
    void ActivateTurtle(int colour) override;
    void StartLevel(int level) override;
    void LoadLevelSettings() override;

    // No row of the field is free.
    bool IsFieldFull() const;

    // The sinking-speed increase per number of colours in play (entry n - 1).
    std::vector<double> speed_add_lines;

private:
    // The increase for the colours now in play.
    double SpeedIncrease() const;
};
