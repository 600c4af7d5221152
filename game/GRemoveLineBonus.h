#pragma once

#include "game/GBubble.h"

class GGrid;

// Removes rows from the top of the field once the current fall has ended.
class GRemoveLineBonus final : public GBubble {
public:
    GRemoveLineBonus() = default;
    GRemoveLineBonus(int colour, GGrid* owner);

    void Activate() override;
    int GetBonusID() const override { return BONUS_REMOVE_LINE; }
    void Save(OKeyValueStore& store, const char* prefix, int index) const override;
    [[nodiscard]] bool Load(OKeyValueStore& store, const char* prefix, int index) override;

    int GetNumLines() const { return numLines; }

private:
    GGrid* owner = nullptr;
    int numLines = 0;
};
