#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GPBubble.h"
#include "game/GPhysicalSpace.h"
#include "game/GSoundId.h"
#include "game/GSupermanBonus.h"
#include "game/GWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The field used throughout: 8 x 10 cells at pitch 2.1. Its walls: left at
// x = -8.925, top at y = -10.5, right at 8.925, bottom at 10.5; shot centres
// touch them at x = -+8.425, y = -10 and y = 10. Row 0 centres lie at
// y = -9.5907, x = -7.875 + 2.1 c; odd rows are shifted left by 1.05.
constexpr int W = 8;
constexpr int H = 10;
constexpr double START_Y = 8.5;
const std::vector<std::string> EMPTY(H, std::string(W, '.'));

std::vector<std::string> WithRow(int row, const std::string& text)
{
    std::vector<std::string> rows = EMPTY;
    rows[size_t(row)] = text;
    return rows;
}

class GPhysicalSpaceTest : public ::testing::Test {
protected:
    void Fill(const std::vector<std::string>& rows) { FillGrid(grid, &game, rows); }

    // A shot of the given kind standing at (x, y), held by the physics.
    GPBubble& Shoot(double x, double y, bool superman = false)
    {
        if (superman) {
            shot = std::make_unique<GSupermanBonus>(COLOUR_JOKER);
        } else {
            shot = std::make_unique<GBubble>(0);
        }
        shot->SetPosition(x, y);
        space.SetMovingBubble(shot.get());
        return *shot->Model();
    }

    // Flies the held shot in frames of ms until the physics lets go; the
    // elapsed time, or -1 when it never did.
    int Fly(int ms, int maxFrames = 1000)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (!space.HasMovingBubble()) {
                return frame * ms;
            }
            space.Update(int16_t(ms));
        }
        return -1;
    }

    GPBubble& ModelAt(int cell) { return *grid.Cell(cell)->Model(); }

    HeadlessPresentation presentation;
    FixtureField field{EMPTY};
    RecordingGame& game = field.game;
    GGrid& grid = field.grid;
    GPhysicalSpace& space = field.space;
    std::unique_ptr<GBubble> shot;
};

} // namespace

