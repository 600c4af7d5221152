/*
 * Checks the timing and bookkeeping of the headless scene: how long a banner shows, when a
 * launcher is ready again and which bonus icons remain. Each test gets a fresh presentation, and
 * time passes in the scene and launcher through Update calls in milliseconds.
 */
#include "GridFixture.h"

#include "game/GIVBubble.h"
#include "game/headless/GHeadlessGunVisual.h"

#include <gtest/gtest.h>

namespace {

class GHeadlessVisualSpaceTest : public ::testing::Test {
protected:
    HeadlessPresentation presentation;
    GHeadlessVisualSpace& scene = presentation.scene;
};

TEST_F(GHeadlessVisualSpaceTest, TheRulesReachThisScene) { EXPECT_EQ(g_VisualSpace, &scene); }

TEST_F(GHeadlessVisualSpaceTest, BannerShowsForItsTimePlusTheShrink)
{
    for (int n : {2, 0}) {
        const double hold = n >= 1 ? 1500.0 : 3500.0;
        scene.ShowLevelDone(n);
        EXPECT_TRUE(scene.IsBannerShowing());
        double shown = 0;
        int frames = 0;
        // The frame cap turns a banner that never ends into a failure instead of a hang. For n = 2
        // the time must fall within 1500 to 2520 ms.
        while (scene.IsBannerShowing() && frames < 100000) {
            scene.Update(10);
            shown += 10;
            ++frames;
        }
        EXPECT_GE(shown, hold);
        EXPECT_LE(shown, hold + 1000 + 20);
        EXPECT_FALSE(scene.BlocksGameUpdate());
    }
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    EXPECT_EQ(scene.banners, (std::vector<std::string>{"2 Farben \xf3" "brig!", "Level geschafft!"}));
}

TEST_F(GHeadlessVisualSpaceTest, LauncherIsReadyAfterItsReloadAndAtOnceOnReset)
{
    std::unique_ptr<GIVGun> gun = scene.CreateGunVisual();
    gun->Init();
    gun->SetCurrent(1, 0);
    gun->SetNext(2, 0);
    gun->Fire();
    EXPECT_FALSE(gun->IsReady());
    gun->Recharge(3, 0);
    gun->Update(GHeadlessGunVisual::RELOAD_MS - 1);
    EXPECT_FALSE(gun->IsReady());
    gun->Update(1);
    EXPECT_TRUE(gun->IsReady());
    auto& headless = static_cast<GHeadlessGunVisual&>(*gun);
    EXPECT_EQ(headless.currentColour, 2);
    EXPECT_EQ(headless.nextColour, 3);
    gun->Fire();
    gun->Reset();
    EXPECT_TRUE(gun->IsReady());
}

TEST_F(GHeadlessVisualSpaceTest, IconsAreKeptUntilRemoved)
{
    scene.AddBonusIcon(7, 2);
    scene.AddBonusIcon(1, 0);
    scene.RemoveBonusIcon(7);
    EXPECT_EQ(scene.icons, (std::vector<std::pair<int, int>>{{1, 0}}));
}

} // namespace
