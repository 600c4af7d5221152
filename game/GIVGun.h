/*
 * Defines the visual side of the launcher's reload: an implementation moves reloadState along, and
 * GGun polls IsReady from its Update. The two sides keep separate reload states, and this one's
 * RELOAD_READY is the signal that lets GGun shift its queue.
 */
#pragma once

#include "game/GIVBubble.h"

#include <memory>

// What the rules see of the launcher's visual.
class GIVGun {
public:
    virtual ~GIVGun() = default;

    static constexpr int RELOAD_IDLE = 0;
    static constexpr int RELOAD_FIRED = 1;
    static constexpr int RELOAD_RECHARGING = 2;
    static constexpr int RELOAD_ARRIVED = 3;
    static constexpr int RELOAD_NEXT_REPLACED = 4;
    static constexpr int RELOAD_READY = 5;

    // The bubbles shown in the launcher, made and replaced by the visual.
    std::unique_ptr<GIVBubble> current;
    std::unique_ptr<GIVBubble> next;
    // GGun::Load writes this pair directly, while a normal reload passes it through Recharge.
    int rechargeColour = 0;
    int rechargeKind = 0;
    int reloadState = RELOAD_IDLE;

    virtual void Init() = 0;
    virtual void SetCurrent(int colour, int kind) = 0;
    virtual void SetNext(int colour, int kind) = 0;
    virtual void ReplaceNext(int colour, int kind) = 0;
    virtual void ReplaceCurrent(int colour, int kind) = 0;
    virtual void Recharge(int colour, int kind) = 0;
    virtual void Update(double dt) = 0;
    bool IsReady() const { return reloadState == RELOAD_READY; }
    // GGun calls this when it accepts the ready signal, so that IsReady turns false until the next
    // reload completes.
    void ClearState() { reloadState = RELOAD_IDLE; }
    virtual void Reset() = 0;
    virtual void Fire() = 0;
    virtual void StartShotAnim() = 0;
    virtual void SetPosition(double x, double y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void AddToScene() = 0;
};
