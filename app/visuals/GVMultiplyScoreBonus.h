/*
 * Changes how the bubble is created and leaves everything else to GVRemoveLineBonus.
 */
#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The multiply-score bonus.
class GVMultiplyScoreBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
};
