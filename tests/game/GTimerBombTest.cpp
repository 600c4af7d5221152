/*
 * Drives a timer bomb through arming, countdown, explosion and loading, and checks that a rock
 * keeps its black colour. Fixed random sources make the timer predictable, and the fixture's
 * presentation records the sounds and visual state that the tests read back. One test puts the
 * bomb into a real grid, because there the explosion depends on the grid's state as well as on the
 * timer.
 */
#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GRandomInt.h"
#include "game/GRock.h"
#include "game/GSoundId.h"
#include "game/GTimerBomb.h"
#include "game/headless/GHeadlessBubbleVisual.h"

#include <gtest/gtest.h>

namespace {

class GTimerBombTest : public ::testing::Test {
protected:
    // The random source is global, so a scripted one left in place would leak into later tests.
    void TearDown() override { GSetRandomSource(nullptr); }
    HeadlessPresentation presentation;
};

TEST_F(GTimerBombTest, ActivationArmsOnceWithATimerOf500To2500)
{
    GTimerBomb bomb(2, nullptr);
    EXPECT_FALSE(bomb.IsDestructible());
    GSetRandomSource([] { return 0; });
    bomb.Activate();
    EXPECT_TRUE(bomb.IsActivated());
    EXPECT_DOUBLE_EQ(bomb.GetTimer(), 500.0);
    EXPECT_TRUE(bomb.Visual()->ticking);
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BOMB_TICKING), 1);
    // A different raw draw would show in the timer if the second call armed the bomb again; the
    // time and the sound count must stay as they were.
    GSetRandomSource([] { return 32767; });
    bomb.Activate();
    EXPECT_DOUBLE_EQ(bomb.GetTimer(), 500.0);
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BOMB_TICKING), 1);
}

TEST_F(GTimerBombTest, BlackBecomesWhiteOtherColoursStay)
{
    // Only the setter turns black white; the constructor takes the colour as given.
    EXPECT_EQ(GTimerBomb(COLOUR_BLACK, nullptr).GetColor(), COLOUR_BLACK);
    GTimerBomb bomb(0, nullptr);
    for (int c : {0, 5, 13, -1}) {
        bomb.SetColor(c, true);
        EXPECT_EQ(bomb.GetColor(), c);
    }
    // All four end as the joker, while 13 and -1 above pass through, so this is no plain range
    // check. The visual must get the mapped colour, not the argument.
    for (int c : {14, 6, 12, 99}) {
        bomb.SetColor(c, true);
        EXPECT_EQ(bomb.GetColor(), COLOUR_JOKER) << c;
        EXPECT_EQ(static_cast<GHeadlessBubbleVisual*>(bomb.Visual())->colour, COLOUR_JOKER);
    }
}

TEST_F(GTimerBombTest, ABusyGridMakesTheBombRetryAndItExplodesOnce)
{
    GGrid grid;
    RecordingGame game;
    FillGrid(grid, &game, {"0T1.", "2345"});
    auto* bomb = static_cast<GTimerBomb*>(grid.Cell(1));
    GSetRandomSource([] { return 0; });
    bomb->Activate();
    // Cell 7 is the '5' that ends the second row (4 + 3), so the grid becomes busy while the bomb
    // in cell 1 stays in place.
    grid.BurstCell(7); // busy: Burst
    presentation.shell.sounds.clear();
    // The step of 600 exceeds the 500 on the timer, which stops at 0 and does not go to -100. The
    // bomb stays armed and silent until the grid is free.
    bomb->Update(600);
    EXPECT_TRUE(bomb->IsActivated());
    EXPECT_DOUBLE_EQ(bomb->GetTimer(), 0.0);
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BOMB_EXPLODES), 0);

    grid.SetState(GRID_IDLE);
    // The timer is already at 0, so the smallest step on the idle grid sets the bomb off.
    bomb->Update(1);
    EXPECT_FALSE(bomb->IsActivated());
    EXPECT_TRUE(bomb->IsExploded());
    EXPECT_TRUE(bomb->IsDestructible());
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BOMB_EXPLODES), 1);
    bomb->Update(1000);
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BOMB_EXPLODES), 1);
    EXPECT_FALSE(bomb->Visual()->ticking);
}

// Unlike the other kinds, the bomb's own keys decide its load.
TEST_F(GTimerBombTest, OwnKeysLoadEvenWithoutTheBaseKeys)
{
    OKeyValueStore store;
    store.SetFloat("G.Bubble0.timer", 750.0f, "");
    store.SetInt("G.Bubble0.is_activated", 1, "");
    store.SetInt("G.Bubble0.radius", 2, "");
    GTimerBomb loaded(0, nullptr);
    EXPECT_TRUE(loaded.Load(store, "G", 0));
    EXPECT_TRUE(loaded.IsActivated());
    EXPECT_DOUBLE_EQ(loaded.GetTimer(), 750.0);
    EXPECT_EQ(loaded.GetRadius(), 2);
    // Loading an armed bomb has to start the ticking on its visual too, since Activate is not
    // called here.
    EXPECT_TRUE(loaded.Visual()->ticking);
}

TEST_F(GTimerBombTest, ASavedRadiusOutOfRangeIsRefused)
{
    OKeyValueStore store;
    GTimerBomb saved(1, nullptr);
    // A complete save comes first, so the radius overwritten below is the one value that can make
    // the load fail.
    saved.Save(store, "G", 0);
    store.SetInt("G.Bubble0.radius", 1 << 30, "");
    GTimerBomb loaded(0, nullptr);
    EXPECT_FALSE(loaded.Load(store, "G", 0));
    EXPECT_EQ(loaded.GetRadius(), 1);
}

TEST_F(GTimerBombTest, RockStaysBlackAndItsVisualIsNotRecoloured)
{
    std::unique_ptr<GRock> rock = GRock::Make();
    auto* visual = static_cast<GHeadlessBubbleVisual*>(rock->Visual());
    EXPECT_EQ(rock->GetColor(), COLOUR_BLACK);
    EXPECT_EQ(visual->colour, COLOUR_BLACK);
    EXPECT_EQ(visual->kind, BONUS_ROCK);
    // Neither way of changing the colour may reach the rock or its visual.
    rock->SetColor(2, true);
    rock->RepaintTo(3);
    EXPECT_EQ(rock->GetColor(), COLOUR_BLACK);
    EXPECT_EQ(visual->colour, COLOUR_BLACK);
    EXPECT_FALSE(rock->IsDestructible());
    rock->Activate();
    EXPECT_TRUE(presentation.scene.icons.empty());
}

} // namespace
