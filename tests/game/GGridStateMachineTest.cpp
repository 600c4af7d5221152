/*
 * Drives GGrid one update at a time and checks at which step each change falls, then covers the
 * bubble factory, level building, arcade mode, pausing and saving. Outside arcade sinking the
 * pattern is the same: a call such as BurstCell or BuildLevel queues cells and sets the state, and
 * later updates work the queue off until the grid is idle, or finished after ClearField. Tests
 * that need level keys go through UseConfig, which loads the configuration before it creates the
 * grid. The factory tests also replace the global random source with scripted draws, so each
 * choice can be traced by hand. Arcade tests call Step where no time should pass.
 */
#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GLevelConfig.h"
#include "game/GPBubble.h"
#include "game/GRandomInt.h"
#include "game/GSoundId.h"
#include "game/GTimerBomb.h"
#include "game/headless/GHeadlessBubbleVisual.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <deque>
#include <set>

namespace {

// A level configuration for one strategy level on a w x h field, with extra level keys.
std::string ConfigText(int w, int h, const std::string& levelKeys)
{
    // Both modes get one level and the same field size; the extra keys usually go to level 0 of
    // mode 0, the one UseConfig selects.
    std::string text = "GridDistance=2.1\n";
    for (int mode = 0; mode < 2; ++mode) {
        const std::string m = "mode" + std::to_string(mode);
        text += m + ".num_levels=1\n" + m + ".FieldW=" + std::to_string(w) + "\n" + m +
                ".FieldH=" + std::to_string(h) + "\n";
    }
    std::string keys = levelKeys;
    // Each @ stands for the level prefix, so "@num_quick_add=10" becomes
    // "mode0.level0.num_quick_add=10". The inserted text holds no @, so the search can go on from
    // the same place and still ends.
    for (size_t at = 0; (at = keys.find('@', at)) != std::string::npos;) {
        keys.replace(at, 1, "mode0.level0.");
    }
    return text + keys;
}

// Scripted raw draws, consumed in order; 0 once they run out.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::deque<int> values)
        : draws(std::move(values))
    {
        // The installed function holds this object's address, so the object must neither be copied
        // nor moved while its draws are in use.
        GSetRandomSource([this] {
            if (draws.empty()) {
                return 0;
            }
            const int v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    // Takes the function out before the draws it reads are destroyed.
    ~ScriptedDraws() { GSetRandomSource(nullptr); }
    std::deque<int> draws;
};

class GGridStateMachineTest : public ::testing::Test {
protected:
    void UseConfig(int w, int h, const std::string& keys)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // grid that was not created here.
        ASSERT_TRUE(config.LoadFromText(ConfigText(w, h, keys)));
        config.SetLevel(0, 0);
        game.SetLevelConfig(&config);
        // The grid is given the address of colours, so a test can assign new colours afterwards
        // and the next bubble is drawn from them.
        grid.Create(&game, &colours, w, h, 9);
    }
    // Takes begin and end from two calls, which works only as long as WorkQueue hands out the same
    // container both times.
    std::set<int> AsSetOfQueue() const { return {grid.WorkQueue().begin(), grid.WorkQueue().end()}; }
    // Counts every occupied cell, rocks included, unlike the grid's CountBubbles.
    int Filled() const
    {
        int n = 0;
        for (int i = 0; i < grid.GetCellCount(); ++i) {
            n += grid.Cell(i) ? 1 : 0;
        }
        return n;
    }

    HeadlessPresentation presentation;
    RecordingGame game;
    GLevelConfig config;
    std::vector<int> colours{0, 1, 2};
    // Declared last, so it is destroyed before the game, configuration and colours whose addresses
    // it was given.
    GGrid grid;
};

TEST_F(GGridStateMachineTest, ALevelOf40CellsIsBuiltInBatchesEverySixthStep)
{
    UseConfig(8, 10, "@lines_to_appear=5\n");
    grid.BuildLevel(5);
    EXPECT_EQ(grid.WorkQueue().size(), 40u);
    std::vector<int> createdAt;
    int before = 0;
    for (int step = 1; step <= 19; ++step) {
        grid.Update(16);
        if (Filled() != before) {
            createdAt.push_back(step);
            // Forty cells at 15 a batch leave 10 for the third batch, at step 18.
            EXPECT_EQ(Filled() - before, step == 18 ? 10 : 15) << step;
            before = Filled();
        }
        // Step 18 empties the queue, but only the next step finds it empty and turns the grid
        // idle.
        EXPECT_EQ(grid.GetState(), step < 19 ? GRID_BORN : GRID_IDLE) << step;
    }
    EXPECT_EQ(createdAt, (std::vector<int>{6, 12, 18}));
    // Built bubbles are silent until the grid turns idle, then every bubble is active.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(grid.Cell(i)->IsActive());
    }
}

// Cells 0 to 2 burst and cell 4, which hung from cell 0, falls after them. The 2 in cell 7 is held
// by cell 3 and stays, hence a single drop.
TEST_F(GGridStateMachineTest, BurstThenFallStepByStep)
{
    FillGrid(grid, &game, {"0003", "1..2", "...."});
    grid.BurstCluster(0);
    grid.Update(16);
    EXPECT_EQ(game.burst, 3) << "step 1 bursts the cluster";
    EXPECT_EQ(grid.GetState(), GRID_BURST);
    grid.Update(16);
    EXPECT_EQ(grid.GetState(), GRID_FALL) << "step 2 sees the end";
    grid.Update(16);
    // The step after the change to the fall state does nothing visible; the drop follows one step
    // later.
    EXPECT_EQ(game.dropped, 0);
    grid.Update(16);
    EXPECT_EQ(game.dropped, 1) << "the fall's batch two steps later";
    EXPECT_EQ(grid.GetState(), GRID_FALL);
    grid.Update(16);
    EXPECT_EQ(grid.GetState(), GRID_IDLE);
}

// The ten cells include the rock, which is cleared like the rest. Batches of three empty 3, 6 and
// 9 cells, and the last one takes the single cell left over.
TEST_F(GGridStateMachineTest, ClearingTenBurstsThreeAtATimeAndFinishesWhenAllAreDead)
{
    FillGrid(grid, &game, {"01201", "2R012", "....."});
    grid.ClearField();
    std::vector<int> burstAt;
    size_t cleared = 0;
    int step = 0;
    // The grid ends in the finished state here and not in idle; the step limit keeps a grid that
    // never gets there from hanging the test.
    while (grid.GetState() != GRID_FINISHED && step < 200) {
        grid.Update(16);
        ++step;
        const size_t now = size_t(10 - Filled());
        if (now != cleared) {
            burstAt.push_back(step);
            EXPECT_EQ(now - cleared, now == 10 ? 1u : 3u);
            cleared = now;
        }
    }
    EXPECT_EQ(burstAt, (std::vector<int>{6, 12, 18, 24}));
    // Leaving the cells is not enough: the state changes to finished only after the dying bubbles
    // have been deleted as well.
    EXPECT_TRUE(grid.DyingBubbles().empty());
    // The last burst bubble needs its whole animation before the grid finishes.
    EXPECT_GE(step, 24 + int(GHeadlessBubbleVisual::ANIMATION_MS / 16));
}

TEST_F(GGridStateMachineTest, PushingTwoRowsWaits21StepsBetweenThem)
{
    UseConfig(4, 7, "");
    // A single colour that the field does not use yet makes the pushed rows easy to tell from the
    // old one.
    colours = {5};
    FillGrid(grid, &game, {"0000", "....", "....", "....", "....", "....", "...."}, &colours);
    game.SetLevelConfig(&config);
    grid.AddLines(2, &colours);
    int step = 0;
    std::vector<int> moves;
    // AddLines has already put the grid into the move state, so the first push is not recorded and
    // moves holds only the second.
    int previous = grid.GetState();
    while (grid.GetState() != GRID_IDLE && step < 200) {
        grid.Update(16);
        ++step;
        if (grid.GetState() == GRID_MOVE && previous != GRID_MOVE) {
            moves.push_back(step);
        }
        previous = grid.GetState();
    }
    ASSERT_EQ(moves.size(), 1u) << "the second move starts from BornDelayed";
    // First move: step 1 moves, 2 ends; the row grows in at step 4 and ends 21 steps later.
    EXPECT_EQ(moves[0], 4 + 21);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"5555", "5555", "0000", "....", "....", "....", "...."}));
}

