/*
 * Checks the particle core from its record pool up to the GL calls it issues. The pool tests spawn
 * and kill by hand; the later ones drive Update, which ages and moves live particles, retires
 * expired ones and then emits new ones, and compare the live and free lists with hand-computed
 * counts, ages and colours. Time is passed in milliseconds and, with the default time unit of
 * 1000, becomes seconds inside the core. Expected values depend on the list order, newest first,
 * and on pointers to records that stay usable until the pool is resized.
 */
#include "scene/OPCore.h"

#include "ModelFixture.h"
#include "RecordedRenderer.h"
#include "platform/PRandom.h"
#include "render/OCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {
// Follows the next links from the head, so the result has the list's own order and its size can be
// checked against the count the core keeps separately.
std::vector<OParticle*> Live(const OPCore& core)
{
    std::vector<OParticle*> live;
    for (OParticle* p = core.GetLiveHead(); p != nullptr; p = p->next) {
        live.push_back(p);
    }
    return live;
}

std::vector<OParticle*> Free(const OPCore& core)
{
    std::vector<OParticle*> free;
    for (OParticle* p = core.GetFreeHead(); p != nullptr; p = p->next) {
        free.push_back(p);
    }
    return free;
}

// A core emitting from one triangle with normals (0, 0, 1), seeded, with
// particles that outlive every test unless it sets a lifetime.
class ParticleCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Corner and colour picks are random; seeding before each test gives it the same sequence
        // whichever tests ran earlier.
        PSeedRandom(26);
        BuildTriangle(core, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        core.lifetime = 1000.0f;
        core.SetPoolSize(1000);
    }
    OPCore core;
};
}

TEST(OPCoreDefaults, AsConstructed)
{
    OPCore core;
    EXPECT_EQ(core.GetPoolSize(), 0u);
    // With an empty pool there is no record to hand out, and Spawn reports that with null.
    EXPECT_EQ(core.Spawn(), nullptr);
    EXPECT_TRUE(core.depthTest.IsEnabled());
    EXPECT_EQ(core.depthTest.function, 1);
    EXPECT_EQ(core.depthTest.depthWrite, 0);
    EXPECT_TRUE(core.blend.IsEnabled());
    EXPECT_EQ(core.blend.source.operand, 1);
    EXPECT_EQ(core.blend.source.code, 3);
    EXPECT_EQ(core.blend.destination.operand, 0);
    EXPECT_EQ(core.blend.destination.code, 1);
    EXPECT_FALSE(core.alphaTest.IsEnabled());
    EXPECT_EQ(core.material.flags, 4);
    EXPECT_EQ(core.timeUnit, 1000.0f);
    EXPECT_EQ(core.emissionRate, 1000.0f);
    EXPECT_EQ(core.colorRangeCount, 1u);
    // The delta is end minus start, so the default range keeps its colour and loses all its alpha
    // over one phase.
    EXPECT_EQ(core.colorRanges[0].GetDelta(), OVector4(0.0f, 0.0f, 0.0f, -1.0f));
}