TEST_F(GPhysicalSpaceTest, SubStepsFollowTheFrameTime)
{
    // One bubble alone in the middle of the field, 0.5 right of its cell's
    // centre, pulled back by the cell spring 0.00001 * 1.25 per unit.
    struct Case {
        int ms;
        int subSteps;
    };
    const Case cases[] = {{0, 0}, {-7, 0}, {1, 1}, {3, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {96, 20}, {100, 20},
                          {150, 20}, {1000, 20}};
    const int cell = 4 * W + 3;
    for (const Case& c : cases) {
        Fill(WithRow(4, "...0...."));
        const GVector2 centre = grid.CellCenter(cell);
        GPBubble& m = ModelAt(cell);
        m.position = OVector3(float(centre.x + 0.5), float(centre.y), 0);
        space.Update(int16_t(c.ms));

        double x = 0.5, v = 0;
        const double h = c.subSteps ? std::min(c.ms, 100) / double(c.subSteps) : 0;
        for (int i = 0; i < c.subSteps; ++i) {
            const double a = -x * 0.00001 * (1 + std::min(x * x, 1.0));
            x += v * h;
            v = (v + a * h) * std::exp(-0.003 * h);
        }
        EXPECT_NEAR(m.position.x - centre.x, x, 1e-7) << c.ms << " ms";
        EXPECT_NEAR(m.velocity.x, v, 1e-10) << c.ms << " ms";
        EXPECT_FLOAT_EQ(m.position.y, float(centre.y)) << c.ms << " ms";
    }
}

TEST_F(GPhysicalSpaceTest, CellSpringStiffensUpToOneBubbleUnit)
{
    const int cell = 4 * W + 3;
    for (double offset : {0.25, 0.5, 0.99, 1.0, 2.0, 4.0}) {
        Fill(WithRow(4, "...0...."));
        const GVector2 centre = grid.CellCenter(cell);
        GPBubble& m = ModelAt(cell);
        m.position = OVector3(float(centre.x), float(centre.y - offset), 0);
        space.Update(1);
        const double k = 0.00001 * (1 + std::min(offset * offset, 1.0));
        EXPECT_NEAR(m.acceleration.y, offset * k, offset * k * 1e-6) << offset;
        EXPECT_EQ(m.acceleration.x, 0.0f);
    }
}

TEST_F(GPhysicalSpaceTest, NeighboursAreCoupledOncePerPair)
{
    // Cells 35 and 36 are neighbours on axis 1; 35 is 0.5 right of its centre.
    Fill(WithRow(4, "...00..."));
    const GVector2 centre = grid.CellCenter(35);
    ModelAt(35).position = OVector3(float(centre.x + 0.5), float(centre.y), 0);
    space.Update(1);
    const double coupling = 0.00002 * 0.5;
    EXPECT_NEAR(ModelAt(35).acceleration.x, -0.5 * 0.00001 * 1.25 - coupling, 1e-12);
    EXPECT_NEAR(ModelAt(36).acceleration.x, coupling, 1e-12);
}

TEST_F(GPhysicalSpaceTest, RocksAndHoppingBubblesAreLeftToThemselves)
{
    Fill(WithRow(4, "...R0..."));
    GPBubble& rock = ModelAt(35);
    GPBubble& hop = ModelAt(36);
    rock.position.x += 0.5f;
    const OVector3 rockBefore = rock.position;
    const float hopStartX = hop.position.x + 1;
    hop.position.x = hopStartX;
    hop.hopping = 1;
    // An update of 0 ms starts the hop without moving it.
    space.Update(0);
    EXPECT_EQ(hop.position.x, hopStartX);
    EXPECT_NEAR(hop.velocity.x, -1 / 500.0, 1e-9);
    EXPECT_NEAR(hop.velocity.z, -0.04, 1e-9);
    for (int i = 0; i < 5; ++i) {
        space.Update(20);
    }
    EXPECT_EQ(rock.position, rockBefore);
    EXPECT_EQ(rock.acceleration, 0.0f);
    // Only the hop moved it: no spring, no field step on top.
    EXPECT_EQ(hop.acceleration, 0.0f);
    EXPECT_NEAR(hop.position.x, hopStartX - 100 / 500.0, 1e-5);
    EXPECT_EQ(hop.hopping, 1);
}

TEST_F(GPhysicalSpaceTest, HopArcsIntoTheCellInHalfASecond)
{
    Fill(WithRow(4, "...0...."));
    const int cell = 4 * W + 3;
    const GVector2 centre = grid.CellCenter(cell);
    GPBubble& m = ModelAt(cell);
    m.position = OVector3(float(centre.x - 4.2), float(centre.y), 0);
    m.SetHopping(1);
    space.Update(0);
    int elapsed = 0;
    while (elapsed < 250) {
        space.Update(10);
        elapsed += 10;
    }
    EXPECT_NEAR(m.position.z, -5.0, 1e-4);
    EXPECT_NEAR(m.position.x, centre.x - 2.1, 1e-4);
    EXPECT_EQ(m.hopping, 1);
    while (m.hopping == 1 && elapsed < 2000) {
        space.Update(10);
        elapsed += 10;
    }
    EXPECT_TRUE(elapsed == 500 || elapsed == 510) << elapsed;
    EXPECT_EQ(m.position, OVector3(float(centre.x), float(centre.y), 0));
    EXPECT_EQ(m.velocity, 0.0f);
}

TEST_F(GPhysicalSpaceTest, BubblesNearAWallAreSquashedWithinTenPercent)
{
    struct Case {
        const char* wall;
        double distance;
        OVector3 squash;
        OVector3 scale;
    };
    const Case cases[] = {
        {"left", 0.5, {0.2f, -0.2f, -0.2f}, {0.9f, 1.1f, 1.1f}},
        {"left", 0.95, {0.05f, -0.05f, -0.05f}, {0.95f, 1.05f, 1.05f}},
        {"bottom", 0.95, {-0.05f, 0.05f, -0.05f}, {1.05f, 0.95f, 1.05f}},
        {"bottom", 0.1, {-0.2f, 0.2f, -0.2f}, {1.1f, 0.9f, 1.1f}},
        {"left", 1.5, {0, 0, 0}, {1, 1, 1}},
    };
    const double d = GRID_DISTANCE_AT_START;
    for (const Case& c : cases) {
        Fill(WithRow(9, "0......."));
        GPBubble& m = ModelAt(9 * W);
        if (std::string(c.wall) == "left") {
            m.position.x = float(-W * d / 2 - d / 4 + c.distance);
        } else {
            m.position.y = float(H * d / 2 - c.distance);
        }
        space.Update(1);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.squash[axis], c.squash[axis], 1e-5) << c.wall << " " << c.distance << " axis " << axis;
            EXPECT_NEAR(m.scale[axis], c.scale[axis], 1e-5) << c.wall << " " << c.distance << " axis " << axis;
        }
    }
}

