/*
 * Checks how bubble visuals are built from a colour and a kind, and how they behave afterwards. A
 * visual built as shared uses the mesh of a model held by g_Resources, so several tests compare
 * raw mesh and texture pointers: an equal pointer means shared, a different one an own copy. Where
 * a shared mesh or texture could be altered, its state is noted first and compared at the end.
 * Time passes only through Update calls with fixed steps.
 */
#include "app/visuals/GCreateBubbleVisual.h"

#include "BubbleVisualFixture.h"
#include "app/visuals/GVColorDestroyBonus.h"
#include "app/visuals/GVExplodeBombsBonus.h"
#include "app/visuals/GVFinishLevelBonus.h"
#include "app/visuals/GVMultiplyScoreBonus.h"
#include "app/visuals/GVRemoveLineBonus.h"
#include "app/visuals/GVRepaintBonus.h"
#include "app/visuals/GVRock.h"
#include "app/visuals/GVShowPathBonus.h"
#include "app/visuals/GVSupermanBonus.h"
#include "app/visuals/GVTimerBombBonus.h"
#include "app/visuals/GVTurtleBonus.h"
#include "game/GBonusID.h"
#include "game/GColorDestroyBonus.h"
#include "game/GIVisualSpace.h"
#include "game/GSoundId.h"
#include "scene/OGroupModel.h"

#include <cmath>
#include <typeinfo>

