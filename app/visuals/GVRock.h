#pragma once

#include "app/visuals/GVBubble.h"

// An unbreakable rock: a randomly turned stone without overlays. It never
// bursts (it falls instead), and a rock that comes with a new row rises from
// deeper and for longer.
class GVRock : public GVBubble {
public:
    static constexpr double ROW_RISE_MS = 1800.0;

    void Create(int colour, const float* axisLengths) override;
    void SetState(int s) override;

protected:
    bool SwapsJokerModel() const override { return false; }
};
