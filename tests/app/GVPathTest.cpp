#include "app/visuals/GVPath.h"

#include "BubbleVisualFixture.h"
#include "game/GBubble.h"
#include "game/GColor4.h"
#include "render/OMaterial.h"
#include "scene/OModel.h"

#include <cmath>

namespace {
using Points = std::vector<OVector3>;

int Shown(const GVPath& line)
{
    int n = 0;
    for (const auto& dot : line.dots) {
        n += dot->active != 0 ? 1 : 0;
    }
    return n;
}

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
    ~PathTest() override { g_VisualSpace = nullptr; }
    GVPath line;
};

TEST_F(PathTest, InitMakesSmallDotsAndAGhostAtTheStart)
{
    ASSERT_EQ(line.dots.size(), 500u);
    EXPECT_NEAR(line.dots[0]->GetAxis(0).Length(), 0.4f, 1e-6f);
    ASSERT_NE(line.dots[0]->GetMaterial(0), nullptr);
    EXPECT_NE(line.dots[0]->GetMaterial(0), line.dots[1]->GetMaterial(0)) << "own materials";
    ASSERT_TRUE(line.ghost);
    EXPECT_EQ(line.ghost->GetPosition(), GVector2(5.0, 20.0));
    line.SetStart(6.0, 21.0);
    EXPECT_EQ(line.ghost->GetPosition(), GVector2(6.0, 21.0));
}

TEST_F(PathTest, LayoutTable)
{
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
        line.SetFirstSegmentOnly(c.firstOnly);
        EXPECT_EQ(line.CountDots(c.points), c.shown);
        line.LayoutDots(c.points);
        EXPECT_EQ(Shown(line), c.shown);
        for (const auto& [dot, alpha] : c.alphas) {
            EXPECT_FLOAT_EQ(Alpha(line, dot), alpha) << "dot " << dot;
        }
    }
}

TEST_F(PathTest, DotsAreSpreadEvenlyBelowThePlaneAndMarchWithThePhase)
{
    const Points points = {{0, 0, 0}, {0, -7.9f, 0}, {7.9f, -7.9f, 0}};
    line.LayoutDots(points);
    const float step = 7.9f / 7.0f;
    EXPECT_FLOAT_EQ(line.dots[1]->GetPosition().y, -step);
    EXPECT_FLOAT_EQ(line.dots[1]->GetPosition().z, -0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().y, -7.9f);

    line.phase = 0.5;
    line.LayoutDots(points);
    EXPECT_FLOAT_EQ(line.dots[0]->GetPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(line.dots[7]->GetPosition().y, -7.9f);
}

TEST_F(PathTest, PhaseRisesJustAboveOneThenDrops)
{
    line.active = true;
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
        line.SetColor(2);
        line.SetColor(code);
        EXPECT_FLOAT_EQ(diffuse().x, 1.0f) << code;
        EXPECT_FLOAT_EQ(diffuse().y, 1.0f) << code;
        EXPECT_FLOAT_EQ(diffuse().z, 1.0f) << code;
    }
    line.SetColor(3);
    EXPECT_FLOAT_EQ(diffuse().x, g_ColourTable[3].r);
    EXPECT_FLOAT_EQ(diffuse().z, g_ColourTable[3].b);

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
    scene->aimingLine = nullptr;
}