namespace {
// Null when the group has no first child. The pointer does not keep the mesh alive, so fetch it
// again after an Update: a wobble puts another mesh in place.
const OMesh* ChildMesh(const OGroupModel& group)
{
    const OPtr<OModel> child = group.GetChild(0);
    return child ? child->GetMeshHandle().Get() : nullptr;
}

const OGroupModel& Shared(short model) { return static_cast<const OGroupModel&>(*g_Resources.GetModel(model)); }

const OTexture* Slot(const OGroupModel& body, int slot)
{
    return GroupMaterial(body)->GetTextureSlot(slot).Get();
}

float Length(const OVector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
} // namespace

TEST_F(BubbleVisualTest, TheFactoryMakesTheClassOfEachKind)
{
    // One row per kind that must be built: exact class, model whose mesh is shared, and whether
    // shine and glow exist. The class is a reference because std::type_info cannot be copied.
    const struct {
        int kind;
        const std::type_info& type;
        short model;
        bool overlays;
    } cases[] = {
        {BONUS_PLAIN, typeid(GVBubble), GResources::MODEL_SPHERE, true},
        {BONUS_REMOVE_LINE, typeid(GVRemoveLineBonus), GResources::MODEL_REMOVE_LINE, true},
        {BONUS_MULTIPLY_SCORE, typeid(GVMultiplyScoreBonus), GResources::MODEL_MULTIPLY, true},
        {BONUS_FINISH_LEVEL, typeid(GVFinishLevelBonus), GResources::MODEL_LEVEL_UP, false},
        {BONUS_SHOW_PATH, typeid(GVShowPathBonus), GResources::MODEL_SHOW_PATH, true},
        {BONUS_TIMER_BOMB, typeid(GVTimerBombBonus), GResources::MODEL_BOMB, false},
        {BONUS_COLOR_DESTROY, typeid(GVColorDestroyBonus), GResources::MODEL_DESTROY_COLOUR, true},
        {BONUS_EXPLODE_BOMBS, typeid(GVExplodeBombsBonus), GResources::MODEL_EXPLODE_BOMBS, true},
        {BONUS_REPAINT, typeid(GVRepaintBonus), GResources::MODEL_REPAINT, true},
        {BONUS_TURTLE, typeid(GVTurtleBonus), GResources::MODEL_TURTLE, true},
        {BONUS_SUPERMAN, typeid(GVSupermanBonus), GResources::MODEL_SUPERMAN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<GVBubble> visual = GCreateBubbleVisual(-1, c.kind, true);
        ASSERT_TRUE(visual);
        // typeid of the dereferenced pointer gives the run-time class, so a class derived from the
        // listed one fails too, which a dynamic_cast would let through.
        EXPECT_EQ(typeid(*visual), c.type);
        EXPECT_EQ(visual->kind, c.kind);
        EXPECT_EQ(visual->state, GVB_IDLE);
        EXPECT_EQ(visual->axisLengths, nullptr);
        EXPECT_EQ(ChildMesh(*visual->body), ChildMesh(Shared(c.model)));
        EXPECT_EQ(static_cast<bool>(visual->shine), c.overlays);
        EXPECT_EQ(static_cast<bool>(visual->glow), c.overlays);
        // Colour -1 is built as 0 (superman carries the joker).
        EXPECT_EQ(visual->colour, c.kind == BONUS_SUPERMAN ? 13 : 0);
        // The plain body blends from the start; a bonus body once a state asks.
        EXPECT_EQ(visual->blend->IsEnabled(), c.kind == BONUS_PLAIN);
        // Remove-line lies turned -90 degrees about x, the others 180 degrees.
        const float yz = visual->body->GetAxis(1).z;
        // The y axis (0, 1, 0) turned by an angle about x has z = sin(angle): sin(-90) = -1 for
        // remove-line and sin(180) = 0 for the others. The tolerance covers the rounding in float.
        EXPECT_NEAR(yz, c.kind == BONUS_REMOVE_LINE ? -1.0f : 0.0f, 1e-5);
    }
    EXPECT_EQ(GCreateBubbleVisual(0, BONUS_ROCK, true), nullptr);
    EXPECT_EQ(GCreateBubbleVisual(0, -1, true), nullptr);
    EXPECT_EQ(GCreateBubbleVisual(0, 12, true), nullptr);
}

TEST_F(BubbleVisualTest, TheSceneMakesUncreatedVisualsForTheRules)
{
    for (int kind = BONUS_PLAIN; kind <= BONUS_ROCK; ++kind) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<GIVBubble> made = scene->CreateBubbleVisual(kind);
        const auto* visual = dynamic_cast<const GVBubble*>(made.get());
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(typeid(*visual), typeid(*GNewBubbleVisual(kind)));
        // Picking the class and creating the visual are two steps: after the first the object
        // still has kind 0 and no body, whatever kind was asked for.
        EXPECT_EQ(visual->kind, 0);
        EXPECT_FALSE(visual->body);
    }
    // Here an unknown kind falls back to the plain class, where GCreateBubbleVisual returns null
    // for the same 12.
    EXPECT_EQ(typeid(*scene->CreateBubbleVisual(12)), typeid(GVBubble));
}

TEST_F(BubbleVisualTest, OwnMeshCopiesTheSphereAndRestoresThePrototype)
{
    const OGroupModel& prototype = Shared(GResources::MODEL_SPHERE);
    const uint32_t flags = prototype.GetChild(0)->GetFlags();
    const unsigned list = prototype.GetChild(0)->GetMesh().parts[0].displayList;
    auto a = GCreateBubbleVisual(1, BONUS_PLAIN, true);
    auto b = GCreateBubbleVisual(2, BONUS_PLAIN, true);
    EXPECT_EQ(ChildMesh(*a->body), ChildMesh(prototype));
    EXPECT_EQ(ChildMesh(*b->body), ChildMesh(prototype));

    auto own = GCreateBubbleVisual(1, BONUS_PLAIN, false);
    const OMesh* mesh = ChildMesh(*own->body);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh, ChildMesh(prototype));
    EXPECT_EQ(mesh->vertexCount, ChildMesh(prototype)->vertexCount);
    // The copy must not take over the prototype's display list: drawing that list would show the
    // prototype's vertices whatever happens to the copy's. Zero is never a valid list name in
    // OpenGL.
    EXPECT_EQ(mesh->parts[0].displayList, 0u);
    EXPECT_EQ(prototype.GetChild(0)->GetFlags(), flags);
    EXPECT_EQ(prototype.GetChild(0)->GetMesh().parts[0].displayList, list);
}

