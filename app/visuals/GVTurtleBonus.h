/*
 * Declares a bonus that overrides only Create and inherits the rest.
 */
#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The slow-down bonus.
class GVTurtleBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
};
