#pragma once

#include "app/visuals/GVRemoveLineBonus.h"

// The timer bomb: no overlays; once armed it swells and shrinks between
// about 0.8 and 1.2 times its size until it is deleted.
class GVTimerBombBonus : public GVRemoveLineBonus {
public:
    static constexpr double PULSE_LOW = 0.8;
    static constexpr double PULSE_HIGH = 1.2;
    static constexpr double FAST_RATE = 0.005;
    static constexpr double SLOW_RATE = 0.002;

    void Create(int colour, const float* axisLengths) override;
    void Update(double dt) override;
    // Restarts the pulse from the full size with a fresh rate.
    void StartTicking() override;

    // Change of size per millisecond; signed. (ticking is the interface's.)
    double pulseRate = 0.0;
};
