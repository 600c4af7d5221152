/*
 * Feeds pixel positions to a scene's mouse handlers and checks what comes out: shots asked of the
 * game, the aiming line's point, the menu picture, the hint text and splashes. The fixture wires a
 * scene without a renderer to a recording game and a launcher, and turns the camera so that pixel
 * (512, 384) picks exactly (0, 2). Tests then move the launcher, the menu or bubbles around that
 * point instead of searching for pixels. Smaller y lies further up the field. Objects local to a
 * test are taken out of the scene before the test returns.
 */
#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVTryLeft.h"
#include "game/GBonusID.h"
#include "game/GGame.h"
#include "scene/OGroupModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A game that only records the shots asked of it.
class ShotGame : public GGame {
public:
    // The base class is not called, so the game needs no Init and a click shows up purely as an
    // entry in the list.
    void Shoot(double x, double y, bool byPlayer) override { shots.push_back({x, y, byPlayer}); }
    struct Shot {
        double x, y;
        bool byPlayer;
    };
    std::vector<Shot> shots;
};

// The scene without a renderer, counting the owner's menu calls.
class MenuScene : public SplashScene {
public:
    // The base is built before menuCalls exists, so Hooks may only store the reference. The count
    // becomes 0 after the base constructor, and a menu call made during it would be lost.
    MenuScene() : SplashScene(Hooks(menuCalls)) {}
    static GSceneHooks Hooks(int& calls)
    {
        GSceneHooks hooks = SplashScene::NoRenderer();
        hooks.menuFromScene = [&calls] { ++calls; };
        return hooks;
    }
    int menuCalls = 0;
};

// A strategy level looked at straight down from (0, 2, -10): the window's
// centre picks exactly (0, 2), so the launcher's line can be hit exactly.
class SceneMouseTest : public BubbleVisualTest {
protected:
    SceneMouseTest()
    {
        g_Scene = &menu;
        menu.SetupLevel(nullptr, 9, 12, false);
        // SetupLevel starts the cover's fade; ending it here lets the tests begin with no fade
        // running.
        menu.fadeCover.SetMode(GVFog::MODE_DONE);
        menu.camera.SetViewport(0, 0, 1024, 768);
        menu.camera.SetPosition(OVector3(0.0f, 2.0f, -10.0f));
        // These axes replace the level's tilted view. From z = -10 the centre ray runs straight
        // along z and meets z = 0 at the camera's own x and y, without rounding.
        menu.camera.SetAxis(0, OVector3(1.0f, 0.0f, 0.0f));
        menu.camera.SetAxis(1, OVector3(0.0f, -1.0f, 0.0f));
        menu.camera.SetAxis(2, OVector3(0.0f, 0.0f, -1.0f));
        // Out of the way until a test puts it under the pointer.
        menu.menuModel.SetPosition(OVector3(50.0f, 50.0f, 0.0f));
        // The menu's square reaches this far each way, so a menu at (0.5, 2.5) is hit from (0, 2).
        menu.menuModel.sphereRadius = 1.0f;
        menu.AttachGame(&game);
        gun.Init();
        gun.AddToScene();
        gun.SetCurrent(2, BONUS_PLAIN);
        gun.SetNext(3, BONUS_PLAIN);
        // Far down the field: with the launcher at 20, a click at y = 2 is well above the line
        // that allows a shot.
        SetLauncherY(20.0f);
    }
    // This runs before the members are destroyed, so g_Scene no longer names the dying scene while
    // they go.
    ~SceneMouseTest() override { g_Scene = scene.get(); }

    void SetLauncherY(float y) { gun.Current()->body->SetPosition(OVector3(0.0f, y, 0.0f)); }
    // Tells which menu picture shows by the x translation of its texture: 0 normal, about 1/3
    // hover, about 2/3 pressed.
    float MenuFrame() const
    {
        return menu.menuModel.GetChild(0)->GetMaterial(0)->GetTextureSlot(0)->textureMatrix->m[12];
    }

    // Declared before the game and the gun, which it is tied to, and therefore destroyed after
    // them.
    MenuScene menu;
    ShotGame game;
    GVGun gun;
};
} // namespace

TEST_F(SceneMouseTest, BothCamerasPickTheCentreAndClampTheBottomRows)
{
    // The centre ray is the view axis: it meets z = 0 where the level's
    // camera placement points.
    const struct {
        bool arcade;
        double x, y;
    } cases[] = {{true, 0.0, 31.850607 - 0.559194 * 42.273918 / 0.829039},
        {false, 0.0, 24.429525 - 0.529921 * 38.208294 / 0.848049}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arcade);
        menu.SetupLevel(nullptr, 9, 12, c.arcade);
        menu.camera.SetViewport(0, 0, 1024, 768);
        GVector2 p;
        menu.Pick(p, 512, 384);
        EXPECT_NEAR(p.x, c.x, 1e-4);
        EXPECT_NEAR(p.y, c.y, 1e-4);
        GVector2 bottom;
        GVector2 row;
        GVector2 above;
        for (const int x : {0, 300, 1023}) {
            // Rows 708 to 767 pick alike; 707 is the first row that picks a smaller y.
            menu.Pick(bottom, x, 767);
            menu.Pick(row, x, 768 - 60);
            menu.Pick(above, x, 768 - 61);
            EXPECT_EQ(bottom, row) << x;
            EXPECT_LT(above.y, row.y) << "higher rows pick further up the field";
        }
    }
}

