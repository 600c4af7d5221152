/*
 * Takes a launcher with a current and a next bubble through firing, recharging, replacing, hiding
 * and resetting, and checks the reload state against what the bubbles show. Fire and then Recharge
 * start a reload, in which the next bubble hops to the launcher and a new one takes its place;
 * Update carries it on frame by frame, while Reset finishes it at once. The tests also look at
 * what the gun does to the scene around it: the splash records, the hint bar, the list of bubble
 * visuals and the sound switch.
 */
#include "app/visuals/GVGun.h"

#include "BubbleVisualFixture.h"
#include "app/GOptions.h"
#include "game/GGridConstants.h"
#include "game/GBonusID.h"
#include "game/GSoundId.h"
#include "scene/OGroupModel.h"

#include <algorithm>

class GunTest : public BubbleVisualTest {
protected:
    GunTest()
    {
        gun.Init();
        gun.SetPosition(1.0, 20.0);
        gun.AddToScene();
        // The tests build on this start, colour 2 in the launcher and colour 3 waiting, for
        // instance when they expect 3 to move up after a reload.
        gun.SetCurrent(2, BONUS_PLAIN);
        gun.SetNext(3, BONUS_PLAIN);
        gun.SetVisible(true);
        // Drops the sounds of the setup, so that a test sees only its own.
        Played();
    }
    // The option is global and one test changes it; the destructor restores it even when an ASSERT
    // leaves that test early.
    ~GunTest() override { g_Options.iSound = true; }

    int BodyActive(GVBubble* b) const { return b->body->active; }

    GVGun gun;
};

TEST_F(GunTest, HopLandsExactlyOnTheLauncherInTheTenthFrame)
{
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        g_Options.iSound = option;
        // Set to the opposite of the option, so the final check passes only if the reload sets the
        // sound from the option instead of putting back the earlier value.
        sound.SetEnabled(!option);
        scene->splashes.clear();
        gun.ClearState();
        gun.SetCurrent(2, BONUS_PLAIN);
        gun.SetNext(3, BONUS_PLAIN);
        // Taken before firing, as the place the hop has to reach.
        const OVector3 target = gun.Current()->body->GetPosition();
        gun.Fire();
        gun.Recharge(14, BONUS_PLAIN);
        Played();
        int frames = 0;
        while (gun.reloadState == GIVGun::RELOAD_RECHARGING && frames < 100) {
            gun.Update(10.0);
            ++frames;
        }
        EXPECT_EQ(frames, 10);
        ASSERT_EQ(gun.reloadState, GIVGun::RELOAD_ARRIVED);
        // Once the hop has arrived, the new next bubble stands at its end point, offset only in z.
        // Exact equality in x and y shows that the hop leaves no rounding error behind.
        const OVector3 landed = gun.Next()->body->GetPosition();
        EXPECT_EQ(landed.x, target.x);
        EXPECT_EQ(landed.y, target.y);
        EXPECT_EQ(landed.z, target.z + static_cast<float>(GVBubble::RISE_DEPTH)) << "the new next rises from there";
        EXPECT_EQ(gun.Current()->colour, 3) << "the next bubble took the launcher";
        EXPECT_EQ(gun.Current()->state, GVB_RISE);
        EXPECT_EQ(gun.Next()->colour, 14);
        EXPECT_EQ(gun.Next()->state, GVB_RISE);
        EXPECT_EQ(sound.IsEnabled(), option);
        const std::vector<int> played = Played();
        EXPECT_EQ(std::count(played.begin(), played.end(), SOUND_APPEAR_BLACK), 0) << "the next rise is silent";
        ASSERT_EQ(scene->splashes.size(), 1u);
        EXPECT_EQ(scene->splashes[0].x, 1.0);
        EXPECT_EQ(scene->splashes[0].y, 20.0);
        EXPECT_EQ(scene->splashes[0].strength, 200.0);
        // The arrived state lasts until one more update, and only then is the gun ready.
        gun.Update(10.0);
        EXPECT_TRUE(gun.IsReady());
    }
}

TEST_F(GunTest, SetCurrentDuringABurstChangesNothing)
{
    gun.StartShotAnim();
    GVBubble* bursting = gun.Current();
    gun.SetCurrent(5, BONUS_TURTLE);
    // SetCurrent otherwise exchanges the visual, so the pointer is compared as well as the stored
    // colour and kind.
    EXPECT_EQ(gun.Current(), bursting);
    EXPECT_EQ(gun.currentColour, 2);
    EXPECT_EQ(gun.currentKind, BONUS_PLAIN);
}

TEST_F(GunTest, NewCurrentBubbleAsksForItsHint)
{
    // Either reason is enough for a hint: colours 13 and 14 get one even when plain, and the other
    // kinds get one even in ordinary colours such as 1 and 2.
    const struct {
        int colour, kind;
        bool hint;
    } cases[] = {{0, BONUS_PLAIN, false}, {5, BONUS_PLAIN, false}, {13, BONUS_PLAIN, true},
        {14, BONUS_PLAIN, true}, {2, BONUS_TURTLE, true}, {13, BONUS_SUPERMAN, true}, {1, BONUS_REMOVE_LINE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " in " << c.colour);
        // Emptied and hidden, so that a hint left by the previous case cannot satisfy the checks.
        scene->bonusBar.hint.SetText("");
        scene->bonusBar.HideHint();
        gun.SetCurrent(c.colour, c.kind);
        EXPECT_EQ(scene->bonusBar.hint.active != 0, c.hint);
        if (c.hint) {
            EXPECT_EQ(scene->bonusBar.hint.GetText(), GVBonusBar::HintText(c.kind, c.colour));
        }
        EXPECT_EQ(gun.Current()->kind, c.kind);
        EXPECT_EQ(std::count(scene->bubbleVisuals.begin(), scene->bubbleVisuals.end(), gun.Current()), 1);
        EXPECT_EQ(scene->bubbleVisuals.size(), 1u) << "the old visual left the list";
    }
}

