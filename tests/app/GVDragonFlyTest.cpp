/*
 * Steps a dragonfly frame by frame through climbing, cruising, landing and resting, and checks its
 * path, its sounds and what it does to the bubble it sits on. Flight tests call FlyTo and then
 * Update until the state changes; others set the state, timer and flags directly to begin in the
 * middle of a cycle. Once a game and a landing cell are set, the bubble in that cell decides where
 * it lands. Height runs toward negative z throughout, so a higher point has a smaller z.
 */
#include "app/scene/GVDragonFly.h"

#include "BubbleVisualFixture.h"
#include "FieldGame.h"
#include "game/GIVisualSpace.h"
#include "game/GSoundId.h"
#include "platform/PRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
class DragonFlyTest : public BubbleVisualTest {
protected:
    DragonFlyTest()
    {
        // Saved so that the destructor can put it back; otherwise the global would keep pointing
        // at this test's scene after the scene is gone.
        previous = g_VisualSpace;
        g_VisualSpace = scene.get();
    }
    ~DragonFlyTest() override
    {
        // Reset by hand, because members are destroyed only after this body, when the global no
        // longer points at this test's scene.
        game.reset();
        g_VisualSpace = previous;
    }

    // Updates by dt until the state is s; the milliseconds it took, -1 after limit.
    double Until(int s, float dt = 16.0f, double limit = 20000.0)
    {
        // At least one update comes before the first look at the state, so a state that already
        // holds on entry is not reported as 0. The defaults allow 20000 / 16 = 1250 updates.
        for (double t = dt; t <= limit; t += dt) {
            fly.Update(dt);
            if (fly.state == s) {
                return t;
            }
        }
        // Negative, so that the callers' ASSERT_GT against 0 fails on a timeout.
        return -1.0;
    }

    GVDragonFly fly;
    std::unique_ptr<FieldGame> game = std::make_unique<FieldGame>();
    GIVisualSpace* previous = nullptr;
};
} // namespace

TEST(AlignYAxis, PointsYAlongTheDirectionInTheWaterPlane)
{
    O3D node;
    // The z of 9 is dropped before normalising: 3 and 4 give length 5, hence 0.6 and 0.8. With z
    // kept, the length would be the root of 106.
    AlignYAxis(node, OVector3(3.0f, 4.0f, 9.0f));
    const OVector3 x = node.GetAxis(0), y = node.GetAxis(1), z = node.GetAxis(2);
    EXPECT_FLOAT_EQ(y.x, 0.6f);
    EXPECT_FLOAT_EQ(y.y, 0.8f);
    EXPECT_EQ(y.z, 0.0f);
    EXPECT_EQ(z.z, 1.0f);
    // x = y × z.
    EXPECT_FLOAT_EQ(x.x, 0.8f);
    EXPECT_FLOAT_EQ(x.y, -0.6f);
    const OMatrix4 before = node.frame;
    // A direction straight along z leaves nothing in the plane to normalise, so the node must keep
    // its whole frame unchanged, compared bit by bit in value.
    AlignYAxis(node, OVector3(0.0f, 0.0f, -5.0f));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(node.frame.m[k], before.m[k]);
    }
}

