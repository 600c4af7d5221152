/*
 * Declares a bubble that carries a turn count and a non-owning pointer to the game it acts on.
 */
#pragma once

#include "game/GBubble.h"

class GGame;

// Shows the aiming line for some turns.
class GShowPathBonus final : public GBubble {
public:
    GShowPathBonus() = default;
    GShowPathBonus(int colour, GGame* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_SHOW_PATH; }
    void Save(OKeyValueStore& store, const char* prefix, int index) const override;
    [[nodiscard]] bool Load(OKeyValueStore& store, const char* prefix, int index) override;

    int GetNumTurns() const { return numTurns; }

private:
    // Load does not set it; only the colour constructor does.
    GGame* owner = nullptr;
    // Starts at 5 with the colour constructor, otherwise at 0 until Load.
    int numTurns = 0;
};
