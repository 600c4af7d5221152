#pragma once

#include "game/GBubble.h"

// Repaints the groups around its landing cell; the repaint itself is the game's.
class GRepaintBonus final : public GBubble {
public:
    GRepaintBonus() = default;
    explicit GRepaintBonus(int colour);

    void Activate() override;
    int GetBonusID() const override { return BONUS_REPAINT; }
};
