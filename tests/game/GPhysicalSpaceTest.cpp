#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GPBubble.h"
#include "game/GPhysicalSpace.h"
#include "game/GSupermanBonus.h"
#include "game/GWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double D = double(GRID_DISTANCE_AT_START);

class GPhysicalSpaceTest : public ::testing::Test {
protected:
    // The game's four walls around a W x H field.
    void SetUpField(const std::vector<std::string>& rows)
    {
        FillGrid(grid, &game, rows);
        const double w = grid.GetWidth(), h = grid.GetHeight();
        walls[0] = {GVector2(-w * D / 2 - D / 4, 0), GVector2(1, 0), GWall::REFLECTS};
        walls[1] = {GVector2(0, -h * D / 2), GVector2(0, 1), GWall::STOPS};
        walls[2] = {GVector2(w * D / 2 + D / 4, 0), GVector2(-1, 0), GWall::REFLECTS};
        walls[3] = {GVector2(0, h * D / 2), GVector2(0, -1), GWall::REFLECTS};
        space = std::make_unique<GPhysicalSpace>(&grid, walls, 4);
    }
    // Traces a shot from start towards aim.
    int Shoot(GBubble& shot, const GVector2& start, const GVector2& aim)
    {
        shot.SetPosition(start.x, start.y);
        space->SetMovingBubble(&shot);
        return space->TraceShot(aim.x, aim.y, 1.0);
    }
    void ExpectPath(const std::vector<GVector2>& points)
    {
        const auto& path = space->GetPath();
        ASSERT_EQ(path.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(path[i].x, points[i].x, 1e-4) << "point " << i;
            EXPECT_NEAR(path[i].y, points[i].y, 1e-4) << "point " << i;
        }
    }

    HeadlessPresentation presentation;
    RecordingGame game;
    GGrid grid;
    GWall walls[4];
    std::unique_ptr<GPhysicalSpace> space;
    const std::vector<std::string> empty8x11 = std::vector<std::string>(11, "........");
};

TEST_F(GPhysicalSpaceTest, SubStepsFollowTheFrameTime)
{
    // A bubble displaced from its cell starts at rest: with one sub-step it only
    // gains speed; from two sub-steps on it also moves.
    struct Case {
        int ms;
        bool moves;
    };
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{5, false}, Case{6, true}, Case{100, true}}) {
        SetUpField({"0..", "..."});
        GPBubble& m = *grid.Cell(0)->Model();
        m.position.x += 0.5f;
        const OVector3 before = m.position;
        space->Update(short(c.ms));
        EXPECT_EQ(m.position != before, c.moves) << c.ms << " ms";
    }
    // Frames beyond 100 ms run as 100 ms.
    SetUpField({"0..", "..."});
    grid.Cell(0)->Model()->position.x += 0.5f;
    space->Update(100);
    const OVector3 at100 = grid.Cell(0)->Model()->position;
    SetUpField({"0..", "..."});
    grid.Cell(0)->Model()->position.x += 0.5f;
    space->Update(250);
    EXPECT_EQ(grid.Cell(0)->Model()->position, at100);
}

TEST_F(GPhysicalSpaceTest, CellSpringStrengthensUpToOneBubbleUnit)
{
    for (double displacement : {0.5, 2.0}) {
        SetUpField({"0..", "..."});
        GPBubble& m = *grid.Cell(0)->Model();
        m.position.x += float(displacement);
        space->Update(1);
        const double k = 0.00001 * (1 + std::min(displacement * displacement, 1.0));
        EXPECT_NEAR(m.acceleration.x, -displacement * k, 1e-10);
        EXPECT_LE(m.scale.x, 1.1f);
        EXPECT_GE(m.scale.x, 0.9f);
    }
}

