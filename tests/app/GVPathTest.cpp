/*
 * Checks the dotted aiming line: how many dots a traced path gets, where they stand, how opaque
 * they are, how they march, how they are tinted and how they disturb the water. The first fixture
 * feeds hand-made points to the layout without a physical space, the second lets the line trace
 * its own path through an empty field, and the third plays a whole shot with the rules running.
 * The results are read mostly from the dots themselves and from the splashes the scene has
 * recorded.
 */
#include "app/visuals/GVPath.h"

#include "BubbleVisualFixture.h"
#include "GridFixture.h"
#include "game/GBubble.h"
#include "game/GColor4.h"
#include "game/GGame.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/headless/GHeadlessShell.h"
#include "render/OMaterial.h"
#include "scene/OModel.h"

#include <cmath>

namespace {
using Points = std::vector<OVector3>;

// Counts over the whole fixed set of dots, so dots left on by an earlier, longer layout would show
// up in the result.
int Shown(const GVPath& line)
{
    int n = 0;
    for (const auto& dot : line.dots) {
        n += dot->active != 0 ? 1 : 0;
    }
    return n;
}

// Works for hidden dots too; i must be below the number of dots, as nothing here checks it.
float Alpha(const GVPath& line, size_t i) { return line.dots[i]->GetMaterial(0)->GetDiffuse().w; }
} // namespace

class PathTest : public BubbleVisualTest {
protected:
    // The ghost bubble takes its visual from the rules' scene.
    PathTest()
    {
        g_VisualSpace = scene.get();
        line.Init(nullptr, 5.0, 20.0);
    }
    // The body runs before the members and the base fixture go, so the global no longer points at
    // the scene by then.
    ~PathTest() override { g_VisualSpace = nullptr; }
    GVPath line;
};

TEST_F(PathTest, InitMakesSmallDotsAndAGhostAtTheStart)
{
    ASSERT_EQ(line.dots.size(), 500u);
    EXPECT_NEAR(line.dots[0]->GetAxis(0).Length(), 0.4f, 1e-6f);
    ASSERT_NE(line.dots[0]->GetMaterial(0), nullptr);
    // Alpha is set per dot, with 0.35 beside 1.0 in one layout, so a shared material would fade
    // the wrong dots.
    EXPECT_NE(line.dots[0]->GetMaterial(0), line.dots[1]->GetMaterial(0)) << "own materials";
    ASSERT_TRUE(line.ghost);
    EXPECT_EQ(line.ghost->GetPosition(), GVector2(5.0, 20.0));
    line.SetStart(6.0, 21.0);
    EXPECT_EQ(line.ghost->GetPosition(), GVector2(6.0, 21.0));
}

