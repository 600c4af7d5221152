#pragma once

#include "game/GBubble.h"

class GGame;

// Multiplies the score for one or two turns.
class GMultiplyScoreBonus final : public GBubble {
public:
    GMultiplyScoreBonus() = default;
    // The turn count is drawn here, once; every creator passes the coefficient 2.
    GMultiplyScoreBonus(int colour, GGame* owner, int coefficient);

    void Activate() override;
    int GetBonusID() const override { return BONUS_MULTIPLY_SCORE; }
    void Save(OKeyValueStore& store, const char* prefix, int index) const override;
    [[nodiscard]] bool Load(OKeyValueStore& store, const char* prefix, int index) override;

    int GetNumTurns() const { return numTurns; }
    int GetMultiplyCoeff() const { return multiplyCoeff; }

private:
    GGame* owner = nullptr;
    int numTurns = 0;
    int multiplyCoeff = 0;
};