TEST_F(SceneMouseTest, AClickFiresOnlyMoreThanThreeUnitsAboveTheLauncher)
{
    GVector2 p;
    menu.Pick(p, 512, 384);
    ASSERT_EQ(p, GVector2(0.0, 2.0));
    // The picked y is 2 and the comparison is strict: a launcher at 5 gives 5 - 3 = 2 and no shot,
    // while the next float above 5 fires. At 4 the limit is 1, so y = 2 is too low.
    const struct {
        float launcherY;
        bool fires;
    } cases[] = {{5.0f, false}, {std::nextafter(5.0f, 6.0f), true}, {4.0f, false}, {30.0f, true}};
    for (const auto& c : cases) {
        game.shots.clear();
        SetLauncherY(c.launcherY);
        menu.OnLMouseDown(512, 384);
        ASSERT_EQ(game.shots.size(), c.fires ? 1u : 0u) << c.launcherY;
        if (c.fires) {
            EXPECT_EQ(game.shots[0].x, 0.0);
            EXPECT_EQ(game.shots[0].y, 2.0);
            EXPECT_TRUE(game.shots[0].byPlayer);
        }
    }
    EXPECT_EQ(menu.menuCalls, 0);
}

TEST_F(SceneMouseTest, WhileTheLineIsOnTheShotGoesToItsAimPoint)
{
    GVPath line;
    line.AttachToScene();
    line.SetAimPoint(-3.5, 7.25);
    line.active = true;
    // This pixel is not where the aim point lies, so a shot at (-3.5, 7.25) must come from the
    // line and not from the pick.
    menu.OnLMouseDown(700, 100);
    ASSERT_EQ(game.shots.size(), 1u);
    EXPECT_EQ(game.shots[0].x, -3.5);
    EXPECT_EQ(game.shots[0].y, 7.25);
    // Below the launcher's line the click fires nothing, line or not.
    SetLauncherY(2.0f);
    menu.OnLMouseDown(512, 384);
    EXPECT_EQ(game.shots.size(), 1u);
    line.active = false;
    SetLauncherY(20.0f);
    menu.OnLMouseDown(512, 384);
    ASSERT_EQ(game.shots.size(), 2u);
    EXPECT_EQ(game.shots[1].y, 2.0);
    // The line dies with the test body while the scene lives on in the fixture, so the scene has
    // to let go of it first.
    menu.SetPath(nullptr);
}

TEST_F(SceneMouseTest, AMoveAimsAboveTheLauncherUnlessTheLineIsFrozen)
{
    GVPath line;
    line.AttachToScene();
    line.SetAimPoint(9.0, 9.0);
    menu.OnMouseMove(512, 384);
    EXPECT_EQ(line.aimPoint, GVector2(0.0, 2.0));
    SetLauncherY(5.0f);
    menu.OnMouseMove(600, 600);
    EXPECT_EQ(line.aimPoint, GVector2(0.0, 2.0)) << "that point lies below the launcher's line";
    line.SetFrozen(true);
    // Row 200 lies above the launcher's line, so nothing but the freeze can hold the aim point
    // here.
    menu.OnMouseMove(600, 200);
    EXPECT_EQ(line.aimPoint, GVector2(0.0, 2.0));
    menu.SetPath(nullptr);
}

TEST_F(SceneMouseTest, AMenuClickAboveTheLauncherFiresAndOpensTheMenu)
{
    menu.menuModel.SetPosition(OVector3(0.5f, 2.5f, -1.0f));
    menu.OnMouseMove(512, 384);
    EXPECT_EQ(MenuFrame(), 0.33333334f) << "hover";
    menu.OnLMouseDown(512, 384);
    EXPECT_EQ(game.shots.size(), 1u);
    EXPECT_EQ(menu.menuCalls, 1);
    EXPECT_EQ(MenuFrame(), 0.6666667f) << "pressed";
    // A click elsewhere gives the normal frame back, and a move off it too.
    menu.OnLMouseDown(100, 100);
    EXPECT_EQ(MenuFrame(), 0.0f);
    EXPECT_EQ(menu.menuCalls, 1);
    menu.OnLMouseDown(512, 384);
    menu.OnMouseMove(100, 100);
    EXPECT_EQ(MenuFrame(), 0.0f);
}

