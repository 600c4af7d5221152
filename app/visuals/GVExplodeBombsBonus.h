/*
 * Replaces only the Create step of GVRemoveLineBonus and inherits the rest.
 */
#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The explode-bombs bonus.
class GVExplodeBombsBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
};
