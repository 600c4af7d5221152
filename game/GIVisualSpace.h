#pragma once

#include <memory>

class GGame;
class GIVBubble;
class GIVGun;
class GIVPath;
class GIVTryLeft;
class GIVScore;

// What the rules call in the game scene, and the factory of the visuals the
// rules' objects own. The presentation implements it; a headless one serves
// tests and the simulator.
class GIVisualSpace {
public:
    virtual ~GIVisualSpace() = default;

    virtual void AttachGame(GGame* game) = 0;
    virtual bool BlocksGameUpdate() const = 0;
    virtual bool IsBannerShowing() const = 0;
    virtual void SetupLevel(GGame* game, int w, int h, bool arcade) = 0;
    virtual void ResetScene() = 0;
    virtual void ShowLevelNumber(int level) = 0;
    virtual void ShrinkLevelBanner() = 0;
    virtual void ShowLevelDone(int n) = 0;
    virtual void ShrinkMessage() = 0;
    virtual void ShowLost() = 0;
    virtual void ShowPause() = 0;
    virtual void EndPause() = 0;
    virtual void StopParticleStreams() = 0;
    virtual void AddBonusIcon(int kind, int colour) = 0;
    virtual void RemoveBonusIcon(int kind) = 0;
    virtual void ClearBonusIcons() = 0;
    virtual void VanishBonusIcons() = 0;
    virtual void SplashAt(double x, double y, double strength) = 0;
    virtual void SetFishCount(int n) = 0;
    virtual void SetSceneParam(int value) = 0;

    // The visual of a bubble of that kind (GBonusID), with no models yet.
    virtual std::unique_ptr<GIVBubble> CreateBubbleVisual(int kind) = 0;
    virtual std::unique_ptr<GIVGun> CreateGunVisual() = 0;
    virtual std::unique_ptr<GIVPath> CreatePathVisual() = 0;
    virtual std::unique_ptr<GIVTryLeft> CreateTryLeftVisual() = 0;
    virtual std::unique_ptr<GIVScore> CreateScoreVisual() = 0;
};

// Set by the shell before any game exists; valid while a game exists.
extern GIVisualSpace* g_VisualSpace;
