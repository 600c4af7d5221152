/*
 * Drives the scene's dragonfly through its take-off decisions and checks where it ends up heading:
 * to a point one unit above a listed bubble, or to one of four far corners. The fixture publishes
 * a scene through g_VisualSpace and sets up a 9 × 12 level; the tests then mostly place the
 * dragonfly, its state and its rest timer by hand. A call to DragonFlyTakeOff, Update or
 * OnMouseMove makes the decision, and state, target, landingCell and the scene's counter are read
 * back. Bubbles matter in two ways: visuals added to the scene offer targets, while the game's
 * grid offers landing cells.
 */
#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "FieldGame.h"
#include "game/GGridConstants.h"
#include "game/GIVisualSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {
// m = max(9, 12) + 5.
constexpr float CORNER = 17.0f;

// Exact comparison works because 17 has an exact float form. fabs folds the four sign combinations
// into one check, and z == 0 tells a corner from a bubble target, which lies at z = -1.
bool IsFarCorner(const OVector3& p)
{
    return std::fabs(p.x) == CORNER && std::fabs(p.y) == CORNER && p.z == 0.0f;
}

class DragonFlyTakeOffTest : public BubbleVisualTest {
protected:
    DragonFlyTakeOffTest()
    {
        previous = g_VisualSpace;
        g_VisualSpace = scene.get();
        scene->SetupLevel(game.get(), 9, 12, false);
        // Puts the cover in its finished mode after the set-up, so that no fade is running when a
        // test starts.
        scene->fadeCover.SetMode(GVFog::MODE_DONE);
    }
    ~DragonFlyTakeOffTest() override
    {
        // The listed visuals came from the game, so the list is emptied before the game is
        // destroyed. The scene belongs to the base fixture and is still alive here.
        scene->bubbleVisuals.clear();
        game.reset();
        g_VisualSpace = previous;
    }

    // Resting far from every bubble with its rest run out: the next take-off step sends it.
    void RestAway()
    {
        scene->dragonfly.SetPosition(OVector3(40.0f, 40.0f, 0.0f));
        scene->dragonfly.state = GVDragonFly::STATE_RESTING;
        scene->dragonfly.restTimer = -1.0;
    }

    // Member initialisers run before the constructor's body, so the game already exists when
    // SetupLevel receives it.
    std::unique_ptr<FieldGame> game = std::make_unique<FieldGame>();
    GIVisualSpace* previous = nullptr;
};
} // namespace

TEST_F(DragonFlyTakeOffTest, TheSetUpPutsItRestingInAFarCornerOffTheAxes)
{
    // The set drops duplicates, so its size is the number of different corners reached. Forty
    // seeds give the random pick enough tries to reach all four.
    std::set<std::pair<float, float>> corners;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        PSeedRandom(seed);
        // A stale cell is planted, so that reading -1 afterwards proves that SetupLevel resets it.
        scene->dragonfly.landingCell = 7;
        scene->SetupLevel(game.get(), 9, 12, seed % 2 == 0);
        const OVector3 p = scene->dragonfly.GetPosition();
        ASSERT_TRUE(IsFarCorner(p)) << p.x << " " << p.y << " " << p.z;
        corners.insert({p.x, p.y});
        EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_RESTING);
        EXPECT_EQ(scene->dragonfly.restTimer, -1.0);
        EXPECT_EQ(scene->dragonfly.landingCell, -1);
        EXPECT_EQ(scene->dragonfly.game, game.get());
        EXPECT_GT(scene->dragonfly.GetChildCount(), 0u);
    }
    EXPECT_EQ(corners.size(), 4u);
    scene->SetSceneParam(250);
    EXPECT_EQ(scene->dragonfly.burstChance, 250);
}

TEST_F(DragonFlyTakeOffTest, ItVisitsTenBubblesAndThenLeavesForAFarCorner)
{
    game->MakeGrid({0, 1, 2, 3, 4, 5, 6, 7});
    for (int cell = 0; cell < 3; ++cell) {
        scene->AddBubbleVisual(game->VisualAt(cell));
    }
    std::set<int> visited;
    for (int flight = 0; flight < 10; ++flight) {
        // The take-off before left it climbing, so it has to be put back to rest with an expired
        // timer for the next call to count.
        RestAway();
        scene->DragonFlyTakeOff();
        ASSERT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CLIMBING) << flight;
        // One unit above one of the listed bubbles.
        const OVector3 t = scene->dragonfly.target;
        // Negative z points towards the viewer, so above the board means below zero.
        EXPECT_EQ(t.z, -1.0f);
        bool onBubble = false;
        for (int cell = 0; cell < 3; ++cell) {
            const OVector3 q = game->VisualAt(cell)->body->GetPosition();
            onBubble = onBubble || (q.x == t.x && q.y == t.y);
        }
        EXPECT_TRUE(onBubble) << flight;
        // Eight Normal bubbles: it lands on one of them.
        EXPECT_GE(scene->dragonfly.landingCell, 0);
        EXPECT_LE(scene->dragonfly.landingCell, 7);
        visited.insert(scene->dragonfly.landingCell);
    }
    // A fixed choice would leave one entry here; ten flights with more than one cell show that the
    // cell is picked anew.
    EXPECT_GT(visited.size(), 1u);
    // The eleventh take-off: ten bubble visits are used up, so it leaves although bubbles are
    // still listed, and the counter ends at 11.
    RestAway();
    scene->DragonFlyTakeOff();
    EXPECT_TRUE(IsFarCorner(scene->dragonfly.target));
    EXPECT_EQ(scene->dragonfly.landingCell, -1);
    EXPECT_TRUE(scene->flownAway);
    EXPECT_EQ(scene->takeOffCounter, 11);
}