namespace {

struct TraceCase {
    const char* name;
    std::vector<std::string> rows;
    double startX;
    double aimDx, aimDy; // aim point relative to the start
    bool superman;
    double arcadeSpeed;
    std::vector<OVector3> path; // empty: check only the count and the last point
    size_t pathSize;
    OVector3 last;
    int landing;
};

} // namespace

TEST_F(GPhysicalSpaceTest, TracerGeometry)
{
    const float b = float(1.05 / std::sqrt(2.0)); // a contact at 45 degrees
    const float rockX = 1.575f, rowTwoY = -5.9533666f;
    const std::vector<TraceCase> cases = {
        // Nearest free cell to (0, -10): row 0, column 3 at x = -0.525.
        {"straight up", EMPTY, 0, 0, -1, false, 0, {{0, 8.5f, 0}, {0, -10, 0}}, 2, {}, 3},
        // Left wall after 8.425 across and up; then up and right to the top.
        {"one side reflection", EMPTY, 0, -1, -1, false, 0,
         {{0, 8.5f, 0}, {-8.425f, 0.075f, 0}, {1.65f, -10, 0}}, 3, {}, 4},
        {"two side reflections", EMPTY, 0, -2, -1, false, 0,
         {{0, 8.5f, 0}, {-8.425f, 4.2875f, 0}, {8.425f, -4.1375f, 0}, {-3.3f, -10, 0}}, 4, {}, 2},
        // Rock at cell 20 met 45 degrees off its centre: the shot turns left,
        // and the bubble of cell 18 stops it; cell 27 lies between the two below.
        {"rock reflection", WithRow(2, "..0.R..."), double(rockX - b), 0, -1, false, 0,
         {{rockX - b, 8.5f, 0}, {rockX - b, rowTwoY + b, 0}, {-2.625f + b, rowTwoY + b, 0}}, 3, {}, 27},
        // 0.225 beside the centre of cell 3: the contact is 1.02561 below it,
        // nearest to cell 12 of the row below.
        {"bubble", WithRow(0, "...0...."), -0.3, 0, -1, false, 0, {{-0.3f, 8.5f, 0}, {-0.3f, -8.5651f, 0}}, 2, {}, 12},
        // Each crossing climbs 0.8425: the 20th contact is final on the right wall.
        {"reflection limit", EMPTY, 0, -20, -1, false, 0, {}, 21, {8.425f, -7.92875f, 0}, 15},
        // A superman flies through cell 48 and stops at the first wall.
        {"superman", WithRow(6, "0......."), 0, -1, -1, true, 0, {{0, 8.5f, 0}, {-8.425f, 0.075f, 0}}, 2, {}, 40},
        // Sinking at 0.01 per ms for 238.3 ms moves the contact back by 2.383.
        {"arcade", WithRow(6, "0......."), 0, -1, -1, true, 0.01, {{0, 8.5f, 0}, {-8.425f, 0.075f, 0}}, 2, {}, 32},
    };
    for (const TraceCase& c : cases) {
        Fill(c.rows);
        grid.is_arcade_mode = c.arcadeSpeed != 0;
        grid.arcade_speed = c.arcadeSpeed;
        Shoot(c.startX, START_Y, c.superman);
        const int landing = space.TraceShot(c.startX + c.aimDx, START_Y + c.aimDy, 1);
        EXPECT_EQ(landing, c.landing) << c.name;
        EXPECT_EQ(space.GetLandingCell(), c.landing) << c.name;
        EXPECT_EQ(space.GetPathIndex(), 1) << c.name;
        const std::vector<OVector3>& path = space.GetPath();
        ASSERT_EQ(path.size(), c.path.empty() ? c.pathSize : c.path.size()) << c.name;
        const std::vector<OVector3> expected = c.path.empty() ? std::vector<OVector3>{c.last} : c.path;
        const size_t first = path.size() - expected.size();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(path[first + i].x, expected[i].x, 2e-4) << c.name << " point " << first + i;
            EXPECT_NEAR(path[first + i].y, expected[i].y, 2e-4) << c.name << " point " << first + i;
            EXPECT_EQ(path[first + i].z, 0.0f) << c.name;
        }
        grid.is_arcade_mode = false;
    }
}

