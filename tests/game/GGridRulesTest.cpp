/*
 * Plays single moves on small fields drawn as text and checks which cells are grouped, burst,
 * dropped, repainted or refused. FillGrid sets up the field, a call such as BurstCluster or
 * DropFloating starts the change, and RunToIdle steps the grid until it has settled, after which
 * GridText reads the field back. Scores are read from the recording game, sounds from the shell,
 * and icons and splashes from the scene. Tests that look at the work queue do so before RunToIdle,
 * because the updates consume it. The random source is global and has to be put back after each
 * test that replaces it.
 */
#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GRandomInt.h"
#include "game/GSoundId.h"
#include "game/GTimerBomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Drops order and duplicates, so it suits checks of membership only; tests where the walk order
// matters compare the deque itself.
std::set<int> AsSet(const std::deque<int>& queue) { return {queue.begin(), queue.end()}; }

class GGridRulesTest : public ::testing::Test {
protected:
    // Restores the global random source even when an ASSERT has left the test early.
    void TearDown() override { GSetRandomSource(nullptr); }

    // Steps the grid frame by frame until it is Idle again; the frame count.
    int RunToIdle(int limit = 500)
    {
        // At least one update runs, even if the grid is idle at the start. Reaching the limit
        // raises no failure here: the caller's check of the field has to notice a grid that never
        // settled.
        int frames = 0;
        do {
            grid.Update(16);
            ++frames;
        } while (grid.GetState() != GRID_IDLE && frames < limit);
        return frames;
    }

    // Members are destroyed in reverse order, so the grid goes first, while the game and the
    // presentation still exist.
    HeadlessPresentation presentation;
    // Refers into presentation, which therefore has to be declared above it.
    GHeadlessShell& shell = presentation.shell;
    RecordingGame game;
    GGrid grid;
};

TEST_F(GGridRulesTest, JokerJoinsTheGroupAndKeepsItsColour)
{
    FillGrid(grid, &game, {"0W0.", "....", "...."});
    std::deque<int> queue;
    grid.FindCluster(0, queue, false);
    EXPECT_EQ(AsSet(queue), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(grid.Cell(1)->GetColor(), COLOUR_JOKER);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"0W0.", "....", "...."}));
}

TEST_F(GGridRulesTest, JokerTakesTheColourOfTheFirstNeighbourInWalkOrder)
{
    // Axis 0 side -1 of cell 1 is cell 5, below it: blue, met before the reds beside it.
    FillGrid(grid, &game, {"0W0.", ".1..", "...."});
    std::deque<int> queue;
    grid.FindCluster(1, queue, false);
    // The reds in cells 0 and 2 stay out although they touch the joker: once it has taken blue, it
    // links with blue only.
    EXPECT_EQ(queue, (std::deque<int>{1, 5}));
}

TEST_F(GGridRulesTest, BlackStartsAndJoinsNoGroupUnlessAnyColourIsAsked)
{
    FillGrid(grid, &game, {"K00.", "K...", "...."});
    std::deque<int> queue;
    grid.FindCluster(0, queue, false);
    EXPECT_TRUE(queue.empty());
    grid.FindCluster(1, queue, false);
    EXPECT_EQ(AsSet(queue), (std::set<int>{1, 2}));
    queue.clear();
    // With the last argument true colour is ignored, so the walk runs through the black bubbles
    // too: from 1 to 0 and on to 4, below it.
    grid.FindCluster(1, queue, true);
    EXPECT_EQ(AsSet(queue), (std::set<int>{0, 1, 2, 4}));
}

TEST_F(GGridRulesTest, GroupsHeldOnlyByARockDropButABlackBubbleHolds)
{
    // Cell 4 hangs from the rock in cell 0; cell 6 from the black bubble in cell 2.
    FillGrid(grid, &game, {"R.K.", "0.1.", "....", "...."});
    std::deque<int> floating;
    grid.FindFloating(floating);
    // Both holders sit in row 0, so being in the top row is not enough to support others; the kind
    // of bubble decides. The search only reports and leaves the field untouched.
    EXPECT_EQ(floating, (std::deque<int>{4}));
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"R.K.", "0.1.", "....", "...."}));
}