TEST_F(DragonFlyTakeOffTest, FiveOrFewerNormalNonRockBubblesGiveNoLandingCell)
{
    // bursting is the cell to put into BUBBLE_BURST, with -1 for none; lands tells whether a
    // landing cell is expected.
    struct Case {
        std::vector<int> plain;
        std::vector<int> rocks;
        int bursting;
        bool lands;
    };
    // In the first case nine bubbles give a count of five, because the four rocks are left out.
    // Six is the smallest count that yields a landing cell.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, {5, 6, 7, 8}, -1, false},
        {{0, 1, 2, 3, 4, 5}, {}, -1, true},
        // One of six leaves the count: five Normal ones are left.
        {{0, 1, 2, 3, 4, 5}, {6}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.size());
        scene->bubbleVisuals.clear();
        // Assigning the new game destroys the old one. The visual list is cleared before that, and
        // the dragonfly's own pointer is moved to the new game right after.
        game = std::make_unique<FieldGame>();
        scene->dragonfly.game = game.get();
        game->MakeGrid(c.plain, c.rocks);
        if (c.bursting >= 0) {
            game->GetGrid()->Cell(c.bursting)->SetState(BUBBLE_BURST);
        }
        for (int cell = 0; cell < 3; ++cell) {
            scene->AddBubbleVisual(game->VisualAt(cell));
        }
        // Carried over from case to case, the counter and the flag could send it to a corner, so
        // each case starts them afresh.
        scene->takeOffCounter = 0;
        scene->flownAway = false;
        RestAway();
        scene->DragonFlyTakeOff();
        ASSERT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CLIMBING);
        // Even without a landing cell it still flies to a bubble; only landingCell differs.
        EXPECT_EQ(scene->dragonfly.target.z, -1.0f);
        if (c.lands) {
            EXPECT_GE(scene->dragonfly.landingCell, 0);
            EXPECT_LE(scene->dragonfly.landingCell, 5);
        } else {
            EXPECT_EQ(scene->dragonfly.landingCell, -1);
        }
    }
}

TEST_F(DragonFlyTakeOffTest, ItStaysOnABubbleUntilItsRestRunsOutOrTheBubbleGoes)
{
    game->MakeGrid({0, 1, 2, 3, 4, 5, 6});
    for (int cell = 0; cell < 3; ++cell) {
        scene->AddBubbleVisual(game->VisualAt(cell));
    }
    GVBubble* under = game->VisualAt(1);
    const OVector3 q = under->body->GetPosition();
    struct Case {
        const char* what;
        double restTimer;
        bool listed;
        int visualState;
        bool takesOff;
    };
    const Case cases[] = {
        {"resting on it", 3000.0, true, GVB_IDLE, false},
        {"rest run out", -1.0, true, GVB_IDLE, true},
        {"bubble gone", 3000.0, false, GVB_IDLE, true},
        {"bubble bursting", 3000.0, true, GVB_BURST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing first keeps the bubble from being listed twice, whatever the case before left
        // behind.
        scene->RemoveBubbleVisual(under);
        if (c.listed) {
            scene->AddBubbleVisual(under);
        }
        under->state = c.visualState;
        // About 0.32 off the bubble's centre, which still counts as sitting on it.
        scene->dragonfly.SetPosition(OVector3(q.x + 0.3f, q.y - 0.1f, -1.0f));
        scene->dragonfly.state = GVDragonFly::STATE_RESTING;
        scene->dragonfly.restTimer = c.restTimer;
        // Earlier cases have raised the counter, so only the difference is checked: one more for a
        // take-off, none for staying.
        const int counter = scene->takeOffCounter;
        scene->DragonFlyTakeOff();
        EXPECT_EQ(scene->dragonfly.state != GVDragonFly::STATE_RESTING, c.takesOff);
        EXPECT_EQ(scene->takeOffCounter, counter + (c.takesOff ? 1 : 0));
    }
    under->state = GVB_IDLE;
    // A bubble on the move within √2 of it sends it off even in flight.
    scene->dragonfly.SetPosition(OVector3(q.x + 1.2f, q.y, -2.0f));
    scene->dragonfly.state = GVDragonFly::STATE_CRUISING;
    scene->DragonFlyTakeOff();
    EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CRUISING);
    // At 1.2 to the side the bubble is inside √2 ≈ 1.41. While idle it left the flight alone; only
    // its wobble makes the difference.
    under->state = GVB_WOBBLE;
    scene->DragonFlyTakeOff();
    EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CLIMBING);
}