TEST_F(GunTest, HiddenUpdateOnlyStopsTheNextGlint)
{
    gun.Fire();
    gun.Recharge(4, BONUS_PLAIN);
    gun.SetVisible(false);
    // Set to a running value, so that the return to 0 is visible.
    gun.Next()->glintState = 2;
    const OVector3 before = gun.Next()->body->GetPosition();
    // Twice the ten frames a visible gun needs for the hop, yet neither the hop time nor the
    // bubble may move.
    for (int i = 0; i < 20; ++i) {
        gun.Update(10.0);
    }
    EXPECT_EQ(gun.Next()->glintState, 0);
    EXPECT_EQ(gun.reloadState, GIVGun::RELOAD_RECHARGING);
    EXPECT_EQ(gun.hopTime, 0.0);
    EXPECT_EQ(gun.Next()->body->GetPosition().z, before.z);
}

TEST_F(GunTest, ShowingKeepsWhatTheAnimationHid)
{
    gun.Fire();
    gun.SetVisible(false);
    // Showing the gun must not switch on bubbles that the reload itself has hidden, so both remain
    // inactive here.
    gun.SetVisible(true);
    EXPECT_EQ(BodyActive(gun.Current()), 0) << "the fired bubble stays hidden";
    EXPECT_EQ(BodyActive(gun.Next()), 0);

    // Back to idle nothing is hidden by an animation, and the bubble simply follows the visible
    // flag.
    gun.ClearState();
    gun.SetVisible(false);
    gun.SetVisible(true);
    EXPECT_EQ(BodyActive(gun.Current()), 1) << "idle: visibility is the flag";
}

TEST_F(GunTest, ReplacedColoursReappearOnlyWhereTheyDiffer)
{
    gun.ReplaceCurrent(2, BONUS_TURTLE); // same colour as shown
    EXPECT_EQ(gun.reloadState, GIVGun::RELOAD_IDLE) << "replacing the current alone enters no state";
    // Replacing the next bubble is what starts the exchange, and it takes in the current bubble
    // replaced just before.
    gun.ReplaceNext(4, BONUS_PLAIN);
    EXPECT_EQ(gun.reloadState, GIVGun::RELOAD_NEXT_REPLACED);
    // The gun stores the new kind at once, whereas the visual still has its old kind after the
    // exchange.
    EXPECT_EQ(gun.currentKind, BONUS_TURTLE);
    for (int i = 0; i < 150; ++i) {
        gun.Update(10.0);
    }
    EXPECT_EQ(gun.Next()->colour, 4);
    EXPECT_EQ(BodyActive(gun.Next()), 1) << "recoloured and risen";
    EXPECT_EQ(gun.Current()->colour, 2);
    EXPECT_EQ(BodyActive(gun.Current()), 0) << "the same colour does not come back";
    EXPECT_EQ(gun.Current()->kind, BONUS_PLAIN) << "a swap keeps the class";
}

TEST_F(GunTest, ResetLeavesAFinishedReload)
{
    gun.Fire();
    gun.Recharge(5, BONUS_PLAIN);
    // No Update runs in this test: Reset alone has to move colour 3 into the launcher and show 5
    // as the next.
    gun.Reset();
    EXPECT_TRUE(gun.IsReady());
    EXPECT_EQ(gun.Current()->colour, 3);
    EXPECT_EQ(BodyActive(gun.Current()), 1);
    EXPECT_EQ(gun.Next()->colour, 5);
    EXPECT_DOUBLE_EQ(gun.Next()->baseSize, 0.55);
    EXPECT_EQ(BodyActive(gun.Next()), 1);
}


TEST_F(GunTest, AttachingPlacesTheBarAndTheNextBubbleByTheFlower)
{
    scene->fieldWidth = 10;
    scene->flowerModel.SetPosition(OVector3(2.0f, 30.0f, 1.0f));
    // The constructor has already attached the gun. Attaching again must use the new field width
    // and flower position without listing the current bubble twice.
    gun.AddToScene();
    EXPECT_EQ(scene->launcher, &gun);
    EXPECT_EQ(scene->bubbleVisuals.size(), 1u) << "the current bubble is listed once";
    EXPECT_NEAR(scene->bonusBar.position.x, -0.44 * 10 * g_GridDistance, 1e-5);
    EXPECT_NEAR(scene->bonusBar.position.y, 20.57, 1e-5);
    const OVector3 n = gun.Next()->body->GetPosition();
    // The flower stands at (2, 30, 1), so the next bubble is offset from it by (1, -0.3, -0.65).
    EXPECT_FLOAT_EQ(n.x, 3.0f);
    EXPECT_FLOAT_EQ(n.y, 29.7f);
    EXPECT_FLOAT_EQ(n.z, 0.35f);
}