TEST_F(GGridRulesTest, FloatingBubblesFallLowestFirstAndAreScored)
{
    FillGrid(grid, &game, {"0...", "....", "1.2.", "...3"});
    grid.DropFloating();
    EXPECT_EQ(grid.GetState(), GRID_FALL);
    // The queue runs from the highest cell index down. Cells 15 and 10 touch each other, but
    // neither is linked to row 0, so both are in it.
    EXPECT_EQ(grid.WorkQueue(), (std::deque<int>{15, 10, 8}));
    RunToIdle();
    EXPECT_EQ(game.dropped, 3);
    EXPECT_EQ(grid.GetNumBangedBubbles(), 3);
    EXPECT_EQ(shell.CountSound(SOUND_FALL), 3);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"0...", "....", "....", "...."}));
}

TEST_F(GGridRulesTest, ClusterBurstsThenWhatHangsFreeFalls)
{
    // Cell 4 hangs from cell 0 alone and falls once the reds are gone. Cells 7 and 11 form a chain
    // down from cell 3, which is not red, and stay.
    FillGrid(grid, &game, {"0003", "1..2", "...2", "...."});
    grid.BurstCluster(0);
    RunToIdle();
    EXPECT_EQ(game.burst, 3);
    EXPECT_EQ(game.dropped, 1);
    EXPECT_EQ(shell.CountSound(SOUND_BURST), 3);
    EXPECT_EQ(shell.CountSound(SOUND_FALL), 1);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"...3", "...2", "...2", "...."}));
    // The dying bubbles are deleted once their animations have ended.
    for (int i = 0; i < 30 && !grid.DyingBubbles().empty(); ++i) {
        grid.Update(16);
    }
    // The bounded loop above makes a bubble that is never deleted fail here instead of hanging the
    // test.
    EXPECT_TRUE(grid.DyingBubbles().empty());
}

TEST_F(GGridRulesTest, DestroyColourTakesEveryBubbleOfItsColour)
{
    FillGrid(grid, &game, {"0D01", "1111", "...0", "...."});
    grid.BurstCluster(0);
    RunToIdle();
    // Three bubbles come from the cluster in cells 0 to 2; the fourth is the red one in cell 11,
    // which touches none of them.
    EXPECT_EQ(game.burst, 4);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"...1", "1111", "....", "...."}));
    EXPECT_EQ(presentation.scene.icons, (std::vector<std::pair<int, int>>{{6, 0}}));
}

TEST_F(GGridRulesTest, ExplodeBombsArmsEveryBombWhichStaysInItsCell)
{
    FillGrid(grid, &game, {"0E01", "1111", "T..t", "...."});
    grid.BurstCluster(0);
    // The icon has to be checked after this single update, since it is gone again by the time the
    // grid is idle.
    grid.Update(16); // the burst's batch
    EXPECT_EQ(presentation.scene.icons.size(), 1u);
    RunToIdle();
    // The grid turns idle without waiting for the armed bombs: both are still in their cells with
    // their timers started.
    auto* left = dynamic_cast<GTimerBomb*>(grid.Cell(8));
    auto* right = dynamic_cast<GTimerBomb*>(grid.Cell(11));
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->IsActivated());
    EXPECT_TRUE(right->IsActivated());
    EXPECT_TRUE(presentation.scene.icons.empty()) << "icon 7 leaves when the grid turns idle";
}