TEST_F(DragonFlyTest, AFlightClimbsCruisesLandsAndRestsAtItsTarget)
{
    EXPECT_EQ(fly.landingCell, -1);
    EXPECT_EQ(fly.burstChance, 1000);
    fly.SetPosition(OVector3(0.0f, 0.0f, 0.0f));
    // The way to (8, -6) is 10 long, which gives the heading (0.8, -0.6) expected while cruising.
    fly.FlyTo(OVector3(8.0f, -6.0f, -1.0f));
    EXPECT_EQ(fly.state, GVDragonFly::STATE_CLIMBING);
    EXPECT_GE(-fly.waypoint.z, 2.0f);
    EXPECT_LE(-fly.waypoint.z, 3.0f);
    // Discards what FlyTo may have sounded, so that only sounds made during the updates are
    // counted.
    Played();

    std::vector<int> sequence;
    int soundsOnChange = 0;
    // The limit of 2000 frames turns a flight that never lands into a failed sequence check
    // instead of an endless loop.
    for (int frame = 0; frame < 2000 && fly.state != GVDragonFly::STATE_RESTING; ++frame) {
        const int before = fly.state;
        fly.Update(16.0f);
        const std::vector<int> ids = Played();
        const bool rang = !ids.empty();
        if (fly.state != before) {
            sequence.push_back(fly.state);
            soundsOnChange += rang ? 1 : 0;
            if (rang) {
                EXPECT_EQ(ids, std::vector<int>{SOUND_DRAGONFLY});
            }
        } else {
            EXPECT_FALSE(rang) << "a sound without a change of state in frame " << frame;
        }
        // Only frames that both begin and end in cruising count; the frames that enter or leave it
        // may still show another heading.
        if (before == GVDragonFly::STATE_CRUISING && fly.state == GVDragonFly::STATE_CRUISING) {
            // Level flight at the climb's height, heading for the target.
            EXPECT_LE(fly.GetPosition().z, fly.waypoint.z + 0.2f);
            const OVector3 heading = fly.GetAxis(1);
            EXPECT_NEAR(heading.x, 0.8f, 1e-3f);
            EXPECT_NEAR(heading.y, -0.6f, 1e-3f);
        }
    }
    EXPECT_EQ(sequence, (std::vector<int>{GVDragonFly::STATE_CRUISING, GVDragonFly::STATE_LANDING,
                            GVDragonFly::STATE_RESTING}));
    EXPECT_LE(soundsOnChange, 3);
    // The arrival has half a unit of play in the plane, while the height must be the target's
    // exactly.
    EXPECT_NEAR(fly.GetPosition().x, 8.0f, 0.5f);
    EXPECT_NEAR(fly.GetPosition().y, -6.0f, 0.5f);
    EXPECT_EQ(fly.GetPosition().z, -1.0f);
    // The rest is drawn from 4000 to 6000 ms, and one frame of 16 ms may already have been taken
    // off.
    EXPECT_GE(fly.restTimer, 4000.0 - 16.0);
    EXPECT_LE(fly.restTimer, 6000.0);
    EXPECT_TRUE(fly.willBurst);

    // The rest runs out to -1 and the dragonfly waits for the scene to send
    // it off; a new flight starts from where it sits.
    for (int frame = 0; frame < 61; ++frame) {
        fly.Update(100.0f);
    }
    EXPECT_EQ(fly.state, GVDragonFly::STATE_RESTING);
    EXPECT_EQ(fly.restTimer, -1.0);
    fly.FlyTo(OVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(fly.state, GVDragonFly::STATE_CLIMBING);
    // The climb is measured from the resting height of -1, not from 0, so the waypoint lies
    // between -4 and -3, straight above the start.
    EXPECT_LE(fly.waypoint.z, -1.0f - 2.0f);
    EXPECT_GE(fly.waypoint.z, -1.0f - 3.0f);
    EXPECT_EQ(fly.waypoint.x, fly.GetPosition().x);
}

TEST_F(DragonFlyTest, ItSoundsOnAboutOneChangeOfStateInFive)
{
    int changes = 0;
    int rang = 0;
    Played();
    for (int flight = 0; flight < 60; ++flight) {
        // Switching sides gives each flight after the first about six units to cover.
        fly.FlyTo(OVector3(flight % 2 == 0 ? 3.0f : -3.0f, 0.0f, 0.0f));
        for (int frame = 0; frame < 2000 && fly.state != GVDragonFly::STATE_RESTING; ++frame) {
            const int before = fly.state;
            fly.Update(16.0f);
            changes += fly.state != before ? 1 : 0;
            rang += Played().empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(changes, 180);
    // Three changes in each of 60 flights make 180; one in five is 36. The limits lie 18 to either
    // side, over three standard deviations of about 5.4.
    EXPECT_GT(rang, 18);
    EXPECT_LT(rang, 54);
}

TEST_F(DragonFlyTest, ItFollowsItsBubbleAndSitsOnIt)
{
    game->MakeGrid({10, 11, 12, 13, 14, 15});
    fly.game = game.get();
    fly.landingCell = 12;
    GVBubble& visual = *game->VisualAt(12);
    // The point is far from the bubble on purpose: a dragonfly that kept to it would miss the
    // position checked after landing.
    fly.FlyTo(OVector3(-20.0f, -20.0f, 0.0f));
    ASSERT_GT(Until(GVDragonFly::STATE_CRUISING), 0.0);
    // The bubble moves while the dragonfly is on its way: it goes where the bubble is.
    game->GetGrid()->Cell(12)->SetPosition(4.0f, 5.0f);
    ASSERT_GT(Until(GVDragonFly::STATE_RESTING), 0.0);
    EXPECT_NEAR(fly.GetPosition().x, 4.0f, 0.5f);
    EXPECT_NEAR(fly.GetPosition().y, 5.0f, 0.5f);
    // Resting, it sits one unit above the bubble wherever it goes.
    game->GameState = GGame::STATE_FLYING;
    game->GetGrid()->Cell(12)->SetPosition(-2.0f, 1.5f);
    fly.Update(16.0f);
    // Read after the update, because the dragonfly has to match the place the visual has in that
    // same frame, without tolerance.
    const OVector3 body = visual.body->GetPosition();
    EXPECT_EQ(fly.GetPosition().x, body.x);
    EXPECT_EQ(fly.GetPosition().y, body.y);
    EXPECT_EQ(fly.GetPosition().z, body.z - 1.0f);
    // The game is in flight, not aiming, so the landed dragonfly must not have asked for a burst,
    // which would also have cost it its landing cell.
    EXPECT_TRUE(game->states.empty());
}

TEST_F(DragonFlyTest, ItBurstsItsBubbleOncePerLandingOnlyWhileAimingOverAnIdleGrid)
{
    struct Case {
        int gameState;
        int gridState;
        bool willBurst;
        bool bursts;
        int runMode = GGame::RUN_PLAYING;
    };
    // The first row meets every condition for a burst; each later row breaks exactly one of them.
    const Case cases[] = {
        {GGame::STATE_AIMING, GRID_IDLE, true, true},
        {GGame::STATE_AIMING, GRID_IDLE, false, false},
        {GGame::STATE_RESOLVE, GRID_IDLE, true, false},
        {GGame::STATE_FLYING, GRID_IDLE, true, false},
        {GGame::STATE_AIMING, GRID_MOVE, true, false},
        {GGame::STATE_AIMING, GRID_BURST, true, false},
        {GGame::STATE_AIMING, GRID_IDLE, true, false, GGame::RUN_PAUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameState << " " << c.gridState << " " << c.willBurst << " " << c.runMode);
        game = std::make_unique<FieldGame>();
        game->MakeGrid({20, 21, 22, 23, 24, 25});
        // Has to be set again before the next Update, since the assignment above destroyed the
        // game it pointed to.
        fly.game = game.get();
        fly.landingCell = 22;
        fly.state = GVDragonFly::STATE_RESTING;
        // Far longer than the three frames of 16 ms below, so the rest cannot end within a case.
        fly.restTimer = 5000.0;
        fly.willBurst = c.willBurst;
        game->GameState = c.gameState;
        game->i_state = c.runMode;
        game->GetGrid()->SetState(c.gridState);
        for (int frame = 0; frame < 3; ++frame) {
            fly.Update(16.0f);
            // The grid goes back to idle; one landing bursts no second time.
            game->GetGrid()->SetState(c.gridState);
        }
        if (c.bursts) {
            // A single entry shows that the later frames asked for no second burst.
            EXPECT_EQ(game->states, std::vector<int>{GGame::STATE_RESOLVE});
            EXPECT_EQ(game->GetGrid()->WorkQueue(), std::deque<int>{22});
            EXPECT_EQ(fly.landingCell, -1);
            EXPECT_FALSE(fly.willBurst);
        } else {
            EXPECT_TRUE(game->states.empty());
            EXPECT_EQ(fly.landingCell, 22);
            EXPECT_EQ(fly.willBurst, c.willBurst);
        }
    }
}

TEST_F(DragonFlyTest, TheBurstChanceDecidesAtEachLanding)
{
    struct Case {
        int chance;
        int minBursts;
        int maxBursts;
    };
    for (const Case& c : {Case{1000, 40, 40}, Case{0, 0, 0}, Case{500, 10, 30}}) {
        SCOPED_TRACE(c.chance);
        fly.burstChance = c.chance;
        int bursts = 0;
        for (int landing = 0; landing < 40; ++landing) {
            // Cleared so that a hit from the previous landing cannot be counted again; the landing
            // itself has to set it.
            fly.willBurst = false;
            fly.FlyTo(OVector3(landing % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f));
            ASSERT_GT(Until(GVDragonFly::STATE_RESTING), 0.0);
            bursts += fly.willBurst ? 1 : 0;
        }
        // The chance is out of 1000: at 500, 40 landings give 20 on average, and 10 to 30 leaves
        // room for about three standard deviations.
        EXPECT_GE(bursts, c.minBursts);
        EXPECT_LE(bursts, c.maxBursts);
    }
}

TEST_F(DragonFlyTest, RestingWithoutABubbleItDriftsWithTheArcadeSpeedOncePerUpdate)
{
    game->MakeGrid({});
    fly.state = GVDragonFly::STATE_RESTING;
    fly.restTimer = 5000.0;
    fly.SetPosition(OVector3(1.0f, 2.0f, 0.0f));
    // Without a game nothing moves it.
    fly.Update(16.0f);
    EXPECT_EQ(fly.GetPosition().y, 2.0f);
    fly.game = game.get();
    GGrid& grid = *game->GetGrid();
    grid.arcade_speed = 0.25;
    // The strategy grid does not sink, whatever its field holds.
    fly.Update(16.0f);
    EXPECT_EQ(fly.GetPosition().y, 2.0f);
    grid.is_arcade_mode = true;
    fly.Update(16.0f);
    EXPECT_FLOAT_EQ(fly.GetPosition().y, 2.25f);
    // A frame six times as long adds the same 0.25, from 2.25 to 2.5: the speed counts per update,
    // not per millisecond.
    fly.Update(100.0f);
    EXPECT_FLOAT_EQ(fly.GetPosition().y, 2.5f);
    EXPECT_EQ(fly.GetPosition().x, 1.0f);
}

// Landing draws the rest time and then the burst draw: with the default
// chance of 1000 only a draw of exactly 1000 (the generator's top value)
// leaves the bubble alone.
TEST_F(DragonFlyTest, WithTheDefaultChanceOnlyTheTopDrawMisses)
{
    for (const int top : {P_RAND_MAX, P_RAND_MAX - 1}) {
        SCOPED_TRACE(top);
        unsigned seed = 1;
        // Looks for a seed whose second draw is the wanted one; the first draw is thrown away
        // because the landing spends it on the rest time.
        for (;; ++seed) {
            PSeedRandom(seed);
            (void)PRandom();
            if (PRandom() == top) {
                break;
            }
            ASSERT_LT(seed, 10000000u);
        }
        // Rewinds the generator past the two draws made by the search. Nothing may draw between
        // here and the Update.
        PSeedRandom(seed);
        fly.willBurst = false;
        fly.state = GVDragonFly::STATE_LANDING;
        fly.target = OVector3(0.0f, 0.0f, 0.0f);
        // Just 0.01 above the target and sinking, so that a single update completes the landing.
        fly.SetPosition(OVector3(0.0f, 0.0f, -0.01f));
        fly.velocity = OVector3(0.0f, 0.0f, GVDragonFly::SINK_SPEED);
        fly.Update(16.0f);
        ASSERT_EQ(fly.state, GVDragonFly::STATE_RESTING);
        EXPECT_EQ(fly.willBurst, top != P_RAND_MAX);
    }
}