TEST(OPCorePool, SpawnAndKillMoveRecordsBetweenTheLists)
{
    OPCore core;
    core.SetPoolSize(1);
    OParticle* only = core.GetFreeHead();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->previous, nullptr);
    EXPECT_EQ(only->next, nullptr);

    core.SetPoolSize(3);
    std::vector<OParticle*> free = Free(core);
    ASSERT_EQ(free.size(), 3u);
    // A fresh free list runs through the records in memory order, which is why the first Spawn
    // below returns free[0].
    EXPECT_EQ(free[1], free[0] + 1);
    EXPECT_EQ(free[2]->previous, free[1]);

    OParticle* a = core.Spawn();
    OParticle* b = core.Spawn();
    OParticle* c = core.Spawn();
    EXPECT_EQ(a, free[0]);
    EXPECT_EQ(core.Spawn(), nullptr);
    EXPECT_EQ(core.GetLiveCount(), 3u);
    // Newest first.
    EXPECT_EQ(Live(core), (std::vector<OParticle*>{c, b, a}));
    EXPECT_TRUE(b->alive);

    core.Kill(b);
    // The second Kill of the same particle must change nothing. Linking b into the free list twice
    // would corrupt it, and the count would drop to 1 instead of 2.
    core.Kill(b);
    EXPECT_FALSE(b->alive);
    EXPECT_EQ(core.GetLiveCount(), 2u);
    EXPECT_EQ(Live(core), (std::vector<OParticle*>{c, a}));
    EXPECT_EQ(a->previous, c);
    EXPECT_EQ(Free(core), (std::vector<OParticle*>{b}));
    // This removes the live head, so a has to become the new head with no previous link. Killed
    // records go to the front of the free list, giving c before b, and the next Spawn reuses c.
    core.Kill(c);
    EXPECT_EQ(Live(core), (std::vector<OParticle*>{a}));
    EXPECT_EQ(a->previous, nullptr);
    EXPECT_EQ(Free(core), (std::vector<OParticle*>{c, b}));
    EXPECT_EQ(b->previous, c);
    EXPECT_EQ(core.Spawn(), c);

    // Two particles are live here; resizing drops them along with the free records, so earlier
    // pointers must not be used afterwards.
    core.SetPoolSize(0);
    EXPECT_EQ(core.GetLiveCount(), 0u);
    EXPECT_EQ(core.GetLiveHead(), nullptr);
    EXPECT_EQ(core.GetFreeHead(), nullptr);
}