TEST_F(GGridRulesTest, RemoveLineBurstsTheTopRowAndLiftsTheField)
{
    FillGrid(grid, &game, {"0L03", "1111", "2222", "...."});
    grid.BurstCluster(0);
    RunToIdle();
    // The 3 in cell 3 is not in the red cluster; the line bonus takes it. Rows 1 and 2 then have
    // nothing above them, yet they are moved up a row and do not fall.
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"1111", "2222", "....", "...."}));
    // Both counters rest at -1 and not at 0, which matters because a request for 0 lines already
    // removes one row.
    EXPECT_EQ(grid.GetLinesToRemove(), -1);
    EXPECT_EQ(grid.GetMoveDownNumber(), -1);
    EXPECT_TRUE(presentation.scene.icons.empty());
}

TEST_F(GGridRulesTest, RemoveLinesOfZeroStillRemovesOneRow)
{
    FillGrid(grid, &game, {"3333", "1111", "2222", "...."});
    grid.RemoveLines(0);
    RunToIdle();
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"1111", "2222", "....", "...."}));
}

TEST_F(GGridRulesTest, RepaintTakesTheLandingGroupAndTheNeighboursGroups)
{
    // The repaint bubble links with its first neighbour in walk order (cell 4, below).
    FillGrid(grid, &game, {"P00.", "1..3", "1...", "...."});
    // With false the queue holds just the landing group: cell 0 takes the colour of cell 4, and
    // cell 8 hangs on below. The calls with true then bring in the groups of neighbouring cells,
    // here the reds in 1 and 2.
    grid.RepaintCluster(0, 2, false);
    EXPECT_EQ(AsSet(grid.WorkQueue()), (std::set<int>{0, 4, 8}));
    grid.RepaintCluster(1, 2, true);
    grid.RepaintCluster(4, 2, true);
    EXPECT_EQ(grid.GetState(), GRID_REPAINT);
    RunToIdle();
    // Cell 4 loses its only link to row 0 when the repaint bubble goes, yet it and cell 8 remain:
    // a repaint reaches idle without dropping anything.
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{".22.", "2..3", "2...", "...."}));
    EXPECT_EQ(grid.DyingBubbles().size(), 1u); // the repaint bubble itself
}

TEST_F(GGridRulesTest, TimerBombExplodesWithItsNeighboursSilentlyAndOnce)
{
    FillGrid(grid, &game, {"0123", "4T01", "2345", "0000"});
    auto* bomb = static_cast<GTimerBomb*>(grid.Cell(5));
    GSetRandomSource([] { return 0; });
    bomb->Activate();
    // Forgets the sounds made so far, so that the counts below cover the explosion alone.
    shell.sounds.clear();
    grid.Update(600); // the bomb's timer runs out during the bubbles' update
    EXPECT_EQ(grid.GetState(), GRID_BURST);
    // In a row of parity 1 the right-hand neighbour is queued three times.
    EXPECT_EQ(grid.WorkQueue(), (std::deque<int>{5, 8, 6, 1, 4, 6, 0, 6, 9}));
    // The walk goes axis by axis over sides -1, 0 and +1. After the bomb itself axis 0 gives 8, 6,
    // 1, axis 1 gives 4, 6 and axis 2 gives 0, 6, 9; side 0 on the diagonal axes is cell 6 again.
    EXPECT_EQ(shell.CountSound(SOUND_BOMB_EXPLODES), 1);
    EXPECT_GE(game.colourChecks, 2);
    grid.Update(16);
    // Nine queue entries make seven bursts: the bomb and its six neighbours. The repeated entries
    // of cell 6 find it already empty and must not score again.
    EXPECT_EQ(game.burst, 7);
    EXPECT_EQ(shell.CountSound(SOUND_BURST), 1) << "only the bomb itself is heard";
    EXPECT_EQ(shell.CountSound(SOUND_BOMB_EXPLODES), 1);
    RunToIdle();
    EXPECT_EQ(GridText(grid)[0], "..23");
    EXPECT_EQ(GridText(grid)[1], "...1");
}

