#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The superman bonus: a gold body without overlays; it carries the joker.
class GVSupermanBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
    void SetColor(int code) override;
};
