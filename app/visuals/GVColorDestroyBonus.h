/*
 * Overrides creation alone; all other behaviour is inherited from GVRemoveLineBonus.
 */
#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The destroy-colour bonus.
class GVColorDestroyBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
};
