#pragma once

#include "game/GBubble.h"

class GGrid;

// Arms every timer bomb of the field with the running burst.
class GExplodeBombsBonus final : public GBubble {
public:
    GExplodeBombsBonus() = default;
    GExplodeBombsBonus(int colour, GGrid* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_EXPLODE_BOMBS; }

private:
    GGrid* owner = nullptr;
};
