/*
 * Declares a bonus that overrides only Create and inherits the rest.
 */
#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The repaint bonus.
class GVRepaintBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
};