TEST_F(GGridStateMachineTest, MovingPastTheBottomRowLeavesTheBubbleInPlace)
{
    // Only the bubble in the bottom row can be queued whose target lies off the field.
    FillGrid(grid, &game, {"00", "1.", "2."});
    grid.StartMoveDown();
    grid.Update(16);
    grid.Update(16);
    // The bottom bubble must keep its cell and must not be replaced by the 1 coming from the row
    // above.
    EXPECT_EQ(GridText(grid)[2][0], '2');
    EXPECT_EQ(grid.GetState(), GRID_BORN_DELAYED);
}

TEST_F(GGridStateMachineTest, FactoryDrawsKindsByTheirWeights)
{
    // With a bonus chance of 1001 the first draw, 0, lies below it and the second draw then picks
    // the kind. Superman and repaint are set to 0 so that they add nothing to the total.
    UseConfig(4, 4, "@bonus_coeff=1001\n@superman_coeff=0\n@repaint_coeff=0\n");
    grid.SetWeights(0, 0, 10, 0, 10, 0, 0, 0, 0, 0);
    struct Case {
        int r2;
        int kind;
    };
    // Each weight of 10 covers ten draws: 0 to 9 give the line bonus and 10 to 19 the multiply
    // bonus. A draw of 20, the sum itself, lies past the last share and leaves a plain bubble.
    for (const Case& c : {Case{0, BONUS_REMOVE_LINE}, Case{9, BONUS_REMOVE_LINE}, Case{10, BONUS_MULTIPLY_SCORE},
                          Case{19, BONUS_MULTIPLY_SCORE}, Case{20, BONUS_PLAIN}}) {
        ScriptedDraws draws({0, c.r2, 0, 0, 0});
        // CreateBubble does not put the bubble into the cell; the caller owns what it returns.
        std::unique_ptr<GBubble> b(grid.CreateBubble(5, BUBBLE_APPEAR_NEW_ROW));
        EXPECT_EQ(b->GetBonusID(), c.kind) << "r2 " << c.r2;
        EXPECT_EQ(b->GetPosition(), grid.CellCenter(5));
        EXPECT_EQ(b->GetState(), BUBBLE_APPEAR_NEW_ROW);
        // Bubbles made while a level is being built stay inactive until the grid turns idle; one
        // made by an idle grid is active straight away.
        EXPECT_TRUE(b->IsActive()) << "made while idle";
    }
}

