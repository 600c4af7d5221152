/*
 * Drives a GGun over headless visuals and checks how its three bubble slots (current, next and
 * recharge) move, which bubble it builds for a shot and what a save brings back. The fixture gives
 * each test an initialised gun; a test fills the slots, starts a reload with Recharge and lets
 * Update run it out. Results are read from the gun and from its visual, which keep separate values
 * and can differ after a failed load. The save test loads into a second gun, so values left in the
 * first cannot pass as restored.
 */
#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GBubble.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GSoundId.h"
#include "game/headless/GHeadlessBubbleVisual.h"
#include "game/headless/GHeadlessGunVisual.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A game that owns a grid, as the bonus shot bubbles need one.
class GameWithGrid : public RecordingGame {
public:
    GameWithGrid() { grid = std::make_unique<GGrid>(); }
};

class GGunTest : public ::testing::Test {
protected:
    void SetUp() override { gun.Init(&game); }

    GHeadlessGunVisual& Visual() { return *static_cast<GHeadlessGunVisual*>(gun.Visual()); }
    void ExpectBubbles(int currentColour, int currentKind, int nextColour, int nextKind, const char* when)
    {
        EXPECT_EQ(gun.GetCurrentColour(), currentColour) << when;
        EXPECT_EQ(gun.GetCurrentKind(), currentKind) << when;
        EXPECT_EQ(gun.GetNextColour(), nextColour) << when;
        EXPECT_EQ(gun.GetNextKind(), nextKind) << when;
    }

    // Members are built in this order and destroyed in reverse: the presentation is there before
    // the game makes its grid, and it outlives the gun.
    HeadlessPresentation presentation;
    GameWithGrid game;
    GGun gun;
};

TEST_F(GGunTest, FinishedReloadMovesNextToCurrentAndTheLoadedBubbleBehind)
{
    gun.SetCurrent(2, 0);
    gun.SetNext(1, 4);
    gun.Recharge(3, 0);
    EXPECT_TRUE(gun.IsReloading());
    // The two halves must add up to the full reload time, so the split counts on RELOAD_MS being
    // even.
    gun.Update(GHeadlessGunVisual::RELOAD_MS / 2);
    ExpectBubbles(2, 0, 1, 4, "while the visual reloads");
    EXPECT_TRUE(gun.IsReloading());
    gun.Update(GHeadlessGunVisual::RELOAD_MS / 2);
    ExpectBubbles(1, 4, 3, 0, "after the reload");
    EXPECT_TRUE(gun.IsReady());
    EXPECT_EQ(Visual().reloadState, GIVGun::RELOAD_IDLE);
    // The slots may shift once per reload. A second shift here would make colour 3 the current
    // one.
    for (int i = 0; i < 3; ++i) {
        gun.Update(100);
    }
    ExpectBubbles(1, 4, 3, 0, "further updates");
    EXPECT_EQ(Visual().currentColour, 1);
    EXPECT_EQ(Visual().nextColour, 3);
}

TEST_F(GGunTest, EachBubbleIsOverriddenOnceBetweenReloads)
{
    gun.SetCurrent(0, 0);
    gun.SetNext(1, 0);
    gun.OverrideNext(2, 0);
    gun.OverrideNext(3, 0);
    gun.OverrideCurrent(4, 0);
    gun.OverrideCurrent(5, 0);
    ExpectBubbles(4, 0, 2, 0, "second overrides ignored");
    gun.SetNext(1, 0);
    gun.OverrideNext(3, 0);
    EXPECT_EQ(gun.GetNextColour(), 3) << "SetNext allows one more";
    // Recharge alone allows new overrides, with no Update in between. The slots have not shifted
    // yet, so the overrides land on the bubbles that were already current and next.
    gun.Recharge(0, 0);
    gun.OverrideNext(5, 0);
    gun.OverrideCurrent(1, 0);
    ExpectBubbles(1, 0, 5, 0, "a reload allows one more of each");
}

TEST_F(GGunTest, ShotBubbleOfEachKindStandsAtTheLauncherInTheCurrentColour)
{
    gun.SetPosition(-1.05, 10.4);
    // Walks the kinds by number, so it relies on BONUS_PLAIN to BONUS_SUPERMAN being consecutive
    // values.
    for (int kind = BONUS_PLAIN; kind <= BONUS_SUPERMAN; ++kind) {
        gun.SetCurrent(3, kind);
        const std::unique_ptr<GBubble> shot = gun.CreateShotBubble();
        ASSERT_NE(shot, nullptr) << kind;
        EXPECT_EQ(shot->GetBonusID(), kind);
        EXPECT_EQ(shot->GetColor(), 3) << kind;
        EXPECT_EQ(shot->GetPosition(), GVector2(-1.05, 10.4)) << kind;
        const auto& visual = *static_cast<GHeadlessBubbleVisual*>(shot->Visual());
        EXPECT_EQ(visual.colour, 3) << kind << ": the visual is told";
        EXPECT_TRUE(visual.inScene) << kind;
    }
    for (int kind : {int(BONUS_ROCK), 12, -1}) {
        gun.SetCurrent(3, kind);
        EXPECT_EQ(gun.CreateShotBubble(), nullptr) << kind;
    }
}

