#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GBubble.h"
#include "game/GGun.h"
#include "game/GIVBubble.h"
#include "game/headless/GHeadlessBubbleVisual.h"
#include "game/headless/GHeadlessGunVisual.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GGunTest : public ::testing::Test {
protected:
    void SetUp() override { gun.Init(&game); }
    GHeadlessGunVisual& Visual() { return *static_cast<GHeadlessGunVisual*>(gun.Visual()); }

    HeadlessPresentation presentation;
    RecordingGame game;
    GGun gun;
};

TEST_F(GGunTest, AFinishedReloadMovesNextToCurrentAndRechargeToNext)
{
    gun.SetCurrent(2, 0);
    gun.SetNext(1, 4);
    gun.Recharge(3, 0);
    EXPECT_TRUE(gun.IsReloading());
    gun.Update(GHeadlessGunVisual::RELOAD_MS / 2);
    EXPECT_EQ(gun.GetCurrentColour(), 2);
    gun.Update(GHeadlessGunVisual::RELOAD_MS);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(gun.IsReady());
        EXPECT_EQ(gun.GetCurrentColour(), 1);
        EXPECT_EQ(gun.GetCurrentKind(), 4);
        EXPECT_EQ(gun.GetNextColour(), 3);
        EXPECT_EQ(gun.GetNextKind(), 0);
        gun.Update(16);
    }
}

TEST_F(GGunTest, EachBubbleIsOverriddenOnceBetweenReloads)
{
    gun.SetCurrent(0, 0);
    gun.SetNext(1, 0);
    gun.OverrideNext(2, 0);
    gun.OverrideNext(3, 0);
    gun.OverrideCurrent(4, 0);
    gun.OverrideCurrent(5, 0);
    EXPECT_EQ(gun.GetNextColour(), 2);
    EXPECT_EQ(gun.GetCurrentColour(), 4);
    gun.Recharge(0, 0);
    gun.OverrideNext(3, 1);
    EXPECT_EQ(gun.GetNextColour(), 3);
    EXPECT_EQ(gun.GetNextKind(), 1);
}

TEST_F(GGunTest, TheShotBubbleOfEveryKind)
{
    gun.SetPosition(1.5, 9.0);
    for (int kind = 0; kind <= BONUS_SUPERMAN; ++kind) {
        gun.SetCurrent(3, kind);
        std::unique_ptr<GBubble> shot(gun.CreateShotBubble());
        ASSERT_NE(shot, nullptr) << kind;
        EXPECT_EQ(shot->GetBonusID(), kind);
        EXPECT_EQ(shot->GetColor(), 3);
        EXPECT_EQ(static_cast<GHeadlessBubbleVisual*>(shot->Visual())->colour, 3);
        EXPECT_TRUE(static_cast<GHeadlessBubbleVisual*>(shot->Visual())->inScene);
        EXPECT_EQ(shot->GetPosition(), GVector2(1.5, 9.0));
    }
    for (int kind : {int(BONUS_ROCK), 12, -1}) {
        gun.SetCurrent(3, kind);
        EXPECT_EQ(gun.CreateShotBubble(), nullptr) << kind;
    }
}

TEST_F(GGunTest, FiringPlaysItsSoundAndHidesTheCurrentBubble)
{
    gun.SetCurrent(1, 0);
    gun.OnFire();
    EXPECT_EQ(presentation.shell.CountSound(14), 1);
    EXPECT_EQ(Visual().reloadState, GIVGun::RELOAD_FIRED);
    gun.Recharge(2, 0);
    gun.Reset();
    gun.Update(10);
    EXPECT_TRUE(gun.IsReady()) << "a reset completes the reload at once";
}

TEST_F(GGunTest, SaveAndLoadRestoreTheSixValuesAndLeaveTheLauncherReady)
{
    gun.SetCurrent(2, 4);
    gun.SetNext(5, 0);
    gun.Recharge(1, 6);
    gun.SetPosition(-0.5, 10.0);
    OKeyValueStore store;
    gun.Save(store, "Game");

    GGun loaded;
    loaded.Init(&game);
    loaded.SetPosition(-0.5, 10.0);
    ASSERT_TRUE(loaded.Load(store, "Game"));
    EXPECT_EQ(loaded.GetCurrentColour(), 2);
    EXPECT_EQ(loaded.GetCurrentKind(), 4);
    EXPECT_EQ(loaded.GetNextColour(), 5);
    EXPECT_EQ(loaded.GetRechargeColour(), 1);
    EXPECT_EQ(loaded.GetRechargeKind(), 6);
    EXPECT_TRUE(loaded.IsReady());
    auto& visual = *static_cast<GHeadlessGunVisual*>(loaded.Visual());
    EXPECT_EQ(visual.rechargeKind, 6);
    EXPECT_EQ(visual.current->state, GIVBubble::STATE_APPEAR_ROW);
    EXPECT_EQ(visual.x, -0.5);
}

TEST_F(GGunTest, PartialAndDamagedLoadsFail)
{
    OKeyValueStore store;
    store.SetInt("Game.Gun.current_color", 4, "");
    gun.SetNext(3, 1);
    EXPECT_FALSE(gun.Load(store, "Game"));
    EXPECT_EQ(gun.GetCurrentColour(), 4);
    EXPECT_EQ(gun.GetNextColour(), 0);
    EXPECT_EQ(gun.GetNextKind(), 1);

    GGun saved;
    saved.Init(&game);
    saved.Save(store, "Game");
    store.SetInt("Game.Gun.current_bonus", BONUS_ROCK, "");
    EXPECT_FALSE(gun.Load(store, "Game"));
    std::unique_ptr<GBubble> shot(gun.CreateShotBubble());
    EXPECT_NE(shot, nullptr) << "the kinds were reset";
    saved.Save(store, "Game");
    store.SetInt("Game.Gun.next_color", 77, "");
    EXPECT_FALSE(gun.Load(store, "Game"));
}

} // namespace