TEST_F(GPhysicalSpaceTest, SideReflectionTurnsOnlyTheAcrossComponent)
{
    Shoot(0, START_Y);
    ASSERT_EQ(space.TraceShot(-1, START_Y - 1, 1), 4);
    const std::vector<OVector3>& path = space.GetPath();
    const OVector3 in = path[1] - path[0];
    const OVector3 out = path[2] - path[1];
    EXPECT_NEAR(in.x / in.y, -out.x / out.y, 1e-5);
}

TEST_F(GPhysicalSpaceTest, TraceWithoutAWayReturnsMinusOne)
{
    EXPECT_EQ(space.TraceShot(0, 0, 1), -1) << "no moving bubble";
    EXPECT_EQ(space.Trace(1), -1) << "no moving bubble";

    Shoot(0, START_Y);
    EXPECT_EQ(space.TraceShot(0, START_Y, 1), -1) << "aimed at its own position: no wall is met";
    EXPECT_EQ(space.GetLandingCell(), -1);
}

TEST_F(GPhysicalSpaceTest, FullFieldEndsTheTraceAtTheFinalContact)
{
    Fill(std::vector<std::string>(H, std::string(W, '0')));
    for (bool superman : {false, true}) {
        Shoot(0.3, START_Y, superman);
        EXPECT_EQ(space.TraceShot(0.3, 0, 1), -1) << superman;
        const std::vector<OVector3>& path = space.GetPath();
        ASSERT_EQ(path.size(), 2u) << superman;
        // A plain shot stops at the bottom row; a superman at the top wall.
        EXPECT_NEAR(path[1].y, superman ? -10.0 : 6.77720 + 1.02561, 1e-3) << superman;
        EXPECT_EQ(space.SnapFlyingBubble(), -1);
    }
}

TEST_F(GPhysicalSpaceTest, ShotFliesThePathAndBouncesAtEachReflection)
{
    struct Case {
        double aimDx;
        int bounces;
        double length; // of the path
    };
    const Case cases[] = {
        {0, 0, 18.5},
        {-1, 1, (8.425 + 10.075) * std::sqrt(2.0)},
        {-2, 2, (8.425 + 16.85 + 11.725) * std::sqrt(1.25)},
    };
    for (const Case& c : cases) {
        presentation.shell.sounds.clear();
        GPBubble& m = Shoot(0, START_Y);
        space.TraceShot(c.aimDx, START_Y - 1, 1);
        const std::vector<OVector3> path = space.GetPath();
        const int elapsed = Fly(16);
        const int expectedMs = int(std::ceil(c.length / 0.05 / 16)) * 16;
        EXPECT_TRUE(elapsed == expectedMs || elapsed == expectedMs + 16) << c.aimDx << ": " << elapsed;
        EXPECT_EQ(presentation.shell.CountSound(SOUND_BOUNCE), c.bounces) << c.aimDx;
        EXPECT_EQ(int(presentation.shell.sounds.size()), c.bounces);
        EXPECT_EQ(m.position, path.back());
        EXPECT_NEAR(m.velocity.Length(), 0.05 * 0.03, 1e-6);
        EXPECT_EQ(space.GetMovingBubble(), nullptr);
        EXPECT_EQ(space.GetPassedPoints(), int(path.size()) - 1);
        EXPECT_EQ(space.SnapFlyingBubble(), space.GetLandingCell());
    }
}

TEST_F(GPhysicalSpaceTest, TakeMovingBubbleEndsTheFlight)
{
    Shoot(0, START_Y);
    space.TraceShot(0, 0, 1);
    EXPECT_TRUE(space.HasMovingBubble());
    EXPECT_EQ(space.TakeMovingBubble(), shot.get());
    EXPECT_FALSE(space.HasMovingBubble());
    EXPECT_EQ(space.TakeMovingBubble(), nullptr);
}

