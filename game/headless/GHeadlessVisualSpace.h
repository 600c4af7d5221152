#pragma once

#include "game/GIVisualSpace.h"

#include <string>
#include <utility>
#include <vector>

// The game scene without pictures. Banners run on Update's clock, so the game's
// waits end; every call the rules make is kept for assertions.
class GHeadlessVisualSpace final : public GIVisualSpace {
public:
    static constexpr double SHORT_MESSAGE_MS = 1500.0;
    static constexpr double LONG_MESSAGE_MS = 3500.0;

    // Makes this the scene the rules reach (g_VisualSpace) until destroyed.
    GHeadlessVisualSpace();
    ~GHeadlessVisualSpace() override;

    // Advances the banners by dt milliseconds: a message holds, then shrinks by
    // 0.01 per update from 1.0 to 0.01 and is hidden.
    void Update(double dt);

    void AttachGame(GGame* g) override { game = g; }
    bool BlocksGameUpdate() const override { return false; }
    bool IsBannerShowing() const override { return messageShowing; }
    void SetupLevel(GGame* g, int w, int h, bool isArcade) override;
    void ResetScene() override { resets++; }
    void ShowLevelNumber(int level) override;
    void ShrinkLevelBanner() override { levelBannerShrinks++; }
    void ShowLevelDone(int n) override;
    void ShrinkMessage() override;
    void ShowLost() override;
    void ShowPause() override;
    void EndPause() override { paused = false; }
    void StopParticleStreams() override { particleStops++; }
    void AddBonusIcon(int kind, int colour) override { icons.emplace_back(kind, colour); }
    void RemoveBonusIcon(int kind) override;
    void ClearBonusIcons() override { icons.clear(); }
    void VanishBonusIcons() override { icons.clear(); }
    void SplashAt(double x, double y, double strength) override { splashes.push_back({x, y, strength}); }
    void SetFishCount(int n) override { fishCount = n; }
    void SetSceneParam(int value) override { sceneParam = value; }

    std::unique_ptr<GIVBubble> CreateBubbleVisual(int kind) override;
    std::unique_ptr<GIVGun> CreateGunVisual() override;
    std::unique_ptr<GIVPath> CreatePathVisual() override;
    std::unique_ptr<GIVTryLeft> CreateTryLeftVisual() override;
    std::unique_ptr<GIVScore> CreateScoreVisual() override;

    struct Splash {
        double x, y, strength;
    };

    GGame* game = nullptr;
    int fieldW = 0, fieldH = 0;
    bool arcade = false;
    int resets = 0;
    int levelBanner = -1; // the level last shown, -1 none
    int levelBannerShrinks = 0;
    std::vector<std::string> banners; // every text shown, in order
    bool messageShowing = false;
    double messageHoldLeft = 0;
    double messageScale = 0;
    bool paused = false;
    int particleStops = 0;
    std::vector<std::pair<int, int>> icons; // (kind, colour) in the bonus bar
    std::vector<Splash> splashes;
    int fishCount = 0;
    int sceneParam = 0;

private:
    GIVisualSpace* previous = nullptr;
};