TEST_F(GGridStateMachineTest, FactoryFallsBackToPlainBubbles)
{
    struct Case {
        const char* keys;
        int weights; // remove-line weight
        std::vector<int> colours;
        // Raw draws in the order the factory asks for them; the colour or the black and white
        // choice is read from a later draw than the one that decides the branch.
        std::deque<int> draws;
        int kind, colour;
        // Only the last case sets these two, so the others run with both weights at 0.
        int white = 0, black = 0;
    };
    const Case cases[] = {
        // no bonus chance: r = 0 is not below 0; the colour is draw 2 mod 3
        {"@bonus_coeff=0\n", 10, {0, 1, 2}, {0, 0, 5}, BONUS_PLAIN, 2},
        // all ten weights 0: r2 is 0 and a plain bubble is made
        {"@bonus_coeff=1001\n", 0, {0, 1, 2}, {0, 0, 0, 1}, BONUS_PLAIN, 1},
        // only the launcher's shares: they dilute, the field gets a plain bubble
        {"@bonus_coeff=1001\n@superman_coeff=5\n@repaint_coeff=5\n", 0, {4}, {0, 7, 0, 0}, BONUS_PLAIN, 4},
        // black or white with both weights 0: black
        {"@black_white_coeff=1001\n", 0, {0, 1, 2}, {0, 0, 0}, BONUS_PLAIN, COLOUR_BLACK},
        // no colour left in play: the joker
        {"", 0, {}, {0, 0, 0}, BONUS_PLAIN, COLOUR_JOKER},
        {"@bonus_coeff=1001\n", 10, {}, {0, 3, 0}, BONUS_REMOVE_LINE, COLOUR_JOKER},
        // a total that is not positive draws nothing
        {"@bonus_coeff=1001\n@superman_coeff=-20\n", 10, {3}, {0, 0, 0}, BONUS_PLAIN, 3},
        // black and white weights too large to add: the draw still runs over both
        {"@black_white_coeff=1001\n", 0, {0, 1, 2}, {0, 0, 7}, BONUS_PLAIN, COLOUR_JOKER, INT_MAX, 5},
    };
    // In the last case the two weights add up to more than an int can hold. The draw of 7 still
    // falls within the first share, the white one, which makes a joker.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        UseConfig(4, 4, c.keys);
        // Has to come after UseConfig and before CreateBubble, which reads the list when it picks
        // a colour.
        colours = c.colours;
        grid.SetWeights(c.white, c.black, c.weights, 0, 0, 0, 0, 0, 0, 0);
        // Installed after the setup, so the first scripted value goes to the first draw
        // CreateBubble makes.
        ScriptedDraws draws(c.draws);
        std::unique_ptr<GBubble> b(grid.CreateBubble(0, BUBBLE_NORMAL));
        EXPECT_EQ(b->GetBonusID(), c.kind);
        EXPECT_EQ(b->GetColor(), c.colour);
    }
}

