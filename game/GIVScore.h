#pragma once

#include "game/GVector2.h"

// What the rules see of the score text.
class GIVScore {
public:
    virtual ~GIVScore() = default;

    bool sniper = false;

    virtual void CreateFont() = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetPosition(const GVector2& at) = 0;
    virtual void AddToScene() = 0;
};
