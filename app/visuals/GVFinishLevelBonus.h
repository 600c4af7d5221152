#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The finish-level bonus: no overlays; its colour picks one of the "lu"
// textures.
class GVFinishLevelBonus : public GVRemoveLineBonus {
public:
    void Create(int colour, const float* axisLengths) override;
    void SetColor(int code) override;
};