TEST_F(GGridStateMachineTest, LevelMaskAndConfiguredRocks)
{
    // Two rocks on the same cell: the second is deleted.
    UseConfig(5, 2, "@level_mask=[1 1 0 2 3]\n@n_rocks=2\n@rock0.x=-4\n@rock0.y=2\n@rock1.x=-4\n@rock1.y=2\n");
    // A mask entry of 1 queues a bubble to be born later, 0 leaves the cell empty, and 2 and 3 put
    // a rock and a black bubble into the cell at once. Only cells 0 and 1 are therefore in the
    // queue.
    grid.BuildLevel(0);
    // Configured rocks are given as positions, so the test finds their cell with the same
    // nearest-cell search.
    const int rockCell = grid.NearestCell(GVector2(-4, 2));
    EXPECT_EQ(AsSetOfQueue(), (std::set<int>{0, 1}));
    EXPECT_EQ(grid.Cell(2), nullptr);
    EXPECT_EQ(grid.Cell(3)->GetBonusID(), BONUS_ROCK);
    EXPECT_EQ(grid.Cell(4)->GetColor(), COLOUR_BLACK);
    EXPECT_EQ(grid.Cell(4)->GetBonusID(), BONUS_PLAIN);
    EXPECT_EQ(grid.Cell(rockCell)->GetBonusID(), BONUS_ROCK);
    EXPECT_FALSE(grid.Cell(rockCell)->IsActive());
    EXPECT_EQ(grid.GetState(), GRID_BORN);

    UseConfig(4, 5, "");
    // Without a mask the argument is the number of full rows: 3 rows of 4 queue cells 0 to 11.
    grid.BuildLevel(3);
    EXPECT_EQ(AsSetOfQueue().size(), 12u);
    EXPECT_EQ(*AsSetOfQueue().rbegin(), 11);
}

