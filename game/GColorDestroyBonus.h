#pragma once

#include "game/GBubble.h"

class GGrid;

// Bursts every bubble of its colour with the running burst.
class GColorDestroyBonus final : public GBubble {
public:
    GColorDestroyBonus() = default;
    GColorDestroyBonus(int colour, GGrid* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_COLOR_DESTROY; }

private:
    GGrid* owner = nullptr;
};
