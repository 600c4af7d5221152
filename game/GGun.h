#pragma once

#include "game/GVector2.h"

#include <memory>

class GBubble;
class GGame;
class GIVGun;
class OKeyValueStore;

// The launcher: the kinds and colours of the bubble to fire (current), the one
// waiting behind it (next) and the one being loaded (recharge).
class GGun {
public:
    GGun();
    virtual ~GGun();

    GGun(const GGun&) = delete;
    GGun& operator=(const GGun&) = delete;

    virtual void Save(OKeyValueStore& store, const char* prefix) const;
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix);

    void Init(GGame* owner);
    void SetCurrent(int colour, int kind);
    void SetNext(int colour, int kind);
    void OverrideNext(int colour, int kind);
    void OverrideCurrent(int colour, int kind);
    void Recharge(int colour, int kind);
    void Update(double dt);
    bool IsReady() const { return reloadState == 0; }
    bool IsReloading() const { return reloadState == 1; }
    void Reset();
    // The shot of the current kind and colour at the launcher; null for a kind outside 0 to 10.
    GBubble* CreateShotBubble();
    void OnFire();
    void StartShotAnim();
    void SetPosition(double x, double y);
    GVector2 GetPosition() const { return position; }
    void SetVisible(bool flag);
    void AddToScene();

    int GetCurrentColour() const { return currentColour; }
    int GetCurrentKind() const { return currentKind; }
    int GetNextColour() const { return nextColour; }
    int GetNextKind() const { return nextKind; }
    int GetRechargeColour() const { return rechargeColour; }
    int GetRechargeKind() const { return rechargeKind; }
    GIVGun* Visual() const { return visual.get(); }

private:
    std::unique_ptr<GIVGun> visual;
    int currentColour = 0, nextColour = 0, rechargeColour = 0;
    int currentKind = 0, nextKind = 0, rechargeKind = 0;
    bool nextOverridden = false;
    bool currentOverridden = false;
    GGame* game = nullptr;
    int reloadState = 0; // 0 ready, 1 reloading
    GVector2 position;
};