TEST_F(GGridStateMachineTest, ArcadeFieldSinksOneRowAndRefillsTheTop)
{
    UseConfig(3, 4, "");
    colours = {4};
    FillGrid(grid, &game, {"01R", "2..", "...", "..."}, &colours);
    game.SetLevelConfig(&config);
    grid.SetArcade(true, 0.001, 0.001);
    // The field starts one pitch too high, so that it can sink by that much before a new row is
    // due.
    EXPECT_DOUBLE_EQ(grid.arcade_pos_y, -double(g_GridDistance));
    // Time times speed is exactly one pitch: (d / 0.001) * 0.001 = d.
    grid.Update(double(g_GridDistance) / 0.001); // sinks the whole pitch in one step
    // The flag flips as the rows move down by one index, so a bubble keeps its sideways shift
    // although its row number changes.
    EXPECT_TRUE(grid.odd_flag);
    // The bubbles move down a row with their cells, but the rock of the old top row is no longer
    // in the field.
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"444", "01.", "2..", "..."}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(grid.Cell(i)->IsActive()) << "the new top row is active at once";
        EXPECT_EQ(grid.Cell(i)->GetState(), BUBBLE_NORMAL);
    }
}

TEST_F(GGridStateMachineTest, ArcadeBubblesCloseToARockMoveAwayOrBurstUnscored)
{
    // Cell 9 sits next to the rock in cell 8; moved within one unit of it, it hops
    // to the first supported free cell (4).
    FillGrid(grid, &game, {"0...", ".0..", "R0..", "...."});
    grid.SetArcade(true, 0, 0);
    GBubble* close = grid.Cell(9);
    // Positions are read after SetArcade, because arcade mode moves the cell centres.
    const GVector2 rock = grid.Cell(8)->GetPosition();
    close->SetPosition(rock.x + 1.0, rock.y);
    GSetRandomSource([] { return 0; });
    grid.Step();
    // The cell changes within the step itself, while the bubble is still on its way to the new
    // place on screen.
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"0...", "00..", "R...", "...."}));
    EXPECT_EQ(grid.Cell(4), close);
    EXPECT_FALSE(close->Model()->IsInPlace()) << "it hops";
    EXPECT_TRUE(grid.DyingBubbles().empty());

    // With no free supported cell it bursts, and what then hangs free bursts too; nothing scores.
    FillGrid(grid, &game, {"R1", ".2"});
    grid.SetArcade(true, 0, 0);
    const GVector2 bubble = grid.Cell(1)->GetPosition();
    // Half a unit off in x and in y is about 0.71 away, within the one unit that counts as too
    // close.
    grid.Cell(0)->SetPosition(bubble.x + 0.5, bubble.y - 0.5);
    grid.Step();
    // This fixture has no TearDown for the random source, so the test puts it back itself; the
    // constant draw was needed for both steps above.
    GSetRandomSource(nullptr);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"R.", ".."}));
    // Cell 3 touches the rock too, but a rock holds nothing, so it goes together with cell 1.
    EXPECT_EQ(grid.DyingBubbles().size(), 2u);
    EXPECT_EQ(game.burst + game.dropped, 0);
    EXPECT_EQ(grid.GetState(), GRID_FALL);
    // Both bubbles left the field during the step itself, so the fall state has nothing left to
    // work off.
    EXPECT_TRUE(grid.WorkQueue().empty());
}