// rate x seconds particles a step; the fraction carries over, and particles
// born in a step are not aged in it.
TEST_F(ParticleCore, EmissionCountsCarryTheRemainder)
{
    struct Case {
        float rate;
        float dt;
        std::vector<uint32_t> live;
    };
    // At 100 a second a step of 0.025 s is worth 2.5 particles: 2 are born and 0.5 is kept, then
    // 3, giving 2, 5, 7, 10. At 30 a second and 0.01 s the sum runs 0.3, 0.6, 0.9, 1.2, so the
    // first one appears in the fourth step.
    const std::vector<Case> cases = {
        {1000.0f, 16.0f, {16, 32, 48}},
        {100.0f, 25.0f, {2, 5, 7, 10}},
        {30.0f, 10.0f, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Resizing to the same number still empties the live list, so each case counts from zero.
        core.SetPoolSize(1000);
        core.emissionRate = c.rate;
        core.Update(0.0f);
        for (uint32_t expected : c.live) {
            core.Update(c.dt);
            EXPECT_EQ(core.GetLiveCount(), expected);
        }
    }
    core.SetPoolSize(1000);
    core.emissionRate = 1000.0f;
    core.Update(16.0f);
    core.Update(16.0f);
    const std::vector<OParticle*> live = Live(core);
    ASSERT_EQ(live.size(), 32u);
    for (size_t i = 0; i < live.size(); ++i) {
        // The list is newest first: the first 16 entries were born in the second step and have age
        // 0, the other 16 have aged by one step.
        EXPECT_EQ(live[i]->age, i < 16 ? 0.0f : 0.016f) << i;
    }
}

TEST_F(ParticleCore, ParticlesDieAtTheirLifetime)
{
    // Two a step, lifetime 1 in steps of 0.25: both of the first step die
    // together in the fifth, adjacent on the live list.
    core.lifetime = 1.0f;
    core.emissionRate = 8.0f;
    for (int step = 1; step <= 4; ++step) {
        core.Update(250.0f);
        EXPECT_EQ(core.GetLiveCount(), static_cast<uint32_t>(2 * step));
    }
    // Reaching the lifetime exactly is enough to die: 0.25 is exact in binary, so the first pair
    // is at 1.0 in step five. Two die and two are born, which holds the count at 8. A killed
    // record's next link leads into the free list, so the walk over the live list must not
    // continue through it.
    for (int step = 5; step <= 8; ++step) {
        core.Update(250.0f);
        EXPECT_EQ(core.GetLiveCount(), 8u);
        EXPECT_EQ(Live(core).size(), 8u);
        EXPECT_EQ(Free(core).size(), 992u);
        for (const OParticle* p : Live(core)) {
            EXPECT_LT(p->age, 1.0f);
        }
    }
}

TEST_F(ParticleCore, AFullPoolEmitsNothingUntilParticlesDie)
{
    core.SetPoolSize(10);
    core.lifetime = 0.02f;
    core.Update(16.0f);
    EXPECT_EQ(core.GetLiveCount(), 10u);
    // The six that found no record are lost, not kept for later.
    EXPECT_LT(core.GetEmissionAccumulator(), 1.0f);
    // The ages reach 0.001 and then 0.017, both below 0.02. An age above 0 shows that these are
    // still the first ten and not replacements.
    for (float dt : {1.0f, 16.0f}) {
        core.Update(dt);
        EXPECT_EQ(core.GetLiveCount(), 10u);
        for (const OParticle* p : Live(core)) {
            EXPECT_GT(p->age, 0.0f);
        }
    }
    // All ten die at 0.033 and ten new ones take their records.
    core.Update(16.0f);
    EXPECT_EQ(core.GetLiveCount(), 10u);
    // Age 0 throughout also proves the order within a step: expired particles are retired before
    // emission, otherwise the new ones would find no free record.
    for (const OParticle* p : Live(core)) {
        EXPECT_EQ(p->age, 0.0f);
    }
}

TEST_F(ParticleCore, EmissionLeavesTheCornersAlongTheNormalsThroughTheFrame)
{
    core.RotateX(3.14159265f / 2.0f);
    core.SetPosition({5.0f, 0.0f, 0.0f});
    core.emissionRate = 100.0f;
    core.Update(100.0f);
    ASSERT_EQ(core.GetLiveCount(), 10u);
    const OVector3 corners[3] = {core.frame.TransformPoint({0.0f, 0.0f, 0.0f}),
        core.frame.TransformPoint({1.0f, 0.0f, 0.0f}), core.frame.TransformPoint({0.0f, 1.0f, 0.0f})};
    // Column 2 is the frame's Z axis in world space, where the local normal (0, 0, 1) ends up
    // after the rotation; 10 is the default emission speed.
    const OVector3 up = core.frame.GetColumn(2) * 10.0f;
    std::set<int> used;
    for (const OParticle* p : Live(core)) {
        int found = -1;
        for (int c = 0; c < 3; ++c) {
            if ((p->position - corners[c]).Length() < 1e-5f) {
                found = c;
            }
        }
        EXPECT_GE(found, 0);
        used.insert(found);
        EXPECT_NEAR((p->velocity - up).Length(), 0.0f, 1e-5f);
        EXPECT_EQ(p->size, 0.5f);
        EXPECT_EQ(p->halfSize, 0.25f);
        EXPECT_EQ(p->color, OVector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    EXPECT_EQ(used.size(), 3u);

    // The next step moves them by velocity x seconds, shrinks and fades them.
    core.emissionRate = 0.0f;
    const OVector3 before = core.GetLiveHead()->position;
    core.Update(100.0f);
    const OParticle* p = core.GetLiveHead();
    EXPECT_NEAR((p->position - (before + up * 0.1f)).Length(), 0.0f, 1e-5f);
    // Size and colour follow the phase in seconds, not the share of the lifetime, which is 1000
    // here. After 0.1 s the size has gone a tenth of the way from 0.5 to 0.1, to 0.46, and alpha
    // from 1 to 0.9.
    EXPECT_NEAR(p->size, 0.5f - 0.4f * 0.1f, 1e-6f);
    EXPECT_NEAR(p->color.w, 0.9f, 1e-6f);
}

// Jitter from just above 0 stretches emission and sizes; ageing only from 0.001.
TEST_F(ParticleCore, JitterThresholds)
{
    core.SetPosition({0.0f, 0.0f, 0.0f});
    // All three corners coincide, so whichever corner is picked, any distance from (2, 3, 4) comes
    // from the jitter.
    BuildTriangle(core, {2.0f, 3.0f, 4.0f}, {2.0f, 3.0f, 4.0f}, {2.0f, 3.0f, 4.0f});
    core.jitter = 0.0005f;
    core.emissionRate = 100.0f;
    core.Update(100.0f);
    std::vector<OParticle*> live = Live(core);
    ASSERT_EQ(live.size(), 10u);
    const OVector3 offset = live[0]->position - OVector3(2.0f, 3.0f, 4.0f);
    EXPECT_NE(offset, 0.0f);
    std::vector<float> ages;
    std::set<float> sizes;
    for (const OParticle* p : live) {
        // One offset for the whole emission, within half the jitter factor.
        EXPECT_EQ(p->position, live[0]->position);
        EXPECT_LE(std::fabs(offset.x), 1.0005f / 2.0f);
        EXPECT_LE(std::fabs(offset.z), 1.0005f / 2.0f);
        EXPECT_GE(p->age, 0.0f);
        EXPECT_LE(p->age, 0.0005f);
        EXPECT_EQ(p->phase, p->age);
        EXPECT_GE(p->size, 0.5f);
        EXPECT_LE(p->size, 0.5f * 1.0005f);
        sizes.insert(p->size);
        ages.push_back(p->age);
    }
    EXPECT_GT(sizes.size(), 1u);
    core.emissionRate = 0.0f;
    core.Update(100.0f);
    for (size_t i = 0; i < live.size(); ++i) {
        // Exact equality is intended: at 0.0005 the jitter is below the ageing threshold, so every
        // particle gains the plain 0.1.
        EXPECT_EQ(live[i]->age, ages[i] + 0.1f);
    }

    core.jitter = 0.5f;
    core.Update(100.0f);
    std::set<float> steps;
    for (size_t i = 0; i < live.size(); ++i) {
        // Each particle's time step is stretched by a factor from 1 to 1 + jitter, here from 0.1
        // up to 0.15 s.
        const float step = live[i]->age - (ages[i] + 0.1f);
        EXPECT_GE(step, 0.1f - 1e-6f);
        EXPECT_LE(step, 0.15f + 1e-6f);
        steps.insert(step);
    }
    EXPECT_GT(steps.size(), 1u);
}

TEST_F(ParticleCore, ColorRangesArePickedOnceAndCycled)
{
    core.colorRanges[1].Set({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    core.colorRangeCount = 2;
    core.emissionRate = 100.0f;
    core.Update(200.0f);
    std::vector<OParticle*> live = Live(core);
    ASSERT_EQ(live.size(), 20u);
    std::vector<uint32_t> picked;
    for (const OParticle* p : live) {
        ASSERT_LT(p->colorRange, 2u);
        EXPECT_EQ(p->color, core.colorRanges[p->colorRange].start);
        picked.push_back(p->colorRange);
    }
    EXPECT_EQ(std::set<uint32_t>(picked.begin(), picked.end()).size(), 2u);

    core.emissionRate = 0.0f;
    core.Update(600.0f);
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i]->colorRange, picked[i]);
        const OPColorRange& range = core.colorRanges[picked[i]];
        // At phase 0.6 the red to blue range gives red 1 - 0.6 = 0.4 and blue 0.6.
        const OVector4 expected = range.start + range.GetDelta() * 0.6f;
        EXPECT_NEAR(live[i]->color.x, expected.x, 1e-6f);
        EXPECT_NEAR(live[i]->color.z, expected.z, 1e-6f);
    }
    // Past 1 the phase starts again.
    core.Update(600.0f);
    for (size_t i = 0; i < live.size(); ++i) {
        // The phase would be 1.2; it restarts at exactly 0 and the 0.2 beyond 1 is dropped.
        EXPECT_EQ(live[i]->phase, 0.0f);
        EXPECT_EQ(live[i]->color, core.colorRanges[picked[i]].start);
    }

    // A stored count past the array picks among the ten.
    core.SetPoolSize(1000);
    core.colorRangeCount = 50;
    core.emissionRate = 1000.0f;
    // 500 particles are enough for each of the ten ranges to be picked at least once with this
    // seed.
    core.Update(500.0f);
    std::set<uint32_t> all;
    for (const OParticle* p : Live(core)) {
        ASSERT_LT(p->colorRange, 10u);
        all.insert(p->colorRange);
    }
    EXPECT_EQ(all.size(), 10u);
}

// No normal to follow gives no motion, also in a record a dead particle left.
TEST_F(ParticleCore, MissingNormalsGiveNoVelocity)
{
    core.SetPoolSize(1);
    OParticle* stale = core.Spawn();
    // A recognisable leftover: the pool has a single record, so the next emission must reuse it,
    // and would keep (7, 7, 7) if the velocity were not cleared.
    stale->velocity.Set(7.0f, 7.0f, 7.0f);
    core.Kill(stale);
    BuildStripMesh(core, {1}, false, false);
    core.emissionRate = 10.0f;
    core.Update(100.0f);
    ASSERT_EQ(core.GetLiveHead(), stale);
    EXPECT_EQ(stale->velocity, OVector3(0.0f, 0.0f, 0.0f));

    core.SetPoolSize(30);
    BuildTriangle(core, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    OModelFace& face = core.GetMesh().parts[0].faces[0];
    // With one corner lacking its normal, particles born there stand still while the others move,
    // hence a count strictly between 0 and 30. Jitter is on to show that a missing direction does
    // not become NaN.
    face.normals[1] = nullptr;
    core.emissionRate = 300.0f;
    core.jitter = 0.25f;
    core.Update(100.0f);
    ASSERT_EQ(core.GetLiveCount(), 30u);
    int still = 0;
    for (const OParticle* p : Live(core)) {
        still += p->velocity == 0.0f ? 1 : 0;
        EXPECT_TRUE(std::isfinite(p->velocity.x));
    }
    EXPECT_GT(still, 0);
    EXPECT_LT(still, 30);
}

// A core with no faces emits nothing but ages, moves and draws what it has.
class ParticleCoreDraw : public RecordedRenderer {};

TEST_F(ParticleCoreDraw, CameraFacingQuadsWithTheCoresStates)
{
    OPCore core;
    core.SetPoolSize(4);
    OParticle* p = core.Spawn();
    p->position.Set(1.0f, 2.0f, 3.0f);
    p->velocity.Set(10.0f, 0.0f, 0.0f);
    p->SetSize(2.0f);
    core.colorRanges[0].Set({0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f});
    // Update recomputes the size from the start and end sizes, so both must be 2 for the size set
    // by hand to survive the step.
    core.endSize = 2.0f;
    core.startSize = 2.0f;
    core.Update(100.0f);
    EXPECT_EQ(core.GetLiveCount(), 1u);
    EXPECT_EQ(p->age, 0.1f);
    EXPECT_EQ(p->position, OVector3(2.0f, 2.0f, 3.0f));

    OCamera camera;
    camera.frame.SetIdentity();
    camera.RotateZ(3.14159265f / 2.0f);
    renderer->SetCamera(&camera);
    // Clearing after SetCamera leaves just the calls made by Draw in the recording.
    RecordingGL::Clear();
    core.Draw();
    const Calls calls = RecordingGL::Calls();
    // X = (0, 1, 0), Y = (-1, 0, 0), half size 1: A = (-1, 1, 0), B = (1, 1, 0).
    const Calls quad = {"glBegin(GL_QUADS)", "glColor4fv(0.5, 0.5, 0.5, 1)", "glTexCoord2fv(0, 0)",
        "glVertex3fv(3, 1, 3)", "glTexCoord2fv(1, 0)", "glVertex3fv(3, 3, 3)", "glTexCoord2fv(1, 1)",
        "glVertex3fv(1, 3, 3)", "glTexCoord2fv(0, 1)", "glVertex3fv(1, 1, 3)", "glEnd()"};
    EXPECT_TRUE(ContainsRun(calls, quad)) << Dump(calls);
    // A call that was not recorded yields the list's size, so a missing state call fails the
    // comparisons below.
    const auto at = [&calls](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    EXPECT_LT(at("glDepthMask(0)"), at("glBegin(GL_QUADS)"));
    EXPECT_LT(at("glBlendFunc(GL_DST_ALPHA, GL_ONE)"), at("glBegin(GL_QUADS)"));
    // After the model's own push and pop, a pair of the particles' own.
    EXPECT_EQ(RecordingGL::Count("glPushMatrix"), 2);
    EXPECT_EQ(calls.back(), "glPopMatrix");

    RecordingGL::Clear();
    // Switching the particles off must silence Draw completely, state changes and matrix calls
    // included, even though a particle is still live.
    core.drawParticles = 0;
    core.Draw();
    EXPECT_TRUE(RecordingGL::Calls().empty()) << Dump(RecordingGL::Calls());
}
