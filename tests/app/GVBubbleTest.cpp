/*
 * Checks a single bubble visual: its animated states, its colours and models, and the glint
 * overlays of bonus bubbles. Most tests get a visual from Made, put it into a state, step it with
 * Update and read its fields and its body directly. Splashes collect in the scene and sounds in
 * the fixture, so tests that count them must start from an empty record. The rock is checked
 * alongside the bubbles because it answers many of the same calls differently.
 */
#include "app/visuals/GVBubble.h"

#include "BubbleVisualFixture.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVRock.h"
#include "game/GBonusID.h"
#include "game/GSoundId.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"

#include <algorithm>
#include <cmath>

namespace {
// Milliseconds per update. A state can end only on a step, which is why the time windows below are
// at least this wide, except for the repaint that ends in the first step.
constexpr double DT = 10.0;

// A visual of the class for kind, given kind as the rules do, created.
std::unique_ptr<GVBubble> Made(int kind, int colour)
{
    std::unique_ptr<GVBubble> visual = GNewBubbleVisual(kind);
    visual->kind = kind;
    visual->Create(colour, nullptr);
    // The splash checks and the fall test expect this position.
    visual->SetPosition(3.0, 4.0);
    return visual;
}

// The group must really be an OGroupModel, as the cast does not check it. Gives null when there is
// no first child.
const OMesh* ChildMesh(const OModel& group)
{
    const OPtr<OModel> child = static_cast<const OGroupModel&>(group).GetChild(0);
    return child ? child->GetMeshHandle().Get() : nullptr;
}

// Bodies share their mesh with the loaded model, so comparing pointers tells which model a body
// was made from.
const OMesh* SharedMesh(short model) { return ChildMesh(*g_Resources.GetModel(model)); }

// The length of an axis is the scale along it, whatever way the node is turned.
float AxisLength(const O3D& node, int axis)
{
    const OVector3 a = node.GetAxis(axis);
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// Looks for this very object, not for an equal one.
bool HasState(const OModel& model, const O3DState* state)
{
    for (const OPtr<O3DState>& s : model.GetStates()) {
        if (s.Get() == state) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST_F(BubbleVisualTest, EachAnimatedStateEndsInFinishedOnTime)
{
    // Each row gives the visual, the state to start, the window in which it must finish, and the
    // splashes and sounds it may cause. A 700 ms rise stepped by 10 ms must end between 700 and
    // 710. Bursts have a wide window, from 310 to 920, because they also wait for their droplets.
    const struct {
        const char* name;
        int kind, colour, state;
        bool active;
        double from, to; // ms until state 7
        std::vector<double> splashes;
        std::vector<int> sounds;
    } cases[] = {
        {"rise", BONUS_PLAIN, 2, GVB_RISE, true, 700, 710, {}, {SOUND_APPEAR_KIND}},
        {"recolour rises", BONUS_PLAIN, 2, GVB_RECOLOUR, true, 700, 710, {}, {SOUND_APPEAR_KIND}},
        {"rise at level start", BONUS_PLAIN, 4, GVB_RISE_FADE_IN, true, 700, 710, {}, {SOUND_APPEAR_KIND}},
        {"joker rise", BONUS_PLAIN, 13, GVB_RISE, true, 700, 710, {}, {SOUND_APPEAR_JOKER}},
        {"black rise", BONUS_PLAIN, 14, GVB_RISE, true, 700, 710, {}, {SOUND_APPEAR_BLACK}},
        {"bonus rise", BONUS_REPAINT, 1, GVB_RISE, true, 700, 710, {}, {SOUND_APPEAR_KIND + BONUS_REPAINT}},
        {"superman keeps its sound", BONUS_SUPERMAN, 13, GVB_RISE, true, 700, 710, {}, {BONUS_SUPERMAN}},
        {"silent without active", BONUS_PLAIN, 13, GVB_RISE, false, 700, 710, {}, {}},
        {"rock row rise", BONUS_ROCK, 0, GVB_RISE, true, 1800, 1810, {}, {BONUS_ROCK}},
        {"rock level rise", BONUS_ROCK, 0, GVB_RISE_FADE_IN, true, 700, 710, {}, {BONUS_ROCK}},
        {"burst waits for droplets", BONUS_PLAIN, 3, GVB_BURST, true, 310, 920, {400}, {}},
        {"timer bomb splashes harder", BONUS_TIMER_BOMB, 0, GVB_BURST, true, 310, 920, {600}, {}},
        {"rock falls instead", BONUS_ROCK, 0, GVB_BURST, true, 400, 410, {}, {}},
        {"fall", BONUS_PLAIN, 5, GVB_FALL, true, 400, 410, {}, {}},
        {"repaint", BONUS_PLAIN, 1, GVB_REPAINT, true, DT, DT, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all cases, so splashes of the previous one would be counted
        // again.
        scene->splashes.clear();
        std::unique_ptr<GVBubble> visual = Made(c.kind, c.colour);
        // Has to be set before the state starts, because an inactive visual rises without a sound.
        visual->SetFlag(c.active);
        (void)Played();
        // Repainting is started through SetMode, which takes the new colour and keeps it in
        // repaintColour until it is applied.
        if (c.state == GVB_REPAINT) {
            visual->SetMode(2);
            EXPECT_EQ(visual->repaintColour, 2);
        } else {
            visual->SetState(c.state);
        }
        const double ms = UntilFinished(*visual, DT);
        EXPECT_GE(ms, c.from);
        EXPECT_LE(ms, c.to);
        std::vector<double> strengths;
        for (const auto& s : scene->splashes) {
            strengths.push_back(s.strength);
            EXPECT_FLOAT_EQ(static_cast<float>(s.x), 3.0f);
            EXPECT_FLOAT_EQ(static_cast<float>(s.y), 4.0f);
        }
        // The whole lists are compared, so a missing, an extra or a reordered splash or sound
        // fails.
        EXPECT_EQ(strengths, c.splashes);
        EXPECT_EQ(Played(), c.sounds);
    }
}

TEST_F(BubbleVisualTest, RiseComesUpFromBelowAndStopsAtTheSurface)
{
    auto plain = Made(BONUS_PLAIN, 1);
    auto rock = Made(BONUS_ROCK, 0);
    plain->SetState(GVB_RISE);
    rock->SetState(GVB_RISE);
    EXPECT_FLOAT_EQ(plain->body->GetPosition().z, 3.1f);
    EXPECT_FLOAT_EQ(rock->body->GetPosition().z, 4.1f);
    // Only a bubble grows while it rises; the rock keeps its scale.
    EXPECT_NEAR(AxisLength(*plain->body, 0), 0.1f, 1e-5);
    // The two start at different depths as well, 3.1 for the bubble and 4.1 for the rock.
    EXPECT_NEAR(AxisLength(*rock->body, 0), 1.0f, 1e-5);
    (void)UntilFinished(*plain, DT);
    // Within a dip of the surface; rest puts it there.
    EXPECT_GT(plain->body->GetPosition().z, -0.1f);
    EXPECT_LE(plain->body->GetPosition().z, 0.0f);
    EXPECT_DOUBLE_EQ(plain->size, 1.0);
    plain->SetState(GVB_IDLE);
    EXPECT_FLOAT_EQ(plain->body->GetPosition().z, 0.0f);
}

TEST_F(BubbleVisualTest, RecolourIsARise)
{
    auto a = Made(BONUS_PLAIN, 2);
    auto b = Made(BONUS_PLAIN, 2);
    // The start of a rise draws random numbers. Seeding both the same way makes phase, timer and
    // frame comparable, so any difference would come from the state code.
    PSeedRandom(7);
    a->SetState(GVB_RECOLOUR);
    PSeedRandom(7);
    b->SetState(GVB_RISE);
    EXPECT_EQ(a->state, GVB_RISE);
    EXPECT_EQ(a->phaseX, b->phaseX);
    EXPECT_EQ(a->timer, b->timer);
    EXPECT_EQ(a->body->frame, b->body->frame);
}

TEST_F(BubbleVisualTest, OnlyTheFirstBurstOfAVisibleBodySplashes)
{
    auto twice = Made(BONUS_PLAIN, 0);
    twice->SetState(GVB_BURST);
    // Runs 100 ms of the burst, so that a restarted timer would show a different value afterwards.
    for (int i = 0; i < 10; ++i) {
        twice->Update(DT);
    }
    const double timer = twice->timer;
    twice->SetState(GVB_BURST);
    EXPECT_EQ(twice->state, GVB_BURST);
    EXPECT_EQ(twice->timer, timer);
    // The second call must not switch the droplets on again.
    EXPECT_EQ(twice->burst.emissionRate, 0.0f);

    auto falling = Made(BONUS_PLAIN, 0);
    falling->SetState(GVB_FALL);
    falling->Update(DT);
    // A falling visual does take the burst state but adds no splash.
    falling->SetState(GVB_BURST);
    EXPECT_EQ(falling->state, GVB_BURST);

    auto hidden = Made(BONUS_PLAIN, 0);
    hidden->SetVisible(false);
    hidden->SetState(GVB_BURST);
    // Counts over all three visuals: the one splash belongs to the first burst of the first
    // visual.
    EXPECT_EQ(scene->splashes.size(), 1u);
}

TEST_F(BubbleVisualTest, BurstDropletsTakeTheTableColourOfWhatWasCreated)
{
    // The droplet colour is the bubble's diffuse colour with 0.15 added to each channel. Colour 2
    // has 0.15625, 0.78125, 0.15625 and gives 0.30625, 0.93125, 0.30625. Values may pass 1, as in
    // 1 + 0.15 = 1.15 for white.
    const struct {
        int created;
        float r, g, b;
    } cases[] = {
        {2, 0.30625f, 0.93125f, 0.30625f},
        {13, 1.15f, 1.15f, 1.15f},
        {14, 0.15f, 0.15f, 0.15f},
        // Create keeps 7 with the look of 0, and its droplets are those of 0.
        {7, 0.15f, 0.15f, 1.15f},
        {12, 0.15f, 0.15f, 1.15f},
        {20, 0.15f, 0.15f, 1.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        auto visual = Made(BONUS_PLAIN, c.created);
        visual->SetState(GVB_BURST);
        const OVector4& d = visual->burst.material.diffuse;
        EXPECT_FLOAT_EQ(d.x, c.r);
        EXPECT_FLOAT_EQ(d.y, c.g);
        EXPECT_FLOAT_EQ(d.z, c.b);
        EXPECT_EQ(d.w, 1.0f);
        EXPECT_EQ(visual->burst.blend.destination.code, 1);
        EXPECT_EQ(visual->burst.depthTest.enabled, 0);
        ASSERT_EQ(visual->burst.material.textureCount, 1);
        const OTexture& t = *visual->burst.material.GetTextureSlot(0);
        // The image must be the shared one, while the flags are checked on the texture in the
        // slot.
        EXPECT_EQ(t.image.Get(), g_Resources.GetTexture(0)->image.Get());
        EXPECT_EQ(t.flagsLow, 0u);
        EXPECT_EQ(t.flagsHigh, OTexture::ENV_MODULATE);
    }
}

TEST_F(BubbleVisualTest, FallPullsTowardTheCameraAxisAndFades)
{
    // Seen from the start at (3, 4), this camera has a smaller x and a larger y, so the pull must
    // lower x and raise y.
    scene->camera.SetPosition(OVector3(0.0f, 20.0f, -40.0f));
    auto visual = Made(BONUS_PLAIN, 0);
    visual->SetState(GVB_FALL);
    // 200 ms is half of the 400 ms fall, so the visual is still moving, and x must not have
    // reached 0 yet.
    for (int i = 0; i < 20; ++i) {
        visual->Update(DT);
    }
    const OVector3 p = visual->body->GetPosition();
    EXPECT_LT(p.x, 3.0f);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_GT(p.y, 4.0f);
    EXPECT_LT(visual->fade, 1.0);
    EXPECT_LT(visual->size, 1.0);
}

TEST_F(BubbleVisualTest, GlintShowsOnlyOnBonusBubblesAtRest)
{
    // Plain never glints, black never starts, a rock has no overlays.
    auto plain = Made(BONUS_PLAIN, 1);
    auto black = Made(BONUS_REPAINT, 14);
    auto rock = Made(BONUS_ROCK, 0);
    EXPECT_FALSE(rock->shine);
    EXPECT_FALSE(rock->glow);
    // Covers 20 seconds, and checks after every step, so a glint that started and ended in between
    // would be noticed.
    for (int i = 0; i < 2000; ++i) {
        plain->Update(DT);
        black->Update(DT);
        rock->Update(DT);
        ASSERT_EQ(plain->glintState, 1);
        ASSERT_EQ(black->glintState, 1);
        ASSERT_EQ(plain->shine->active, 0);
    }

    auto bonus = Made(BONUS_SUPERMAN - 1, 2);
    int frames = 0;
    // The start of a glint is waited for rather than assumed. The limit of 2000 steps turns a
    // glint that never comes into a failed check instead of an endless loop.
    while (bonus->glintState != 2 && frames < 2000) {
        bonus->Update(DT);
        ++frames;
    }
    ASSERT_EQ(bonus->glintState, 2);
    // Moves 300 ms into the glint, so that the formulas below are checked on a running one.
    for (int i = 0; i < 30; ++i) {
        bonus->Update(DT);
    }
    EXPECT_EQ(bonus->shine->active, 1);
    EXPECT_EQ(bonus->glow->active, 1);
    // Size and opacity of the overlays follow the glint value: at 0.5 the glow would have scale
    // 1.3 + 0.2 = 1.5 and opacity 0.75, and the shine opacity 0.5.
    EXPECT_NEAR(AxisLength(*bonus->glow, 0), 1.3 + 0.4 * bonus->glint, 1e-5);
    EXPECT_NEAR(bonus->glow->GetMaterial(0)->diffuse.w, 1.5 * bonus->glint, 1e-5);
    EXPECT_NEAR(GroupMaterial(*bonus->shine)->diffuse.w, bonus->glint, 1e-5);

    // In state 7 the overlays hide though the glint keeps its value.
    bonus->SetState(GVB_FINISHED);
    const double glint = bonus->glint;
    // A step of 0 ms refreshes the overlays without moving time on, so the glint value has to stay
    // exactly equal.
    bonus->Update(0.0);
    EXPECT_EQ(bonus->shine->active, 0);
    EXPECT_EQ(bonus->glow->active, 0);
    EXPECT_EQ(bonus->glint, glint);
    // Here the glow depends on the bubble's size and a fixed opacity, no longer on the glint.
    EXPECT_NEAR(AxisLength(*bonus->glow, 0), 1.5 * bonus->size, 1e-5);
    EXPECT_FLOAT_EQ(bonus->glow->GetMaterial(0)->diffuse.w, 0.3f);
}

TEST_F(BubbleVisualTest, IdleFollowsTheOwnersAxisLengths)
{
    // Declared before the visual, so the array outlives it and is still valid during Update.
    const float lengths[3] = {1.2f, 0.8f, 1.0f};
    auto visual = GNewBubbleVisual(BONUS_PLAIN);
    visual->Create(0, lengths);
    visual->Update(DT);
    EXPECT_NEAR(AxisLength(*visual->body, 0), 1.2f, 1e-5);
    EXPECT_NEAR(AxisLength(*visual->body, 1), 0.8f, 1e-5);
    // Without them the body keeps the scale the last state gave it.
    auto free = Made(BONUS_PLAIN, 0);
    // An idle update that reset the scale would bring this back to 1.
    free->body->SetScale(0.5f);
    free->Update(DT);
    EXPECT_NEAR(AxisLength(*free->body, 0), 0.5f, 1e-5);
}

TEST_F(BubbleVisualTest, JokerSwapsTheModelAndKeepsTheBody)
{
    auto visual = Made(BONUS_PLAIN, 2);
    EXPECT_EQ(ChildMesh(*visual->body), SharedMesh(GResources::MODEL_SPHERE));
    // Gives the body a moved frame, a blend and a local matrix first. The swap to another model
    // must carry all three over, and on an untouched body a loss could go unseen.
    visual->SetState(GVB_FALL);
    visual->Update(DT);
    visual->SetDepth(2.0);
    const OMatrix4 frame = visual->body->frame;
    OBlend* blend = visual->blend.Get();

    visual->SetColor(13);
    EXPECT_EQ(visual->colour, 13);
    EXPECT_EQ(ChildMesh(*visual->body), SharedMesh(GResources::MODEL_WHITE));
    EXPECT_EQ(GroupMaterial(*visual->body)->diffuse, OVector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(visual->body->frame, frame);
    EXPECT_TRUE(HasState(*visual->body, blend));
    // A local matrix must exist before it is read, and it must differ from a default one to prove
    // that the depth was kept.
    ASSERT_NE(visual->body->GetLocalMatrix(), nullptr);
    EXPECT_NE(*visual->body->GetLocalMatrix(), OMatrix4());

    // Going back swaps the model a second time and has to restore the colour, since the white
    // model had its own.
    visual->SetColor(2);
    EXPECT_EQ(ChildMesh(*visual->body), SharedMesh(GResources::MODEL_SPHERE));
    EXPECT_EQ(visual->body->frame, frame);
    EXPECT_TRUE(HasState(*visual->body, blend));
    EXPECT_EQ(GroupMaterial(*visual->body)->diffuse, OVector4(0.15625f, 0.78125f, 0.15625f, 1.0f));
}

TEST_F(BubbleVisualTest, SetColorTable)
{
    // Codes 7, 10 and -3 are stored as 0 and look like it, while 4, 5 and 14 are kept. The stored
    // colour can therefore differ from the one passed in.
    const struct {
        int kind, code, stored;
        OVector4 diffuse;
    } cases[] = {
        {BONUS_PLAIN, 7, 0, OVector4(0.0f, 0.0f, 1.0f, 1.0f)},
        {BONUS_PLAIN, 10, 0, OVector4(0.0f, 0.0f, 1.0f, 1.0f)},
        {BONUS_PLAIN, -3, 0, OVector4(0.0f, 0.0f, 1.0f, 1.0f)},
        {BONUS_PLAIN, 4, 4, OVector4(1.0f, 0.0f, 0.0f, 1.0f)},
        {BONUS_PLAIN, 14, 14, OVector4(0.0f, 0.0f, 0.0f, 1.0f)},
        {BONUS_TURTLE, 5, 5, OVector4(0.5f, 0.5f, 0.0f, 1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto visual = Made(c.kind, 1);
        visual->SetColor(c.code);
        EXPECT_EQ(visual->colour, c.stored);
        EXPECT_EQ(GroupMaterial(*visual->body)->diffuse, c.diffuse);
        // The shine takes the same colour as the body, on visuals that have one.
        if (visual->shine) {
            EXPECT_EQ(GroupMaterial(*visual->shine)->diffuse.x, c.diffuse.x);
        }
    }

    // A rock has no colour of its own: the 3 given at creation and the 4 given later both end as
    // 0, and neither material nor frame may change.
    auto rock = Made(BONUS_ROCK, 3);
    const OVector4 before = GroupMaterial(*rock->body)->diffuse;
    const OMatrix4 frame = rock->body->frame;
    rock->SetColor(4);
    EXPECT_EQ(rock->colour, 0);
    EXPECT_EQ(GroupMaterial(*rock->body)->diffuse, before);
    EXPECT_EQ(rock->body->frame, frame);
}

TEST_F(BubbleVisualTest, ARockLiesTurnedWithoutBlending)
{
    auto rock = Made(BONUS_ROCK, 0);
    EXPECT_EQ(rock->kind, BONUS_ROCK);
    EXPECT_EQ(rock->colour, 0);
    // The blend object exists even for a rock and is merely switched off, so code that uses it
    // needs no null check for rocks.
    ASSERT_TRUE(rock->blend);
    EXPECT_FALSE(rock->blend->IsEnabled());
    const OMesh* mesh = ChildMesh(*rock->body);
    // Either stone model is accepted, because the test does not fix which one the rock gets.
    EXPECT_TRUE(mesh == SharedMesh(GResources::MODEL_STONE) || mesh == SharedMesh(GResources::MODEL_STONE2));
    // Turned -90 degrees about x: its y axis points along the old z.
    EXPECT_NEAR(rock->body->GetAxis(1).y, 0.0f, 1e-5);
}