TEST_F(GGridStateMachineTest, ArcadeFieldSinksFasterBelowTheQuickAddCountAndSlowerWithTheTurtle)
{
    struct Case {
        std::vector<std::string> rows;
        bool turtle;
        double factor;
        bool quick;
    };
    // With 4 bubbles of 10 the missing share is (10 - 4) / 10 = 0.6, which makes the factor 10 *
    // sqrt(0.6), about 7.75; the turtle quarters it to about 1.94. The third field holds exactly
    // 10 bubbles, which is no longer below the count.
    const Case cases[] = {
        {{"0000", "....", "...."}, false, 10 * std::sqrt(0.6), true},
        {{"0000", "....", "...."}, true, 10 * std::sqrt(0.6) * 0.25, true},
        {{"0000", "00..", "0000"}, false, 1, false},
        {{"....", "....", "...."}, true, 0.25, false}, // an empty field takes no quick-add
    };
    UseConfig(4, 3, "@num_quick_add=10\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + c.rows[1] + c.rows[2]);
        FillGrid(grid, &game, c.rows);
        grid.SetArcade(true, 0.003, 0.003);
        // The same grid serves all cases, so the flag and the turtle of the case before have to be
        // undone.
        grid.quickAddStarted = false;
        if (c.turtle) {
            grid.StartTurtle();
        } else {
            grid.StopTurtle();
        }
        grid.Step(); // no time passes: the field does not move
        EXPECT_NEAR(grid.arcade_speed, 0.003 * c.factor, 1e-12);
        EXPECT_EQ(grid.quickAddStarted, c.quick);
    }
}

TEST_F(GGridStateMachineTest, ArcadeWarningSoundsOnceForEachRowNearTheBottom)
{
    FillGrid(grid, &game, {"0...", "0...", "0...", "....", "...."});
    grid.SetArcade(true, 0, 0);
    grid.Step();
    // The second step with the same lowest row must stay silent.
    grid.Step();
    EXPECT_EQ(presentation.shell.CountSound(SOUND_NEAR_BOTTOM), 1) << "lowest row 2 = H - 3";
    auto low = std::make_unique<GBubble>(0);
    ASSERT_TRUE(grid.PlaceBubble(low, 16));
    grid.Step();
    grid.Step();
    // The lowest row jumps from 2 to 4, yet the count rises by one: the row skipped over gets no
    // warning of its own.
    EXPECT_EQ(presentation.shell.CountSound(SOUND_NEAR_BOTTOM), 2) << "lowest row 4 = H - 1";
}

TEST_F(GGridStateMachineTest, APausedGridStillAnimatesAndDeletesDyingBubbles)
{
    FillGrid(grid, &game, {"01", ".."});
    grid.BurstCell(0);
    grid.Update(16);
    ASSERT_EQ(grid.DyingBubbles().size(), 1u);
    grid.SetPaused(true);
    // Queued while paused: the request is accepted, but the cell is worked off only after the
    // pause.
    grid.BurstCell(1);
    // Runs about two frames longer than the animation, so that the deletion after its end is
    // covered as well.
    for (int frame = 0; frame * 16 <= GHeadlessBubbleVisual::ANIMATION_MS + 32; ++frame) {
        grid.Update(16);
    }
    EXPECT_TRUE(grid.DyingBubbles().empty());
    EXPECT_EQ(grid.GetState(), GRID_BURST);
    EXPECT_EQ(grid.WorkQueue().size(), 1u);
    EXPECT_NE(grid.Cell(1), nullptr);
}

TEST_F(GGridStateMachineTest, ArcadeFieldStopsWhenABubbleReachesTheBottom)
{
    UseConfig(2, 3, "");
    FillGrid(grid, &game, {"01", "2.", "3."});
    game.SetLevelConfig(&config);
    grid.SetArcade(true, 0.001, 0.001);
    // At this speed the field would sink 10 units in the one update, but the bubble in the bottom
    // row sets the speed to 0 before anything moves.
    grid.Update(10000);
    EXPECT_EQ(grid.arcade_speed, 0.0);
    EXPECT_EQ(GridText(grid), (std::vector<std::string>{"01", "2.", "3."}));
}