// The update flies it and decides its take-offs: with fewer than three bubble
// visuals it goes from far corner to far corner, waiting at each until the
// counter has passed 100.
TEST_F(DragonFlyTakeOffTest, WithFewerThanThreeVisualsItFliesFromCornerToCorner)
{
    game->MakeGrid({0, 1, 2, 3, 4, 5, 6});
    scene->AddBubbleVisual(game->VisualAt(0));
    scene->AddBubbleVisual(game->VisualAt(1));
    std::vector<OVector3> flights;
    std::vector<int> waits;
    int restingFrames = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // The state is sampled on both sides of the update, so a flight is recorded once, on the
        // frame that enters climbing, and not again while the climb lasts.
        const int before = scene->dragonfly.state;
        scene->Update(16.0);
        const int now = scene->dragonfly.state;
        if (now == GVDragonFly::STATE_RESTING) {
            ++restingFrames;
        }
        if (before != GVDragonFly::STATE_CLIMBING && now == GVDragonFly::STATE_CLIMBING) {
            flights.push_back(scene->dragonfly.target);
            waits.push_back(restingFrames);
            restingFrames = 0;
        }
    }
    ASSERT_GE(flights.size(), 3u);
    for (const OVector3& target : flights) {
        EXPECT_TRUE(IsFarCorner(target)) << target.x << " " << target.y << " " << target.z;
    }
    // The first flight leaves at once; the next once the counter has passed
    // 100 (from 1), the later ones from 2, for the flight itself counts.
    EXPECT_EQ(waits[0], 0);
    EXPECT_EQ(waits[1], 101);
    for (size_t i = 2; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i], 100) << i;
    }
    EXPECT_EQ(scene->dragonfly.landingCell, -1);
}

// Seen straight down from (0, 2, -10), the window's centre picks (0, 2): a
// pointer within the grid pitch of the dragonfly, bounds included, chases it
// away, to a bubble or, with fewer than three, to a far corner.
TEST_F(DragonFlyTakeOffTest, APointerWithinThePitchChasesItAway)
{
    scene->camera.SetViewport(0, 0, 1024, 768);
    scene->camera.SetPosition(OVector3(0.0f, 2.0f, -10.0f));
    scene->camera.SetAxis(0, OVector3(1.0f, 0.0f, 0.0f));
    scene->camera.SetAxis(1, OVector3(0.0f, -1.0f, 0.0f));
    scene->camera.SetAxis(2, OVector3(0.0f, 0.0f, -1.0f));
    game->MakeGrid({0, 1, 2, 3, 4, 5, 6});
    scene->dragonfly.game = game.get();
    const float d = g_GridDistance;
    struct Case {
        float dx, dy;
        int visuals;
        bool paused;
        int expect; // 0 stays, 1 to a bubble, 2 to a corner
    };
    // The offset (d, -d) is √2 · d away and still chases it, so x and y are each held against the
    // pitch: the area is a square, not a circle.
    const Case cases[] = {
        {0.0f, 0.0f, 3, false, 1},
        {d, -d, 3, false, 1},
        {d * 1.01f, 0.0f, 3, false, 0},
        {0.0f, -d * 1.01f, 0, false, 0},
        {0.2f, 0.3f, 2, false, 2},
        {-d, d, 0, false, 2},
        {0.0f, 0.0f, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.visuals << " " << c.paused);
        scene->bubbleVisuals.clear();
        for (int cell = 0; cell < c.visuals; ++cell) {
            scene->AddBubbleVisual(game->VisualAt(cell));
        }
        scene->paused = c.paused;
        scene->dragonfly.SetPosition(OVector3(c.dx, 2.0f + c.dy, -1.0f));
        scene->dragonfly.state = GVDragonFly::STATE_RESTING;
        scene->dragonfly.landingCell = -1;
        // No bubble or corner lies at 99, so finding it unchanged shows that no new target was
        // set.
        scene->dragonfly.target = OVector3(99.0f, 99.0f, 99.0f);
        // A chase must leave the counter and the flag alone. With flownAway already true it can
        // still be sent to a bubble.
        scene->takeOffCounter = 42;
        scene->flownAway = true;
        scene->OnMouseMove(512, 384);
        const OVector3 t = scene->dragonfly.target;
        switch (c.expect) {
        case 0:
            EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_RESTING);
            EXPECT_EQ(t.x, 99.0f);
            break;
        case 1:
            EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CLIMBING);
            EXPECT_EQ(t.z, -1.0f);
            EXPECT_GE(scene->dragonfly.landingCell, 0);
            break;
        default:
            EXPECT_EQ(scene->dragonfly.state, GVDragonFly::STATE_CLIMBING);
            EXPECT_TRUE(IsFarCorner(t)) << t.x << " " << t.y;
            EXPECT_EQ(scene->dragonfly.landingCell, -1);
            break;
        }
        EXPECT_EQ(scene->takeOffCounter, 42);
        EXPECT_TRUE(scene->flownAway);
    }
    scene->paused = false;
}
