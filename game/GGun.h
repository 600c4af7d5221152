#pragma once

#include "game/GVector2.h"

#include <memory>

class GBubble;
class GGame;
class GIVGun;
class OKeyValueStore;

// The launcher: the bubble to fire (current), the one waiting behind it (next)
// and the one being loaded (recharge), each a colour and a kind.
class GGun {
public:
    static constexpr int READY = 0;
    static constexpr int RELOADING = 1;

    GGun();
    virtual ~GGun();

    GGun(const GGun&) = delete;
    GGun& operator=(const GGun&) = delete;

    virtual void Save(OKeyValueStore& store, const char* prefix) const;
    // False at the first missing key or a kind no shot can have (the fields
    // read before stay changed, the visual is left alone).
    [[nodiscard]] virtual bool Load(OKeyValueStore& store, const char* prefix);

    void Init(GGame* owner);
    void SetCurrent(int colour, int kind);
    void SetNext(int colour, int kind);
    // Each replaces its bubble once between two reloads.
    void OverrideNext(int colour, int kind);
    void OverrideCurrent(int colour, int kind);
    void Recharge(int colour, int kind);
    void Update(double dt);
    bool IsReady() const { return reloadState == READY; }
    bool IsReloading() const { return reloadState == RELOADING; }
    void Reset();
    // The bubble of the current kind at the launcher, or null for a kind
    // outside 0..10; the caller owns it.
    std::unique_ptr<GBubble> CreateShotBubble() const;
    void OnFire();
    void StartShotAnim();
    void SetPosition(double x, double y);
    GVector2 GetPosition() const { return position; }
    void SetVisible(bool flag);
    void AddToScene();

    int GetCurrentColour() const { return currentColour; }
    int GetNextColour() const { return nextColour; }
    int GetRechargeColour() const { return rechargeColour; }
    int GetCurrentKind() const { return currentKind; }
    int GetNextKind() const { return nextKind; }
    int GetRechargeKind() const { return rechargeKind; }
    GIVGun* Visual() const { return visual.get(); }

    // The kinds a launcher bubble can have: every kind but the rock.
    static bool IsShotKind(int kind);

private:
    std::unique_ptr<GIVGun> visual;
    int currentColour = 0;
    int nextColour = 0;
    int rechargeColour = 0;
    int currentKind = 0;
    int nextKind = 0;
    int rechargeKind = 0;
    bool nextOverridden = false;
    bool currentOverridden = false;
    GGame* game = nullptr; // not owned
    int reloadState = READY;
    GVector2 position;
};