TEST_F(SceneMouseTest, HintsFollowTheirOrderTheLastMatchWinning)
{
    // Pointer at (0, 2); each visual sits at x off it.
    std::vector<std::unique_ptr<GVBubble>> listed;
    auto place = [](GVBubble& v, double x) { v.body->SetPosition(OVector3(static_cast<float>(x), 2.0f, 0.0f)); };
    // The vector owns the visual and the scene gets a bare pointer, so the scene must forget it
    // before the vector goes.
    auto add = [&](int colour, int kind, double x) {
        listed.push_back(GCreateBubbleVisual(colour, kind, true));
        place(*listed.back(), x);
        menu.AddBubbleVisual(listed.back().get());
    };
    auto hintAfterMove = [&] {
        menu.OnMouseMove(512, 384);
        return menu.bonusBar.hint.active != 0 ? menu.bonusBar.hint.GetText() : std::string("(none)");
    };

    add(2, BONUS_PLAIN, 0.0);
    EXPECT_EQ(hintAfterMove(), "(none)") << "a plain coloured bubble explains nothing";
    add(13, BONUS_PLAIN, 1.0);
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_PLAIN, 13)) << "the square's edge counts";
    add(1, BONUS_TIMER_BOMB, -0.5);
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_TIMER_BOMB, 1)) << "later in the list";
    listed.back()->body->active = 0;
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_PLAIN, 13)) << "a hidden body gives none";

    // The next bubble is small: its square is 0.55 wide each way.
    gun.SetNext(14, BONUS_PLAIN);
    // 0.6 is outside the small square of 0.55, so the list's hint stands; 0.5 is inside and
    // replaces it.
    place(*gun.Next(), 0.6);
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_PLAIN, 13));
    place(*gun.Next(), 0.5);
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_PLAIN, 14)) << "the next bubble after the list";

    GVTryLeft tries;
    tries.Init(2);
    menu.AttachTryLeft(&tries);
    place(*tries.bubbles[1], -0.5);
    EXPECT_EQ(hintAfterMove(), GVBonusBar::HintText(BONUS_PLAIN, -1)) << "tries last, whatever their colour";

    menu.OnMouseMove(1000, 20);
    EXPECT_EQ(menu.bonusBar.hint.active, 0) << "moving away hides the hint";
    // The tries and the listed bubbles are locals, so the scene drops its pointers to them before
    // they are destroyed.
    menu.DetachTryLeft(&tries);
    for (auto& v : listed) {
        menu.RemoveBubbleVisual(v.get());
    }
}

TEST_F(SceneMouseTest, WhilePausedTheMouseOnlySplashes)
{
    GVPath line;
    line.AttachToScene();
    line.SetAimPoint(9.0, 9.0);
    // Menu, line and hint are set so that an unpaused move or click would visibly change them.
    menu.menuModel.SetPosition(OVector3(0.0f, 2.0f, -1.0f));
    menu.bonusBar.ShowHint(BONUS_TIMER_BOMB, 0);
    menu.paused = true;
    menu.OnMouseMove(512, 384);
    menu.OnLMouseDown(512, 384);
    EXPECT_EQ(line.aimPoint, GVector2(9.0, 9.0));
    EXPECT_EQ(MenuFrame(), 0.0f);
    EXPECT_EQ(menu.bonusBar.hint.active, 1);
    EXPECT_TRUE(game.shots.empty());
    EXPECT_EQ(menu.menuCalls, 0);

    menu.OnRMouseDown(300, 200);
    GVector2 p;
    menu.Pick(p, 300, 200);
    // One splash in total: the right button made it, and the left click before added none.
    ASSERT_EQ(menu.splashes.size(), 1u);
    EXPECT_DOUBLE_EQ(menu.splashes[0].x, p.x);
    EXPECT_DOUBLE_EQ(menu.splashes[0].y, p.y);
    EXPECT_DOUBLE_EQ(menu.splashes[0].strength, 300.0);
    menu.SetPath(nullptr);
}

TEST_F(SceneMouseTest, TheMenuSquareIncludesItsBounds)
{
    menu.menuModel.sphereRadius = 0.5f;
    // The pointer picks (0, 2). Offsets of 0.5 have exact float values, so the bound itself is
    // tested without rounding.
    const struct {
        double dx, dy;
        bool hit;
    } cases[] = {{0.0, 0.0, true}, {0.5, -0.5, true}, {0.51, 0.0, false}, {0.0, -0.51, false}};
    for (const auto& c : cases) {
        menu.menuModel.SetPosition(OVector3(static_cast<float>(c.dx), static_cast<float>(2.0 + c.dy), -1.0f));
        EXPECT_EQ(menu.HitSceneButton(512, 384), c.hit) << c.dx << " " << c.dy;
    }
}

TEST_F(SceneMouseTest, MenuFramesTranslateItsTextureMatrix)
{
    const OMatrix4* matrix = menu.menuModel.GetChild(0)->GetMaterial(0)->GetTextureSlot(0)->textureMatrix.Get();
    ASSERT_NE(matrix, nullptr);
    const float offsets[3] = {0.0f, 0.33333334f, 0.6666667f};
    // Going down from 2 shows that the translation is set and not added up: adding 1/3 to 2/3
    // would give 1.
    for (int frame : {2, 1, 0}) {
        menu.ShowMenuFrame(frame);
        EXPECT_EQ(matrix->m[12], offsets[frame]);
        EXPECT_EQ(matrix->m[0], 1.0f);
    }
}
