/*
 * Declares a launcher that keeps the colour and kind of its loaded and next bubbles and times
 * reloads by the milliseconds given to Update. Its public fields can be read back without any
 * drawing.
 */
#pragma once

#include "game/GIVGun.h"

#include <memory>

// The launcher's visual without models: a reload takes RELOAD_MS.
class GHeadlessGunVisual final : public GIVGun {
public:
    // Shared by Recharge and ReplaceNext.
    static constexpr double RELOAD_MS = 200.0;

    ~GHeadlessGunVisual() override;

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
    void SetPosition(double px, double py) override;
    void SetVisible(bool flag) override { visible = flag; }
    void AddToScene() override { inScene = true; }

    // -1 until a colour is set; Init builds visuals of colour 0 but leaves these fields alone.
    int currentColour = -1, currentKind = 0;
    int nextColour = -1, nextKind = 0;
    double x = 0, y = 0;
    bool visible = true;
    bool inScene = false;
    // Milliseconds; it counts only in the reload states that Update handles, and Fire and Reset
    // leave it unchanged.
    double reloadLeft = 0;

private:
    void Rebuild(std::unique_ptr<GIVBubble>& slot, int colour, int kind);
};
