#pragma once

// What the rules see of a bubble's visual (the presentation implements it).
// The public fields are the ones the rules write or read directly.
class GIVBubble {
public:
    virtual ~GIVBubble() = default;

    int kind = 0;          // the GBonusID whose appearance sound it plays
    int state = 0;         // last visual state set, or 7 once an animation has ended
    bool flying = false;   // set on the shot while it flies

    static constexpr int STATE_REST = 0;
    static constexpr int STATE_APPEAR_ROW = 1;
    static constexpr int STATE_APPEAR_LEVEL = 2;
    static constexpr int STATE_RECOLOUR = 3;
    static constexpr int STATE_VANISH = 5;
    static constexpr int STATE_FALL = 6;
    static constexpr int STATE_ENDED = 7;
    static constexpr int STATE_REPAINT = 9;

    // scale points at the physical model's three scale floats, read every frame.
    virtual void Create(int colour, const float* scale) = 0;
    virtual void Update(double dt) = 0;
    virtual void AddToScene() = 0;
    virtual void RemoveFromScene() = 0;
    virtual void SetColor(int colour) = 0;
    virtual void SetState(int visualState) = 0;
    virtual void SetMode(int repaintColour) = 0;
    virtual void SetFlag(bool active) = 0;
    virtual void SetXY(double dx, double dy) = 0;
    virtual void SetPosition(double x, double y) = 0;
    virtual void SetDepth(double z) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The body model's radius field and active flag.
    virtual void SetModelRadius(float radius) = 0;
    virtual void SetBodyActive(bool active) = 0;

    // Timer-bomb visuals only; other visuals ignore them.
    virtual void StartTicking() {}
    bool ticking = false;
};