TEST_F(PathTest, LayoutTable)
{
    // A segment gets one dot per whole unit of its length. Two reflections give 3 + 4 + 3 = 10
    // dots, of which 3 to 6 lie on the middle segment and take alpha 0.35, while the first and
    // last segments stay opaque. The half-unit segment gets no dot, so dot 3 is already the first
    // one of the segment after it.
    const struct {
        const char* name;
        Points points;
        bool firstOnly;
        int shown;
        std::vector<std::pair<size_t, float>> alphas; // dot, alpha
    } cases[] = {
        {"7.9 units", {{0, 0, 0}, {0, -7.9f, 0}}, false, 7, {{0, 1.0f}, {6, 1.0f}}},
        {"0.9 units", {{0, 0, 0}, {0, -0.9f, 0}}, false, 0, {}},
        {"one point", {{0, 0, 0}}, false, 0, {}},
        {"one point, first only", {{0, 0, 0}}, true, 0, {}},
        {"half-unit segment skipped", {{0, 0, 0}, {3, 0, 0}, {3.5f, 0, 0}, {3.5f, 2, 0}}, false, 5,
            {{2, 1.0f}, {3, 1.0f}, {4, 1.0f}}},
        {"one reflection opaque", {{0, 0, 0}, {4, -4, 0}, {0, -8, 0}}, false, 10, {{0, 1.0f}, {9, 1.0f}}},
        {"two reflections", {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}}, false, 10,
            {{2, 1.0f}, {3, 0.35f}, {6, 0.35f}, {7, 1.0f}, {9, 1.0f}}},
        {"first only", {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}}, true, 3, {{0, 1.0f}, {2, 1.0f}}},
        {"capped at 400", {{0, 0, 0}, {450, 0, 0}, {450, 100, 0}, {0, 100, 0}}, false, 400,
            {{449, 1.0f}, {450, 0.35f}, {499, 0.35f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One line serves all rows, so each layout must also switch off what the row before left
        // on: the 0.9 unit row expects 0 right after a row that showed 7.
        line.SetFirstSegmentOnly(c.firstOnly);
        EXPECT_EQ(line.CountDots(c.points), c.shown);
        line.LayoutDots(c.points);
        EXPECT_EQ(Shown(line), c.shown);
        // In the capped case this looks past the 400 shown dots: dot 449 is the last of the first
        // segment's 450, and dots 450 and 499 belong to the middle one, so alpha is set on hidden
        // dots as well.
        for (const auto& [dot, alpha] : c.alphas) {
            EXPECT_FLOAT_EQ(Alpha(line, dot), alpha) << "dot " << dot;
        }
    }
}

TEST_F(PathTest, DotsAreSpreadEvenlyBelowThePlaneAndMarchWithThePhase)
{
    const Points points = {{0, 0, 0}, {0, -7.9f, 0}, {7.9f, -7.9f, 0}};
    line.LayoutDots(points);
    // Seven dots share 7.9 units, so they stand about 1.129 apart instead of 1, and dot 7 opens
    // the second segment exactly at the corner.
    const float step = 7.9f / 7.0f;
    EXPECT_FLOAT_EQ(line.dots[1]->GetPosition().y, -step);
    EXPECT_FLOAT_EQ(line.dots[1]->GetPosition().z, -0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().y, -7.9f);

    // The phase is added as a distance and not as a share of the step: 0.5 moves a dot by 0.5
    // units, not by half of 1.129.
    line.phase = 0.5;
    line.LayoutDots(points);
    EXPECT_FLOAT_EQ(line.dots[0]->GetPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().y, -7.9f);
}

TEST_F(PathTest, PhaseRisesJustAboveOneThenDrops)
{
    line.active = true;
    // 10 ms add 0.012, which takes 0.999 to 1.011, and it is left there. The next update finds the
    // phase above 1 and sets it to 0 without adding its own 0.012.
    line.phase = 0.999;
    line.Update(10.0);
    EXPECT_NEAR(line.phase, 1.011, 1e-9);
    line.Update(10.0);
    EXPECT_EQ(line.phase, 0.0);
    line.active = false;
    line.Update(10.0);
    EXPECT_EQ(line.phase, 0.0) << "inactive: nothing happens";
}

TEST_F(PathTest, TintTakesTheBubbleColourWhiteForJokerAndBlack)
{
    const auto diffuse = [&] { return line.dots[42]->GetMaterial(0)->GetDiffuse(); };
    for (const int code : {13, 14}) {
        // Colour 2 goes first so that white has to replace a colour; otherwise the white of 13
        // could simply be left over when 14 is checked.
        line.SetColor(2);
        line.SetColor(code);
        EXPECT_FLOAT_EQ(diffuse().x, 1.0f) << code;
        EXPECT_FLOAT_EQ(diffuse().y, 1.0f) << code;
        EXPECT_FLOAT_EQ(diffuse().z, 1.0f) << code;
    }
    line.SetColor(3);
    EXPECT_FLOAT_EQ(diffuse().x, g_ColourTable[3].r);
    EXPECT_FLOAT_EQ(diffuse().z, g_ColourTable[3].b);

    // The segments hold 3, 100 and 3 dots, so dot 42 lies on the middle one (dots 3 to 102) and is
    // a faded dot.
    line.LayoutDots({{0, 0, 0}, {3, 0, 0}, {3, 100, 0}, {0, 100, 0}});
    ASSERT_FLOAT_EQ(diffuse().w, 0.35f);
    line.SetColor(3);
    EXPECT_FLOAT_EQ(diffuse().w, 0.35f) << "a repeat changes nothing";
    line.SetColor(99);
    EXPECT_EQ(line.tint, 0) << "a code without an entry is taken as 0";
    EXPECT_FLOAT_EQ(diffuse().x, g_ColourTable[0].r);
}

TEST_F(PathTest, AimPointFollowsTheMouseOnlyWhenNotFrozen)
{
    line.SetAimPointUnlessFrozen(1.0, 2.0);
    line.SetFrozen(true);
    line.SetAimPointUnlessFrozen(3.0, 4.0);
    EXPECT_EQ(line.aimPoint, GVector2(1.0, 2.0));
    line.SetAimPoint(5.0, 6.0);
    EXPECT_EQ(line.aimPoint, GVector2(5.0, 6.0)) << "the owner still aims while frozen";
    line.AttachToScene();
    EXPECT_EQ(scene->aimingLine, &line);
    // The line is destroyed before the base fixture, so the scene must not keep a pointer to it.
    scene->aimingLine = nullptr;
}

namespace {
// The rules' field of 8 x 10 cells, empty: a shot from (0, 8.5) toward
// (-1, 7.5) meets the left wall at (-8.425, 0.075) and stops at the top wall
// at (1.65, -10); toward (-2, 7.5) it also meets the right wall.
const std::vector<std::string> EMPTY_FIELD(10, std::string(8, '.'));
constexpr double START_Y = 8.5;
} // namespace

class TracedPathTest : public PathTest {
protected:
    TracedPathTest()
    {
        // A second Init replaces the null space and the start given by the base fixture. The line
        // must then be made active, as Update does nothing otherwise.
        line.Init(&field.space, 0.0, START_Y);
        line.active = true;
    }
    FixtureField field{EMPTY_FIELD};
};

TEST_F(TracedPathTest, DotsFollowTheTraceAndEachSplashesTheWater)
{
    // The counts are the segment lengths cut to integers. Toward -1 the path runs at 45 degrees:
    // 8.425 × √2 ≈ 11.9 gives 11 and 10.075 × √2 ≈ 14.2 gives 14. With first only the trace still
    // has its 4 points, and just the dots of the later segments are held back.
    const struct {
        double aimX;
        size_t points;
        std::vector<int> perSegment; // whole units of each segment
        bool firstOnly;
    } cases[] = {
        {-1.0, 3, {11, 14}, false},
        {-2.0, 4, {9, 18, 13}, false},
        {-2.0, 4, {9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim x " << c.aimX << (c.firstOnly ? ", first only" : ""));
        line.SetFirstSegmentOnly(c.firstOnly);
        // The phase would otherwise carry over from the case before, and the dots would stand
        // further along than the 0.012 expected below.
        line.phase = 0.0;
        line.SetAimPoint(c.aimX, START_Y - 1.0);
        scene->splashes.clear();
        line.Update(10.0);
        EXPECT_EQ(field.space.GetMovingBubble(), nullptr) << "the ghost is taken back";
        const std::vector<OVector3>& path = field.space.GetPath();
        ASSERT_EQ(path.size(), c.points);
        int shown = 0;
        size_t dot = 0;
        for (size_t i = 1; i <= c.perSegment.size(); ++i) {
            const OVector3 d = path[i] - path[i - 1];
            const int m = c.perSegment[i - 1];
            ASSERT_EQ(int(d.Length()), m) << "segment " << i;
            const OVector3 unit = d * (1.0f / d.Length());
            // The phase of one 10 ms frame moves every dot 0.012 along.
            const OVector3 first = path[i - 1] + unit * 0.012f;
            const OVector3 at = line.dots[dot]->GetPosition();
            EXPECT_NEAR(at.x, first.x, 1e-4) << "segment " << i;
            EXPECT_NEAR(at.y, first.y, 1e-4) << "segment " << i;
            EXPECT_FLOAT_EQ(at.z, -0.5f);
            // Segment i ends at point i, so with 4 points only segment 2 is a middle one, and with
            // 3 points there is none.
            const bool middle = i >= 2 && i + 1 < path.size();
            EXPECT_FLOAT_EQ(Alpha(line, dot + size_t(m) - 1), middle ? 0.35f : 1.0f) << "segment " << i;
            dot += size_t(m);
            shown += m;
        }
        EXPECT_EQ(Shown(line), shown);
        ASSERT_EQ(scene->splashes.size(), size_t(shown)) << "one splash per visible dot";
        // The dots fill up from index 0 and splash in that order, so splash i belongs to dot i.
        for (size_t i = 0; i < scene->splashes.size(); ++i) {
            const OVector3 at = line.dots[i]->GetPosition();
            EXPECT_EQ(scene->splashes[i].x, at.x);
            EXPECT_EQ(scene->splashes[i].y, at.y);
            EXPECT_EQ(scene->splashes[i].strength, 20.0);
        }
    }
}

namespace {
// One strategy level on an 8 x 10 field at the pitch 2.0, no random bonuses.
const char* const ONE_LEVEL = "GridDistance=2.0\nmode0.num_levels=1\nmode0.FieldW=8\nmode0.FieldH=10\n"
                              "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n"
                              "mode0.level0.color_list=[0 1 2]\nmode0.level0.try_left=[3 3 3]\n"
                              "mode0.level0.num_add_lines=[1 1 1]\nmode0.level0.lines_to_appear=0\n";
} // namespace

// The rules play against the real scene and visuals; each frame does with the
// line what the scene's update does.
class RulesPathTest : public BubbleVisualTest {
protected:
    RulesPathTest()
    {
        g_VisualSpace = scene.get();
        EXPECT_TRUE(config.LoadFromText(ONE_LEVEL));
        game = std::make_unique<GGame>();
        EXPECT_TRUE(game->Init(&config));
        game->NewGame(0, false);
        scene->fadeCover.SetMode(GVFog::MODE_DONE);
        // Taken from the game's path and not to be used once the game is reset.
        line = static_cast<GVPath*>(game->GetPath()->Visual());
    }
    ~RulesPathTest() override
    {
        // The game goes first, while the visual space is still set. The grid pitch is a global too
        // and would otherwise carry over into later tests.
        game.reset();
        g_VisualSpace = nullptr;
        g_GridDistance = GRID_DISTANCE_AT_START;
    }
    void Frame()
    {
        constexpr double dt = 16.0;
        // The rules run first, so the line is updated with the colour and the active state of this
        // frame and not of the last one.
        game->Update(dt, dt);
        if (line->active) {
            line->SetColor(game->GetGun()->GetCurrentColour());
            line->Update(dt);
        }
    }
    // The condition is tested before each frame and once more at the end, so no frame runs if it
    // already holds. The default of 3000 frames at 16 ms is 48 s of play; the result is false if
    // the condition still fails then.
    template <typename F>
    bool RunUntil(F done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            Frame();
        }
        return done();
    }

    GHeadlessShell shell;
    GLevelConfig config;
    std::unique_ptr<GGame> game;
    GVPath* line = nullptr;
};

TEST_F(RulesPathTest, AShowPathShotFliesAndLandsBetweenTwoActiveLines)
{
    ASSERT_TRUE(RunUntil([&] { return game->GameState == GGame::STATE_LEVEL_INTRO; }));
    std::vector<std::string> rows(10, std::string(8, '.'));
    // Cell 2 is the gap beside the pair of 0s: a 0 landing there makes a group of three, while the
    // 0 in cell 6 touches none of them and stays.
    rows[0] = "00.11.02";
    FillGrid(*game->GetGrid(), game.get(), rows, &game->color_list);
    game->OnMouseUp(0, 0);
    ASSERT_TRUE(RunUntil([&] { return game->GameState == GGame::STATE_AIMING && game->GetGun()->IsReady(); }));
    game->SetShowPath(1);
    game->GetGun()->SetCurrent(0, BONUS_SHOW_PATH);
    game->GetGun()->SetNext(1, BONUS_PLAIN);
    const GVector2 target = game->GetGrid()->CellCenter(2);
    line->SetAimPoint(target.x, target.y);
    scene->splashes.clear();
    Frame();
    const int before = Shown(*line);
    EXPECT_GT(before, 0);
    EXPECT_EQ(scene->splashes.size(), size_t(before));

    game->Shoot(target.x, target.y, true);
    ASSERT_EQ(game->GameState, GGame::STATE_FLYING);
    GPhysicalSpace* tracer = game->GetPhysicalSpace();
    // The physics holds the shot until it lets go at the landing; the ghost
    // never takes its place.
    int held = 0;
    for (int frame = 0; game->GameState == GGame::STATE_FLYING && frame < 1000; ++frame) {
        EXPECT_FALSE(line->active);
        const GBubble* moving = tracer->GetMovingBubble();
        ASSERT_TRUE(moving == nullptr || moving == game->FlyBubble.get()) << "frame " << frame;
        // held counts the frames with a held shot, so it equals frame as long as there was no gap.
        // After 20 held frames and one free one, a shot held again at frame 21 gives 20 < 21 and
        // fails.
        ASSERT_FALSE(moving != nullptr && held < frame) << "held again after letting go, frame " << frame;
        held += moving != nullptr ? 1 : 0;
        Frame();
    }
    EXPECT_GT(held, 10);
    ASSERT_TRUE(RunUntil([&] { return game->GameState == GGame::STATE_AIMING; }));
    EXPECT_EQ(GridText(*game->GetGrid())[0], "...11.02") << "the shot landed in cell 2 and burst its group";
    EXPECT_EQ(game->show_path_bonus_turns, 4) << "the burst bonus gave five turns, the aiming took one";
    EXPECT_EQ(scene->bonusBar.icons.size(), 1u);
    ASSERT_TRUE(line->active);
    scene->splashes.clear();
    Frame();
    EXPECT_GT(Shown(*line), 0);
    EXPECT_EQ(scene->splashes.size(), size_t(Shown(*line)));
    EXPECT_EQ(tracer->GetMovingBubble(), nullptr);
}
