/*
 * Stores what a bubble's visual is told in public fields that can be read back. Only the length of
 * animations is acted out, by a countdown that Update finishes. The setters take their arguments
 * unchecked.
 */
#pragma once

#include "game/GIVBubble.h"

// A bubble visual without models: every animation ends ANIMATION_MS after it starts.
class GHeadlessBubbleVisual final : public GIVBubble {
public:
    // With updates of 100 ms an animation ends on the third one.
    static constexpr double ANIMATION_MS = 300.0;

    void Create(int colour, const float* scale) override;
    void Update(double dt) override;
    void AddToScene() override { inScene = true; }
    void RemoveFromScene() override { inScene = false; }
    void SetColor(int c) override { colour = c; }
    void SetState(int visualState) override;
    void SetMode(int repaint) override;
    void SetFlag(bool flag) override { active = flag; }
    void SetXY(double ddx, double ddy) override { dx = ddx; dy = ddy; }
    void SetPosition(double px, double py) override { x = px; y = py; }
    void SetDepth(double pz) override { z = pz; }
    // Takes the body along, so a different body setting must come after this call.
    void SetVisible(bool flag) override { visible = flag; bodyActive = flag; }
    void SetModelRadius(float r) override { modelRadius = r; }
    void SetBodyActive(bool flag) override { bodyActive = flag; }
    void StartTicking() override;

    int classKind = 0; // the kind (GBonusID) the factory made this visual for
    // -1 until Create or SetColor gives a colour.
    int colour = -1;
    int repaintColour = 0;
    // Borrowed from Create's caller and not copied; the gun's visual passes null.
    const float* scale = nullptr;
    bool created = false;
    bool inScene = false;
    // While false, appearing states play no sound.
    bool active = true;
    bool visible = true;
    bool bodyActive = true;
    float modelRadius = 0;
    double x = 0, y = 0, z = 0, dx = 0, dy = 0;
    double animationLeft = 0; // ms; 0 at rest

private:
    void StartAnimation() { animationLeft = ANIMATION_MS; }
};