TEST_F(GGridStateMachineTest, SaveAndLoadRoundTripEveryKindAndTheQueue)
{
    FillGrid(grid, &game, {"0LMF", "HTDE", "PUSR", "WK5."});
    grid.SetWeights(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    // Queues a cell without running an update, so that the save holds a busy state and a queue
    // that is not empty.
    grid.BurstCell(5);
    OKeyValueStore first;
    grid.Save(first, "Game");
    EXPECT_EQ(first.GetInt("Game.Grid.GridState", -1), GRID_BURST);

    GGrid loaded;
    loaded.Create(&game, &colours, 4, 4, 9);
    // Other weights than in the saved grid, so that equal entries in the second save can only come
    // from Load.
    loaded.SetWeights(0, 0, 0, 0, 0, 0, 70, 80, 90, 0);
    ASSERT_TRUE(loaded.Load(first, "Game"));
    EXPECT_EQ(GridText(loaded), GridText(grid));
    EXPECT_EQ(loaded.WorkQueue(), grid.WorkQueue());
    for (int i = 0; i < loaded.GetCellCount(); ++i) {
        if (loaded.Cell(i)) {
            // Whatever state a bubble was saved in, it comes back at rest in the centre of its
            // cell. That is why the comparison further down leaves out the state, x and y keys.
            EXPECT_EQ(loaded.Cell(i)->GetState(), BUBBLE_NORMAL);
            EXPECT_EQ(loaded.Cell(i)->GetPosition(), loaded.CellCenter(i));
            EXPECT_EQ(loaded.Cell(i)->GetColor(), grid.Cell(i)->GetColor());
        }
    }
    OKeyValueStore second;
    loaded.Save(second, "Game");
    // Everything saved comes back, bubbles included (their states as they were saved aside).
    for (const auto& [key, entry] : first.GetEntries()) {
        if (key.find(".state") == std::string::npos && key.find(".x") == std::string::npos &&
            key.find(".y") == std::string::npos) {
            // Looking the key up with at also fails the test if the second save lacks it.
            EXPECT_EQ(second.GetEntries().at(key).value, entry.value) << key;
        }
    }
    // The unsaved weights keep their values: the loaded grid still explodes bombs.
    GBubble* bomb = loaded.Cell(5);
    ASSERT_EQ(bomb->GetBonusID(), BONUS_TIMER_BOMB);
}

TEST_F(GGridStateMachineTest, DamagedSavesAreRefusedAndLeaveTheFieldAlone)
{
    FillGrid(grid, &game, {"0L", "T1"});
    struct Case {
        const char* key;
        int value;
    };
    // Each case spoils one value of an otherwise good save: a size that does not match or is not
    // positive, or a state, axis count, bonus kind or colour out of range.
    const Case cases[] = {
        {"Game.Grid.Field_W", 3},  {"Game.Grid.Field_H", 0},   {"Game.Grid.Field_W", -2},
        {"Game.Grid.GridState", 10}, {"Game.Grid.GridState", -1}, {"Game.Grid.axesNumber", 7},
        {"Game.Grid.bubbles.Bubble0.BonusID", 12}, {"Game.Grid.bubbles.Bubble3.Color", 9},
        {"Game.Grid.bubbles.Bubble1.Color", -1},
    };
    for (const Case& c : cases) {
        OKeyValueStore store;
        grid.Save(store, "Game");
        store.SetInt(c.key, c.value, "");
        // The target has the size of the saved grid, so the spoiled value alone can cause the
        // refusal. Its 5s must survive, which means Load has to check everything before it changes
        // a cell.
        GGrid target;
        FillGrid(target, &game, {"55", "55"});
        EXPECT_FALSE(target.Load(store, "Game")) << c.key << " " << c.value;
        EXPECT_EQ(GridText(target), (std::vector<std::string>{"55", "55"}));
    }
    OKeyValueStore store;
    grid.Save(store, "Game");
    // Cell 4 is one past the last cell of a 2 x 2 field; a single bad queue entry is enough to
    // refuse the save.
    const int queue[] = {0, 4};
    store.SetIntList("Game.Grid.vBornBubbles", queue, 2, "", ' ');
    GGrid target;
    target.Create(&game, &colours, 2, 2, 9);
    EXPECT_FALSE(target.Load(store, "Game"));
}

} // namespace
