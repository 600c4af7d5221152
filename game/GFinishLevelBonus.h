/*
 * Declares the bonus that reports to a borrowed GGame, which may be null and is never deleted
 * here.
 */
#pragma once

#include "game/GBubble.h"

class GGame;

// Clears the level when it bursts.
class GFinishLevelBonus final : public GBubble {
public:
    GFinishLevelBonus() = default;
    GFinishLevelBonus(int colour, GGame* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_FINISH_LEVEL; }

private:
    GGame* owner = nullptr;
};
