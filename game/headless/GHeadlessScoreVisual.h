#pragma once

#include "game/GIVScore.h"

// The score text without a font: it keeps the last value.
class GHeadlessScoreVisual final : public GIVScore {
public:
    void CreateFont() override { hasFont = true; }
    void SetValue(int v) override { value = v; }
    void SetPosition(const GVector2& p) override { at = p; }
    void AddToScene() override { inScene = true; }

    int value = 0;
    GVector2 at;
    bool hasFont = false;
    bool inScene = false;
};