TEST_F(GPhysicalSpaceTest, TracerGeometry)
{
    // An 8 x 11 field at the pitch 2.1: walls at x = +-8.925 and y = +-11.55,
    // contacts 0.5 inside them; row 0 lies at y = -10.6407.
    struct Case {
        const char* name;
        GVector2 start, aim;
        std::vector<GVector2> path;
        int landing;
    };
    const Case cases[] = {
        {"straight up", {0, 5}, {0, 0}, {{0, 5}, {0, -11.05}}, 3},
        {"one side reflection", {0, 5}, {-1, 4}, {{0, 5}, {-8.425, -3.425}, {-0.8, -11.05}}, 3},
        {"two side reflections", {0, 10}, {-2, 9}, {{0, 10}, {-8.425, 5.7875}, {8.425, -2.6375}, {-8.4, -11.05}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpField(empty8x11);
        GBubble shot(1);
        EXPECT_EQ(Shoot(shot, c.start, c.aim), c.landing);
        ExpectPath(c.path);
        EXPECT_EQ(space->GetPathIndex(), 1);
        EXPECT_EQ(space->SnapFlyingBubble(), c.landing);
    }
}

TEST_F(GPhysicalSpaceTest, ShotStopsAt1point05FromABubbleTiesGoingToTheHigherCell)
{
    std::vector<std::string> rows = empty8x11;
    rows[0] = "...0....";
    SetUpField(rows);
    const GVector2 target = grid.CellCenter(3);
    GBubble shot(1);
    // Below cell 3 the cells 11 and 12 of row 1 are equally near the contact.
    EXPECT_EQ(Shoot(shot, GVector2(target.x, 5), target), 12);
    ExpectPath({{target.x, 5}, {target.x, target.y + 1.05}});
}

TEST_F(GPhysicalSpaceTest, RocksReflectUntilTheLimitMakesTheContactFinal)
{
    std::vector<std::string> rows = empty8x11;
    rows[2] = "...R....";
    SetUpField(rows);
    const GVector2 rock = grid.CellCenter(19);
    GBubble shot(1);
    const int landing = Shoot(shot, GVector2(rock.x, 5), rock);
    const auto& path = space->GetPath();
    ASSERT_EQ(path.size(), 21u);
    EXPECT_NEAR(path[1].y, rock.y + 1.05, 1e-4);  // the rock's contact
    EXPECT_NEAR(path[2].y, 11.05, 1e-4);          // straight back down to the bottom wall
    EXPECT_NEAR(path[20].y, path[18].y, 1e-4);
    EXPECT_EQ(landing, grid.NearestFreeCell(GVector2(path[20].x, path[20].y)));
}

TEST_F(GPhysicalSpaceTest, SupermanEndsAtItsFirstWallFlyingThroughBubbles)
{
    std::vector<std::string> rows = empty8x11;
    rows[3] = "00000000";
    SetUpField(rows);
    GSupermanBonus shot(COLOUR_JOKER);
    Shoot(shot, GVector2(-0.3, 5), GVector2(-1.3, 4));
    EXPECT_EQ(space->GetPath().size(), 2u) << "no reflection";
    EXPECT_NEAR(space->GetPath()[1].x, -8.425, 1e-4);
}

TEST_F(GPhysicalSpaceTest, AFullFieldEndsTheTraceWithoutALandingCell)
{
    SetUpField(std::vector<std::string>(11, "00000000"));
    GSupermanBonus superman(COLOUR_JOKER);
    EXPECT_EQ(Shoot(superman, GVector2(0, 10.5), GVector2(0, 0)), -1);
    EXPECT_EQ(space->GetPath().size(), 2u);
    GBubble plain(2);
    EXPECT_EQ(Shoot(plain, GVector2(0, 10.5), GVector2(0.2, 0)), -1);
    EXPECT_LE(space->GetPath().size(), 21u);
}

TEST_F(GPhysicalSpaceTest, AShotThatMeetsNoWallHasNoLanding)
{
    SetUpField(empty8x11);
    GBubble shot(1);
    EXPECT_EQ(Shoot(shot, GVector2(20, 0), GVector2(30, 0)), -1) << "outside the field, moving away";
    EXPECT_EQ(Shoot(shot, GVector2(0, 5), GVector2(0, 5)), -1) << "no direction";
    space->SetMovingBubble(nullptr);
    EXPECT_EQ(space->Trace(1.0), -1);
}

TEST_F(GPhysicalSpaceTest, FlightFollowsThePathWithABounceSoundPerReflection)
{
    for (int reflections : {0, 1}) {
        SetUpField(empty8x11);
        GBubble shot(1);
        Shoot(shot, GVector2(0, 5), reflections == 0 ? GVector2(0, 0) : GVector2(-1, 4));
        ASSERT_EQ(space->GetPath().size(), size_t(2 + reflections));
        presentation.shell.sounds.clear();
        int frames = 0;
        while (space->HasMovingBubble() && frames < 1000) {
            space->Update(16);
            ++frames;
        }
        EXPECT_EQ(presentation.shell.CountSound(13), reflections);
        EXPECT_EQ(space->GetMovingBubble(), nullptr) << "let go at the last point";
        EXPECT_EQ(shot.Model()->position, space->GetPath().back());
        EXPECT_NEAR(shot.Model()->velocity.Length(), 0.05 * 0.03, 1e-6);
        EXPECT_EQ(space->GetPassedPoints(), 1 + reflections);
    }
}

TEST_F(GPhysicalSpaceTest, AShotOnTopOfABubblePushesNothing)
{
    SetUpField({"0..", "...", "..."});
    GBubble shot(1);
    const GVector2 centre = grid.CellCenter(4);
    shot.SetPosition(centre.x, centre.y);
    shot.Model()->velocity = OVector3(0, 0, 0);
    grid.Cell(0)->Model()->position = OVector3(float(centre.x), float(centre.y), 0);
    space->SetMovingBubble(&shot);
    space->Update(5);
    EXPECT_TRUE(std::isfinite(grid.Cell(0)->Model()->acceleration.x));
    EXPECT_TRUE(std::isfinite(grid.Cell(0)->Model()->position.y));
}

TEST_F(GPhysicalSpaceTest, AHopTakesHalfASecondAndDivesFiveUnits)
{
    GPBubble model;
    const OVector3 target(2, 0, 0);
    double minZ = 0;
    int ms = 0;
    bool arrived = false;
    while (!arrived && ms < 2000) {
        arrived = GPhysicalSpace::HopStep(model, target, OVector3(0, 0, 0), 10.0f);
        ms += 10;
        minZ = std::min(minZ, double(model.position.z));
        if (ms == 250) {
            EXPECT_NEAR(model.position.z, -5.0, 0.1);
            EXPECT_NEAR(model.position.x, 1.0, 0.01);
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_GE(ms, 500);
    EXPECT_LE(ms, 510);
    EXPECT_EQ(model.position, target);
    EXPECT_NEAR(minZ, -5.0, 0.1);
}

TEST_F(GPhysicalSpaceTest, HoppingBubblesAndRocksAreLeftToThemselves)
{
    SetUpField({"0R.", "..."});
    GPBubble& rock = *grid.Cell(1)->Model();
    rock.position.x += 0.7f;
    GPBubble& hopper = *grid.Cell(0)->Model();
    hopper.position.x += 0.7f;
    hopper.SetHopping(1);
    const OVector3 rockBefore = rock.position;
    space->Update(0); // a zero frame may start the hop only
    EXPECT_EQ(rock.position, rockBefore);
    EXPECT_NE(hopper.velocity, OVector3(0, 0, 0));
    for (int frame = 0; frame < 60 && hopper.hopping; ++frame) {
        space->Update(16);
    }
    EXPECT_EQ(hopper.hopping, 0);
    EXPECT_EQ(rock.position, rockBefore);
}

} // namespace

namespace {

TEST_F(GPhysicalSpaceTest, SupermanBurstsOnItsWayAndIsStoppedByBlack)
{
    std::vector<std::string> rows = std::vector<std::string>(11, "........");
    rows[6] = "...0....";
    rows[2] = "...K....";
    SetUpField(rows);
    GSupermanBonus shot(COLOUR_JOKER);
    const GVector2 x = grid.CellCenter(6 * 8 + 3);
    Shoot(shot, GVector2(x.x, 10), GVector2(x.x, 0));
    for (int frame = 0; frame < 1000 && space->HasMovingBubble(); ++frame) {
        space->Update(16);
    }
    EXPECT_EQ(grid.Cell(6 * 8 + 3), nullptr) << "burst on the way";
    EXPECT_EQ(game.burst, 1);
    ASSERT_NE(grid.Cell(2 * 8 + 3), nullptr) << "black stays";
    EXPECT_EQ(space->GetMovingBubble(), nullptr);
    EXPECT_GT(shot.Model()->position.y, grid.CellCenter(2 * 8 + 3).y) << "stopped below the black bubble";
}

} // namespace
