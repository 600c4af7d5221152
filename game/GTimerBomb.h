#pragma once

#include "game/GBubble.h"

class GGrid;

// Idle, then armed by a burst or a superman hit, then exploded by the grid when
// its timer runs out. Only an exploded bomb can burst.
class GTimerBomb final : public GBubble {
public:
    GTimerBomb() = default;
    GTimerBomb(int colour, GGrid* owner);

    void Update(double dt) override;
    void Activate() override;
    void SetState(int s) override { GBubble::SetState(s); }
    void SetColor(int c, bool updateVisual) override;
    int GetBonusID() const override { return BONUS_TIMER_BOMB; }
    bool IsDestructible() const override { return exploded; }
    void Save(OKeyValueStore& store, const char* prefix, int index) const override;
    [[nodiscard]] bool Load(OKeyValueStore& store, const char* prefix, int index) override;
    virtual bool IsActivated() const { return activated; }

    int GetRadius() const { return radius; }
    double GetTimer() const { return timer; }
    bool IsExploded() const { return exploded; }

    // A saved radius beyond this is refused: the explosion walks 2r + 1 steps per axis.
    static constexpr int MAX_RADIUS = 16;

private:
    GGrid* owner = nullptr;
    int radius = 1;
    double timer = 0; // ms
    bool activated = false;
    bool exploded = false;
};
