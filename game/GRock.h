#pragma once

#include "game/GBubble.h"

// An obstacle: always black, never bursts, reflects shots.
class GRock final : public GBubble {
public:
    GRock() = default;
    // The level set-up's rock: colour 14, its visual built.
    static std::unique_ptr<GRock> Make();

    int GetColor() const override { return COLOUR_BLACK; }
    void SetColor(int, bool) override { SetColorField(COLOUR_BLACK); }
    int GetBonusID() const override { return BONUS_ROCK; }
    bool IsDestructible() const override { return false; }
};
