#pragma once

#include "core/OPtr.h"
#include "core/OVector3.h"
#include "game/GIVBubble.h"
#include "scene/OPCore.h"

#include <memory>

class OBlend;
class OGroupModel;
class OMaterial;
class OModel;

// The states of a bubble visual.
enum GVBubbleState : int {
    GVB_IDLE = 0,
    GVB_RISE = 1,
    GVB_RISE_FADE_IN = 2,
    GVB_RECOLOUR = 3,
    GVB_WOBBLE = 4,
    GVB_BURST = 5,
    GVB_FALL = 6,
    GVB_FINISHED = 7,
    GVB_NONE = 8,
    GVB_REPAINT = 9,
};

// What the player sees of one bubble: a sphere coloured from the colour
// table, a glint overlay and a halo on bonus bubbles, and droplets when it
// bursts. The owner reads state 7 after an update as the end of an animation.
// Lengths in bubble units, times in milliseconds.
class GVBubble : public GIVBubble {
public:
    static constexpr double R = 1.0;
    static constexpr int BURST_POOL = 100;
    static constexpr double RISE_MS = 700.0;
    static constexpr double RISE_DEPTH = 3.1;
    static constexpr double BURST_MS = 300.0;
    static constexpr double FALL_MS = 400.0;
    static constexpr double SPLASH_TIMER_BOMB = 600.0;
    static constexpr double SPLASH_OTHER = 400.0;
    static constexpr double GLINT_MAX = 0.7;
    static constexpr double GLINT_MIN = 0.01;
    static constexpr double GLINT_STEP = 0.0005;

    GVBubble();
    ~GVBubble() override;
    GVBubble(const GVBubble&) = delete;
    GVBubble& operator=(const GVBubble&) = delete;

    // axisLengths points at the owner's three axis lengths (read, never
    // written) or is null.
    void Create(int colour, const float* axisLengths) override;
    void Update(double dt) override;
    void AddToScene() override;
    void RemoveFromScene() override;
    void SetColor(int code) override;
    void SetState(int s) override;

    void SetXY(double x, double y) override;
    void SetDepth(double z) override;
    void SetPosition(double x, double y) override;
    void SetMode(int repaint) override;
    void SetFlag(bool on) override { active = on; }
    void SetVisible(bool on) override;
    void SetModelRadius(float radius) override;
    void SetBodyActive(bool on) override;

    bool visible = true;
    std::unique_ptr<OGroupModel> body;
    std::unique_ptr<OGroupModel> shine;
    std::unique_ptr<OModel> glow;
    float phaseX = 0.0f;
    float phaseY = 0.0f;
    OVector3 motion;
    OPCore burst;
    int iconMark = 0;
    OVector3 spin;
    double baseSize = R;
    double size = R;
    int colour = 0;
    int glintState = 1;
    double fade = 1.0;
    double glint = 0.0;
    bool active = true;
    OPtr<OBlend> blend;
    int repaintColour = 0;
    double timer = 0.0;
    const float* axisLengths = nullptr;
    double wobbleTime = 0.0;

protected:
    // The plain class swaps to the white model for the joker; the bonus
    // classes keep their own model whatever kind they hold yet.
    virtual bool SwapsJokerModel() const { return true; }

    // Material 0 of the body's first child; null without one.
    OMaterial* BodyMaterial() const;
    OMaterial* ShineMaterial() const;
    OMaterial* GlowMaterial() const;
    // The inactive glint overlay and halo.
    void MakeOverlays();
    // The burst core takes the body's first child as its emitter.
    void PrepareBurstCore();
    void SetBodyZ(double z);
    double BodyZ() const;
    void SetBodyScale(double s);
    void EnableBlend();

    void IdleStep(double dt);
    void OverlayStep();
    void SetUpRise();
    void RiseStep(double dt);
    void SetUpWobble();
    void WobbleStep(double dt);
    // False when the burst was already running (nothing more was set up).
    bool SetUpBurst();
    void BurstStep(double dt);
    void SetUpFall();
    void FallStep(double dt);

private:
    void CloneBody(short model);
    // Deformation of the body's own mesh copy; the kept copy restores it.
    bool Wobble(float a, float r, float t);
    void Squash(float a, float r, float phi, float sx, float sy, float k0);
    void Deform(float r, float rho, float theta, float k, float sx, float sy);
    void RestoreMesh();

    std::unique_ptr<OModel> undeformed;
};