TEST_F(GGridRulesTest, SupermanBurstsWhatItCanAndIsStoppedByTheRest)
{
    FillGrid(grid, &game, {"0KRT", "S...", "....", "...."});
    // The superman stands in the field only to supply a bubble of that kind; the hits are called
    // directly, without a flight.
    GBubble* superman = grid.Cell(4);
    struct Case {
        int cell;
        bool fliesOn;
        bool burst;
    };
    const Case cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, false, false},
                          {8, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        // Counted afresh for each case, because no update runs here and the dying bubbles pile up.
        const size_t dying = grid.DyingBubbles().size();
        EXPECT_EQ(grid.SupermanHit(c.cell, superman), c.fliesOn) << c.cell;
        EXPECT_EQ(grid.DyingBubbles().size(), dying + (c.burst ? 1 : 0)) << c.cell;
    }
    EXPECT_EQ(game.burst, 1);
    // The bomb stops the superman and stays in its cell, but the touch arms it.
    EXPECT_TRUE(static_cast<GTimerBomb*>(grid.Cell(3))->IsActivated());
    EXPECT_EQ(presentation.scene.splashes.size(), 8u); // two per bubble touched
    EXPECT_FALSE(grid.SupermanHit(1, grid.Cell(1))) << "a shot that is no superman";
    EXPECT_TRUE(grid.SupermanHit(5, nullptr));
}

TEST_F(GGridRulesTest, PlaceBubbleRefusesTakenCellsAndCellsOffTheField)
{
    FillGrid(grid, &game, {"0.", ".."});
    // One taken cell and three off the field; on a 2 x 2 field 4 is the first index past the end.
    for (int cell : {0, -1, 4, 1000}) {
        auto shot = std::make_unique<GBubble>(2);
        EXPECT_FALSE(grid.PlaceBubble(shot, cell)) << cell;
        EXPECT_TRUE(shot) << "a refused bubble stays the caller's";
    }
    auto shot = std::make_unique<GBubble>(2);
    // Kept as a raw pointer because ownership passes to the grid when the placement succeeds.
    GBubble* placed = shot.get();
    ASSERT_TRUE(grid.PlaceBubble(shot, 3));
    EXPECT_EQ(grid.Cell(3), placed);
    EXPECT_EQ(placed->GetState(), BUBBLE_NORMAL);
}

TEST_F(GGridRulesTest, RowsArePushedInOnlyWhileTheyFit)
{
    FillGrid(grid, &game, {"0000", "1...", "....", "....", "...."});
    ASSERT_EQ(grid.FreeRows(), 3);
    std::vector<int> colours{4};
    // Refused as a whole, not cut down to what fits: lowest row 1 plus 3 would be row 4, the
    // bottom one. Two rows end at row 3 and leave the bottom free.
    grid.AddLines(3, &colours);
    EXPECT_EQ(grid.GetState(), GRID_IDLE);
    grid.AddLines(2, &colours);
    EXPECT_EQ(grid.GetState(), GRID_MOVE);
    RunToIdle(1000);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"4444", "4444", "0000", "1...", "...."}));
}