TEST_F(GPhysicalSpaceTest, ShotPushesNeighboursAwayAndSurvivesACentreHit)
{
    // Cell 35's bubble sits on the centre of cell 36 next to it, and the shot
    // is there too: its nearest cell is 36, whose neighbour 35 is then at
    // distance 0.
    Fill(WithRow(4, "...0...."));
    const GVector2 c36 = grid.CellCenter(36);
    ModelAt(35).position = OVector3(float(c36.x), float(c36.y), 0);
    Shoot(c36.x, c36.y);
    space.Update(1);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(std::isfinite(ModelAt(35).acceleration[axis]));
        EXPECT_TRUE(std::isfinite(ModelAt(35).velocity[axis]));
    }
    // A bubble beside the shot is pushed away from it.
    Fill(WithRow(4, "...00..."));
    const GVector2 c35 = grid.CellCenter(35);
    GPBubble& near = ModelAt(36);
    Shoot(c35.x + 0.1, c35.y).velocity = OVector3(0, -0.05f, 0);
    space.Update(1);
    // 2.0 from the shot (after its move of 0.05): 0.00025 / 2 away from it.
    const double dx = 2.0, dy = 0.05;
    const double dist2 = dx * dx + dy * dy;
    EXPECT_NEAR(near.acceleration.x, 0.00025 * dx / dist2, 1e-9);
    EXPECT_NEAR(near.acceleration.y, 0.00025 * dy / dist2, 1e-9);
}

TEST_F(GPhysicalSpaceTest, SupermanBurstsOnUntilABlackBubbleStopsIt)
{
    // Straight up the column of cell 3: plain bubbles in rows 6 and 4 burst,
    // the black one of row 2 stops the shot.
    std::vector<std::string> rows = EMPTY;
    rows[2] = "...K....";
    rows[4] = "...0....";
    rows[6] = "...1....";
    Fill(rows);
    const GVector2 c19 = grid.CellCenter(19);
    GPBubble& m = Shoot(c19.x, START_Y, true);
    space.TraceShot(c19.x, 0, 1);
    EXPECT_EQ(space.GetPath().size(), 2u) << "a superman passes through bubbles";
    EXPECT_GE(Fly(16), 0);
    EXPECT_EQ(game.burst, 2);
    EXPECT_EQ(grid.Cell(35), nullptr);
    EXPECT_EQ(grid.Cell(51), nullptr);
    ASSERT_NE(grid.Cell(19), nullptr);
    EXPECT_EQ(space.GetMovingBubble(), nullptr);
    EXPECT_NEAR(m.velocity.Length(), 0.05 * 0.03, 1e-6);
    // Stopped in the first sub-step (0.2 units of flight) within 2.1 of it.
    EXPECT_LT(m.position.y, c19.y + 2.1);
    EXPECT_GT(m.position.y, c19.y + 2.1 - 0.21);
}

TEST_F(GPhysicalSpaceTest, SupermanStoppedByTwoBlackBubblesAtOnce)
{
    // Straight up between cells 19 and 20: both come within 2.1 in the same
    // sub-step. The first refusal lets the shot go; the second bubble is hit
    // without the shot's splash and slows the shot once more.
    Fill(WithRow(2, "...KK..."));
    const double x = (grid.CellCenter(19).x + grid.CellCenter(20).x) / 2;
    GPBubble& m = Shoot(x, START_Y, true);
    space.TraceShot(x, 0, 1);
    EXPECT_GE(Fly(16), 0);
    EXPECT_EQ(space.GetMovingBubble(), nullptr);
    EXPECT_NEAR(m.velocity.Length(), 0.05 * 0.03 * 0.03, 1e-8);
    EXPECT_EQ(presentation.scene.splashes.size(), 3u) << "shot and first bubble, then the second bubble alone";
    EXPECT_EQ(game.burst, 0);
}

TEST_F(GPhysicalSpaceTest, RetraceInFlightCountsThePassedPoints)
{
    // The reflection-limit shot, traced again after two reflections: the same
    // final contact, now reached with two points fewer.
    Shoot(0, START_Y);
    ASSERT_EQ(space.TraceShot(-20, START_Y - 1, 1), 15);
    for (int frame = 0; frame < 40; ++frame) {
        space.Update(16);
    }
    ASSERT_EQ(space.GetPassedPoints(), 2);
    EXPECT_EQ(space.Trace(1), 15);
    EXPECT_EQ(space.GetPassedPoints(), 2);
    const std::vector<OVector3>& path = space.GetPath();
    ASSERT_EQ(path.size(), 19u);
    EXPECT_NEAR(path.back().x, 8.425, 2e-4);
    EXPECT_NEAR(path.back().y, -7.92875, 2e-3);
}
