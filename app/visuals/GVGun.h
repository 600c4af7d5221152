#pragma once

#include "core/OVector3.h"
#include "game/GIVGun.h"
#include "game/GVector2.h"

#include <memory>

class GVBubble;

// The launcher's two bubbles and the reload: after a shot the next bubble hops
// onto the launcher in one parabola and a new next bubble rises on the flower.
// The owner polls IsReady after each update.
class GVGun : public GIVGun {
public:
    static constexpr double HOP_MS = 500.0;
    static constexpr float HOP_GRAVITY = 0.00016f;
    static constexpr float HOP_LIFT = 0.04f;
    static constexpr double NEXT_SIZE = 0.55;
    static constexpr double NEXT_SPEED_UP = 16.0;
    static constexpr double ARRIVAL_SPLASH = 200.0;

    void Init() override;
    void SetCurrent(int colour, int kind) override;
    void SetNext(int colour, int kind) override;
    void ReplaceNext(int colour, int kind) override;
    void ReplaceCurrent(int colour, int kind) override;
    void Recharge(int colour, int kind) override;
    void Update(double dt) override;
    void Reset() override;
    void Fire() override;
    void StartShotAnim() override;
    void SetPosition(double x, double y) override;
    // Showing never reveals a visual an animation has hidden.
    void SetVisible(bool on) override;
    void AddToScene() override;

    static std::unique_ptr<GVBubble> MakeBubbleVisual(int colour, int kind);
    // One step of the hop; true when b has landed exactly on target.
    bool MoveToward(GVBubble& b, const OVector3& target, const OVector3& extra, float step);

    // The visuals as the bubble class they are (null before Init).
    GVBubble* Current() const;
    GVBubble* Next() const;

    OVector3 hopVelocity;
    bool visible = false;
    bool inScene = false;
    int currentColour = 0;
    int nextColour = 0;
    int currentKind = 0;
    int nextKind = 0;
    GVector2 position;
    double hopTime = 0.0;
};