// On 4-wide fields cell 4 touches cells 0, 5 and 8, and cell 0 touches 1, 4 and 5.
TEST_F(GGridRulesTest, ANewHomeNeedsSupportAndInTheArcadeAFieldInOnePiece)
{
    const double d = double(g_GridDistance);
    struct Case {
        const char* why;
        std::vector<std::string> rows;
        bool arcade;
        double speed; // arcade_speed: shifts the cell's centre towards (+) or away from (-) row 2
        int cell, from;
        bool supported;
    };
    // Leaving cell 3 in the fifth case splits the field, as cells 0 and 2 do not touch. In the
    // last two cases cells 4 and 8 are neighbours both times; only the sign of the speed differs,
    // so the shifted distance to the rock decides.
    const Case cases[] = {
        {"strategy: a bubble neighbour", {"0...", "....", "...."}, false, 0, 4, -1, true},
        {"strategy: a rock holds nothing", {"R...", "....", "...."}, false, 0, 4, -1, false},
        {"arcade: joined to the rest", {"01..", "....", "...."}, true, 0, 4, 1, true},
        {"arcade: a rock met first", {"R1..", "....", "...."}, true, 0, 4, 1, false},
        {"arcade: the rest left apart", {"0.21", "....", "...."}, true, 0, 4, 3, false},
        {"arcade: the only bubble, no neighbour", {"0...", "....", "...."}, true, 0, 10, 0, true},
        {"arcade: a rock close below", {"01..", "....", "R..."}, true, 0.25 * d, 4, 1, false},
        {"arcade: the rock left behind", {"01..", "....", "R..."}, true, -0.25 * d, 4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FillGrid(grid, &game, c.rows);
        grid.is_arcade_mode = c.arcade;
        grid.arcade_speed = c.speed;
        EXPECT_EQ(grid.IsSupported(c.cell, c.from), c.supported);
        // The query asks what would happen if the bubble in from moved to cell; it must not leave
        // that move behind.
        EXPECT_EQ(GridText(grid), c.rows) << "the field is left as it was";
    }

    grid.is_arcade_mode = false;
    FillGrid(grid, &game, {"0...", "....", "...."});
    // Cell 0 touches 1, 4 and 5. Cell 1 is free but in row 0, so two candidates are left and the
    // draw modulo 2 picks one: 3 gives cell 5.
    for (int draw : {0, 1, 2, 3}) {
        GSetRandomSource([draw] { return draw; });
        EXPECT_EQ(grid.RandomFreeNeighbour(0, 0, 0), draw % 2 == 0 ? 4 : 5) << "never row 0";
    }
    FillGrid(grid, &game, {"R...", "....", "...."});
    // Cells 4 and 5 are free here too, but only a rock touches them, so neither is supported.
    EXPECT_EQ(grid.RandomFreeNeighbour(0, 0, 0), -1);
}

TEST_F(GGridRulesTest, ColoursInPlayInOrderOfFirstAppearance)
{
    std::vector<int> colours{7};
    FillGrid(grid, &game, {"WKR.", "...."});
    // The list starts with a stray 7 to show that the result replaces the old content and is not
    // appended to it. Jokers, black bubbles and rocks add no colour.
    grid.CollectColours(colours);
    EXPECT_TRUE(colours.empty());
    FillGrid(grid, &game, {"3W1.", "13T."});
    grid.CollectColours(colours);
    // The 0 comes from the timer bomb: a bonus bubble counts with its own colour.
    EXPECT_EQ(colours, (std::vector<int>{3, 1, 0}));
}

} // namespace

namespace {

// Writes each bonus callback down as text, so that one comparison covers the calls, their
// arguments and their order.
class RecordingBonusGame : public GGame {
public:
    void SetMultiplyScore(int coeff, int turns) override { calls.push_back("multiply " + std::to_string(coeff) + " " + std::to_string(turns)); }
    void SetShowPath(int turns) override { calls.push_back("path " + std::to_string(turns)); }
    void ActivateFinishLevel() override { calls.push_back("finish"); }
    void ActivateTurtle(int colour) override { calls.push_back("turtle " + std::to_string(colour)); }
    std::vector<std::string> calls;
};

TEST(GGridRulesGameBonusTest, BurstingGameBonusesCallTheGameAndShowTheirIcons)
{
    HeadlessPresentation presentation;
    RecordingBonusGame game;
    GGrid grid;
    GSetRandomSource([] { return 1; }); // the multiply bonus draws two turns
    FillGrid(grid, &game, {"MFHu", "3333"});
    // The turns are drawn while the bubbles are made, so the source can go back before they are
    // activated. This test has no fixture whose TearDown would do it.
    GSetRandomSource(nullptr);
    for (int cell = 0; cell < 4; ++cell) {
        grid.Cell(cell)->Activate();
    }
    EXPECT_EQ(game.calls, (std::vector<std::string>{"multiply 2 2", "finish", "path 5", "turtle 1"}));
    EXPECT_EQ(presentation.scene.icons, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}, {9, 1}}));
}

} // namespace
