#pragma once

#include "game/GBubble.h"

// A shot that flies through the field bursting what it touches.
class GSupermanBonus final : public GBubble {
public:
    GSupermanBonus() = default;
    explicit GSupermanBonus(int colour);

    int GetBonusID() const override { return BONUS_SUPERMAN; }
};
