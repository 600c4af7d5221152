#pragma once

#include "game/GBubble.h"

class GGame;

// Slows the game down when it bursts.
class GTurtleBonus final : public GBubble {
public:
    GTurtleBonus() = default;
    GTurtleBonus(int colour, GGame* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_TURTLE; }

private:
    GGame* owner = nullptr;
};