TEST_F(BubbleVisualTest, AFullWobbleLeavesTheSharedSphereAlone)
{
    const OMesh& shared = *ChildMesh(Shared(GResources::MODEL_SPHERE));
    const std::vector<OVector3> before(shared.vertices.get(), shared.vertices.get() + shared.vertexCount);
    auto visual = GCreateBubbleVisual(3, BONUS_PLAIN, true);
    visual->SetState(GVB_WOBBLE);
    bool deformed = false;
    double ms = 0.0;
    while (visual->state == GVB_WOBBLE && ms < 2000.0) {
        visual->Update(10.0);
        ms += 10.0;
        const OMesh& own = *ChildMesh(*visual->body);
        // Built on the shared mesh, the visual must have an own one by the first frame of the
        // wobble.
        EXPECT_NE(&own, &shared);
        deformed = deformed || !(own.vertices[0] == before[0]) || !(own.vertices[own.vertexCount / 2] == before[own.vertexCount / 2]);
    }
    EXPECT_EQ(visual->state, GVB_FINISHED);
    EXPECT_NEAR(ms, 620.0, 10.0);
    EXPECT_TRUE(deformed);
    EXPECT_EQ(std::vector<OVector3>(shared.vertices.get(), shared.vertices.get() + shared.vertexCount), before);
    // Leaving the wobble gives the own copy its round shape back.
    const OMesh& own = *ChildMesh(*visual->body);
    EXPECT_EQ(std::vector<OVector3>(own.vertices.get(), own.vertices.get() + own.vertexCount), before);
}

TEST_F(BubbleVisualTest, FinishLevelPicksOnlyTheLevelTextures)
{
    // The texture is 4 + stored colour: 0 gives 4 and 6 gives 10. Code 13 is stored as 6; -1 and
    // the other codes above 6 listed here fall back to 0. Without that, code 7 would reach 4 + 7 =
    // 11, the texture that belongs in slot 1.
    const struct {
        int code;
        int stored;
        short texture;
    } cases[] = {
        {-1, 0, 4},
        {0, 0, 4},
        {6, 6, 10},
        {13, 6, 10},
        {14, 0, 4},
        {7, 0, 4},
        {9, 0, 4},
        {12, 0, 4},
        {15, 0, 4},
    };
    const unsigned environmentLow = g_Resources.GetTexture(11)->flagsLow;
    const unsigned environmentHigh = g_Resources.GetTexture(11)->flagsHigh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto visual = GCreateBubbleVisual(c.code, BONUS_FINISH_LEVEL, true);
        EXPECT_EQ(visual->colour, c.stored);
        ASSERT_EQ(GroupMaterial(*visual->body)->textureCount, 2);
        EXPECT_EQ(Slot(*visual->body, 0), g_Resources.GetTexture(c.texture).Get());
        EXPECT_EQ(Slot(*visual->body, 0)->flagsLow, 0u);
        EXPECT_EQ(Slot(*visual->body, 0)->flagsHigh, OTexture::ENV_MODULATE);
        EXPECT_EQ(Slot(*visual->body, 1), g_Resources.GetTexture(11).Get());
    }
    for (short t = 11; t <= 16; ++t) {
        EXPECT_NE(g_Resources.GetTexture(t)->flagsLow | g_Resources.GetTexture(t)->flagsHigh, 0u) << t;
    }
    EXPECT_EQ(g_Resources.GetTexture(11)->flagsLow, environmentLow);
    EXPECT_EQ(g_Resources.GetTexture(11)->flagsHigh, environmentHigh);
}

TEST_F(BubbleVisualTest, SupermanIsGoldAndCarriesTheJoker)
{
    // The code has no effect, neither at creation nor in SetColor: 0, 4 and 14 end up as 13 too.
    for (int code : {0, 4, 13, 14}) {
        SCOPED_TRACE(code);
        auto visual = GCreateBubbleVisual(code, BONUS_SUPERMAN, true);
        visual->SetColor(code);
        EXPECT_EQ(visual->colour, 13);
        EXPECT_EQ(GroupMaterial(*visual->body)->diffuse, OVector4(0.7f, 0.5f, 0.2f, 1.0f));
        EXPECT_EQ(GroupMaterial(*visual->body)->specular, OVector4(0.7f, 0.5f, 0.2f, 1.0f));
        EXPECT_EQ(ChildMesh(*visual->body), ChildMesh(Shared(GResources::MODEL_SUPERMAN)));
    }
}