TEST_F(GGunTest, FiringPlaysTheLaunchSoundAndHidesTheCurrentBubble)
{
    gun.OnFire();
    EXPECT_EQ(presentation.shell.CountSound(SOUND_FIRE), 1);
    EXPECT_EQ(Visual().reloadState, GIVGun::RELOAD_FIRED);
}

TEST_F(GGunTest, SaveAndLoadRestoreTheLauncherReady)
{
    gun.SetCurrent(2, 4);
    gun.SetNext(5, 0);
    // This starts a reload, so the save is taken in the middle of one. The loaded gun is expected
    // to be ready all the same, with the slots unshifted: 2/4 current, 5/0 next, 1/10 waiting.
    gun.Recharge(1, 10);
    OKeyValueStore store;
    gun.Save(store, "Game");

    GGun loaded;
    loaded.Init(&game);
    loaded.SetPosition(-1.05, 10.4);
    ASSERT_TRUE(loaded.Load(store, "Game"));
    EXPECT_EQ(loaded.GetCurrentColour(), 2);
    EXPECT_EQ(loaded.GetCurrentKind(), 4);
    EXPECT_EQ(loaded.GetNextColour(), 5);
    EXPECT_EQ(loaded.GetNextKind(), 0);
    EXPECT_EQ(loaded.GetRechargeColour(), 1);
    EXPECT_EQ(loaded.GetRechargeKind(), 10);
    EXPECT_TRUE(loaded.IsReady());
    auto& visual = *static_cast<GHeadlessGunVisual*>(loaded.Visual());
    EXPECT_EQ(visual.currentColour, 2);
    EXPECT_EQ(visual.rechargeKind, 10);
    EXPECT_EQ(visual.reloadState, GIVGun::RELOAD_IDLE);
    EXPECT_EQ(visual.current->state, GIVBubble::STATE_APPEAR_ROW);
    EXPECT_EQ(visual.next->state, GIVBubble::STATE_REST);
    EXPECT_EQ(visual.x, -1.05);
    EXPECT_EQ(visual.y, 10.4);
}

TEST_F(GGunTest, LoadStopsAtAMissingKeyOrABadKind)
{
    struct Case {
        const char* drop;  // key left out, or null
        const char* field; // key given a bad kind, or null
        int value;
    };
    // Each case sets either drop or field, never both. Kind 11 lies just past 10, which the save
    // test restores.
    const Case cases[] = {
        {"Game.Gun.next_color", nullptr, 0},
        {nullptr, "Game.Gun.next_bonus", 11},
        {nullptr, "Game.Gun.next_bonus", -1},
        {nullptr, "Game.Gun.next_bonus", 1000000},
    };
    for (const Case& c : cases) {
        OKeyValueStore store;
        const char* keys[] = {"current_color", "next_color", "recharge_color", "current_bonus", "next_bonus",
                              "recharge_bonus"};
        for (const char* key : keys) {
            const std::string name = std::string("Game.Gun.") + key;
            if (c.drop && name == c.drop) {
                continue;
            }
            store.SetInt(name.c_str(), c.field && name == c.field ? c.value : 3, "");
        }
        GGun loaded;
        loaded.Init(&game);
        // The old values differ from the stored 3 and from 0, so each result tells its story: 3
        // was read, 0 was reset by the failing key, and 4 (or recharge kind 8) was never reached.
        // Colours are therefore read in the order current, next, recharge.
        loaded.SetCurrent(4, 0);
        loaded.SetNext(4, 4);
        loaded.Recharge(4, 8);
        EXPECT_FALSE(loaded.Load(store, "Game")) << (c.drop ? c.drop : c.field);
        if (c.drop) {
            EXPECT_EQ(loaded.GetCurrentColour(), 3);
            EXPECT_EQ(loaded.GetNextColour(), 0);
            EXPECT_EQ(loaded.GetRechargeColour(), 4);
        } else {
            EXPECT_EQ(loaded.GetNextKind(), 0);
            EXPECT_EQ(loaded.GetRechargeKind(), 8) << "recharge kind untouched";
        }
        auto& visual = *static_cast<GHeadlessGunVisual*>(loaded.Visual());
        EXPECT_EQ(visual.currentColour, 4) << "the visual is left alone";
        EXPECT_TRUE(loaded.IsReloading());
    }
}

} // namespace