TEST_F(BubbleVisualTest, AJokerBonusOfTheRulesKeepsItsModel)
{
    // The bonus builds its visual in its constructor, through g_VisualSpace, so the scene has to
    // be set before and can be taken away right after.
    g_VisualSpace = scene.get();
    GColorDestroyBonus bonus(13, nullptr);
    g_VisualSpace = nullptr;
    const auto* visual = dynamic_cast<const GVBubble*>(bonus.Visual());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->kind, BONUS_COLOR_DESTROY);
    EXPECT_EQ(visual->colour, 13);
    EXPECT_EQ(ChildMesh(*visual->body), ChildMesh(Shared(GResources::MODEL_DESTROY_COLOUR)));
    EXPECT_NE(visual->axisLengths, nullptr);
}

TEST_F(BubbleVisualTest, OnlyRemoveLinePlaysItsAnimation)
{
    for (int kind = BONUS_REMOVE_LINE; kind <= BONUS_SUPERMAN; ++kind) {
        SCOPED_TRACE(kind);
        auto visual = GCreateBubbleVisual(0, kind, true);
        // One frame per child, in child order, so before[i] belongs to GetChild(i).
        std::vector<OMatrix4> before;
        for (uint32_t i = 0; i < visual->body->GetChildCount(); ++i) {
            before.push_back(visual->body->GetChild(i)->frame);
        }
        for (int i = 0; i < 30; ++i) {
            visual->Update(10.0);
        }
        bool moved = false;
        for (uint32_t i = 0; i < visual->body->GetChildCount(); ++i) {
            moved = moved || !(visual->body->GetChild(i)->frame == before[i]);
        }
        EXPECT_EQ(moved, kind == BONUS_REMOVE_LINE);
    }
}

TEST_F(BubbleVisualTest, AnArmedBombPulsesWithinItsBounds)
{
    auto visual = GCreateBubbleVisual(2, BONUS_TIMER_BOMB, true);
    auto* bomb = static_cast<GVTimerBombBonus*>(visual.get());
    EXPECT_FALSE(bomb->ticking);
    EXPECT_DOUBLE_EQ(bomb->pulseRate, 0.002);
    bomb->Update(10.0);
    EXPECT_DOUBLE_EQ(bomb->size, 1.0);

    bool sawFast = false;
    bool sawSlow = false;
    // Arming picks one of two starting rates, 0.005 growing or -0.002 shrinking. Several rounds
    // are needed to see both, and the flags after the loop demand it.
    for (int arming = 0; arming < 8; ++arming) {
        // Spoiled on purpose, so that the 1.0 below can come only from StartTicking.
        bomb->size = 0.5;
        (void)Played();
        bomb->StartTicking();
        EXPECT_TRUE(bomb->ticking);
        EXPECT_DOUBLE_EQ(bomb->size, 1.0);
        EXPECT_EQ(Played(), std::vector<int>{SOUND_BOMB_TICKING});
        const double rate = bomb->pulseRate;
        ASSERT_TRUE(rate == 0.005 || rate == -0.002) << rate;
        (rate > 0 ? sawFast : sawSlow) = true;
        // A step is 7 * 0.005 = 0.035 or 7 * 0.002 = 0.014. At 0.014 the 300 steps travel 4.2, and
        // one way between the bounds is 0.4, so even the slow pulse has room for four turns.
        const double dt = 7.0;
        double low = 1.0;
        double high = 1.0;
        int turns = 0;
        double last = rate;
        for (int i = 0; i < 300; ++i) {
            bomb->Update(dt);
            low = std::min(low, bomb->size);
            high = std::max(high, bomb->size);
            turns += (bomb->pulseRate > 0) != (last > 0) ? 1 : 0;
            last = bomb->pulseRate;
            // The pulse's scale replaces the one of the frame.
            ASSERT_NEAR(Length(bomb->body->GetAxis(0)), bomb->size, 1e-5);
        }
        // The pulse may pass a bound by one step at most: at 0.035 a step the size stays within
        // 0.765 and 1.235. The strict checks on 0.8 and 1.2 demand that both bounds really are
        // passed; 1e-9 absorbs rounding.
        const double step = dt * std::fabs(rate);
        EXPECT_GE(low, 0.8 - step - 1e-9);
        EXPECT_LT(low, 0.8);
        EXPECT_LE(high, 1.2 + step + 1e-9);
        EXPECT_GT(high, 1.2);
        EXPECT_GE(turns, 4);
    }
    EXPECT_TRUE(sawFast);
    EXPECT_TRUE(sawSlow);
}
