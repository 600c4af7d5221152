/*
 * Follows spray emitters at three levels: one emitter alone, the set of twenty in two columns, and
 * the set as the scene runs it. An emitter's Update counts a timer down and changes state once it
 * falls below 0, going from wait to travel to emit and back to wait. The set gives each emitter
 * its base, and the scene steps the set only while it is enabled. Timers are drawn at random in
 * part, so those checks use ranges widened by the length of one frame.
 */
#include "app/scene/GVParticleStreams.h"

#include "BubbleVisualFixture.h"
#include "app/visuals/GVGun.h"
#include "game/GBonusID.h"
#include "game/GGridConstants.h"
#include "render/OTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class ParticleStreamsTest : public BubbleVisualTest {
protected:
    ParticleStreamsTest()
    {
        scene->SetupLevel(nullptr, 9, 12, false);
        // Puts the fade cover in its finished mode, so that no fade is running while a test steps
        // the scene.
        scene->fadeCover.SetMode(GVFog::MODE_DONE);
    }
};

// Copies the values an update would change, so they can be compared after the emitters have moved
// on.
struct Snapshot {
    int state;
    double timer;
    OVector3 position;
};

std::vector<Snapshot> Take(const GVParticleStreams& streams)
{
    std::vector<Snapshot> all;
    for (const auto& e : streams.emitters) {
        all.push_back({e->state, e->timer, e->GetPosition()});
    }
    return all;
}
} // namespace

TEST_F(ParticleStreamsTest, AnEmitterCyclesFromItsBaseThroughTravelAndEmitToWait)
{
    GParticle p;
    EXPECT_EQ(p.state, PARTICLE_WAIT);
    EXPECT_EQ(p.timer, 0.0);
    EXPECT_EQ(p.colour, 0);
    p.Init();
    EXPECT_FLOAT_EQ(p.GetAxis(0).Length(), 0.25f);
    EXPECT_GT(p.GetMesh().vertexCount, 0);
    p.SetBase(-10.0, 4.0);

    // A fresh emitter travels as soon as any time passes.
    p.Update(0.5f);
    ASSERT_EQ(p.state, PARTICLE_TRAVEL);
    // The full 80 ms are set; the 0.5 ms by which the wait was overrun is not taken off.
    EXPECT_EQ(p.timer, 80.0);
    EXPECT_EQ(p.active, 1);
    EXPECT_EQ(p.emissionRate, 0.0f);
    EXPECT_EQ(p.GetPosition().x, -10.0f);
    EXPECT_EQ(p.GetPosition().y, 4.0f);
    // Toward (0, 0, -42) at 0.05 / 32 a millisecond.
    const OVector3 towards = OVector3(10.0f, -4.0f, -42.0f) * (1.0f / OVector3(10.0f, -4.0f, -42.0f).Length());
    EXPECT_NEAR(p.velocity.Length(), 0.0015625f, 1e-7f);
    // Dividing by the speed leaves the unit direction from the base (-10, 4, 0) to the goal, which
    // is (10, -4, -42) normalised.
    EXPECT_NEAR(p.velocity.x / 0.0015625f, towards.x, 1e-5f);
    EXPECT_NEAR(p.velocity.z / 0.0015625f, towards.z, 1e-5f);

    int frames = 0;
    while (p.state == PARTICLE_TRAVEL && frames < 100) {
        p.Update(10.0f);
        ++frames;
    }
    // 80 ms: the ninth frame of 10 ms takes the timer below 0, after 0.14 of travel.
    EXPECT_EQ(frames, 9);
    ASSERT_EQ(p.state, PARTICLE_EMIT);
    // The frame that overruns the timer still moves the emitter in full: 90 ms * 0.0015625 =
    // 0.140625, where 80 ms would give 0.125.
    EXPECT_NEAR((p.GetPosition() - OVector3(-10.0f, 4.0f, 0.0f)).Length(), 0.140625f, 1e-4f);
    EXPECT_EQ(p.active, 0);
    EXPECT_EQ(p.velocity.LengthSquared(), 0.0f);
    // The emission time is drawn from 700 to 2500 ms, and the frame that set it may already have
    // been taken off.
    EXPECT_GE(p.timer, 700.0 - 10.0);
    EXPECT_LE(p.timer, 2500.0);
    EXPECT_EQ(p.GetPoolSize(), GParticle::DROPLETS);
    EXPECT_EQ(p.emissionRate, 20.0f);
    EXPECT_EQ(p.lifetime, 2.0f);
    EXPECT_EQ(p.emissionSpeed, 2.5f);
    EXPECT_FLOAT_EQ(p.jitter, 0.9f);
    EXPECT_EQ(p.timeUnit, 1000.0f);
    EXPECT_FLOAT_EQ(p.startSize, 0.01f);
    EXPECT_FLOAT_EQ(p.endSize, 0.8f);
    EXPECT_EQ(p.blend.source.code, 1);
    EXPECT_EQ(p.blend.destination.code, 1);
    // Colour 0 of the table, opaque.
    EXPECT_EQ(p.material.diffuse, OVector4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.material.specular, OVector4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.colorRanges[0].start, OVector4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.colorRanges[0].end, OVector4(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(p.material.GetTextureSlot(0));
    EXPECT_EQ(p.material.GetTextureSlot(0)->GetImage(),
        g_Resources.GetTexture(GResources::TEXTURE_PARTICLE)->GetImage());
    EXPECT_EQ(p.material.GetTextureSlot(0)->flagsLow, 0u);
    EXPECT_EQ(p.material.GetTextureSlot(0)->flagsHigh, OTexture::ENV_MODULATE);
    EXPECT_FALSE(p.material.GetTextureSlot(1));
    // It sprays while hidden.
    p.Update(500.0f);
    EXPECT_GT(p.GetLiveCount(), 0u);

    // The frame count goes on from the travel loop; the limit only guards against an emitter that
    // never stops.
    while (p.state == PARTICLE_EMIT && frames < 1000) {
        p.Update(100.0f);
        ++frames;
    }
    ASSERT_EQ(p.state, PARTICLE_WAIT);
    EXPECT_EQ(p.active, 0);
    // The pause is at most 10 ms, and the 100 ms frame that began it may already have been taken
    // off, hence the lower limit.
    EXPECT_GE(p.timer, -100.0);
    EXPECT_LE(p.timer, 10.0);
    // The pause keeps the spray going.
    EXPECT_EQ(p.emissionRate, 20.0f);
    // Longer than the longest pause, so one update is sure to end it.
    p.Update(20.0f);
    ASSERT_EQ(p.state, PARTICLE_TRAVEL);
    // Each round starts at the base again, so the distance travelled does not add up from round to
    // round.
    EXPECT_EQ(p.GetPosition().x, -10.0f);
    EXPECT_EQ(p.GetPosition().z, 0.0f);
    EXPECT_EQ(p.emissionRate, 0.0f);

    // An unknown state is only stored, and nothing steps it.
    p.SetState(7);
    const double timer = p.timer;
    p.Update(50.0f);
    EXPECT_EQ(p.state, 7);
    EXPECT_EQ(p.timer, timer);
}

TEST_F(ParticleStreamsTest, InitMakesTwentyWaitingEmittersEachTimeAndPlacesTwoColumns)
{
    GVParticleStreams streams;
    EXPECT_FALSE(streams.enabled);
    EXPECT_TRUE(streams.emitters.empty());
    streams.Init(3, 4);
    // 30 ms outlast any first wait, so this emitter has left its wait state. If the second Init
    // kept the old emitters, the checks below would find it, or a count above twenty.
    streams.emitters[0]->Update(30.0f);
    streams.Init(9, 12);
    ASSERT_EQ(streams.emitters.size(), 20u);
    for (const auto& e : streams.emitters) {
        EXPECT_EQ(e->state, PARTICLE_WAIT);
        EXPECT_EQ(e->active, 0);
        EXPECT_LE(e->timer, 10.0);
    }
    streams.SetPosition(1.5, 20.0);
    EXPECT_EQ(streams.anchorX, 1.5f);
    EXPECT_EQ(streams.anchorY, 20.0f);
    const float d = g_GridDistance;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const OVector3 b = streams.emitters[static_cast<size_t>(i)]->base;
        EXPECT_EQ(b.x, i < 10 ? -10.0f : 10.0f);
        // Both columns count their rows from 1, one grid distance apart: index 13 is the fourth of
        // the right column, at -24 + 4 * d.
        EXPECT_NEAR(b.y, -24.0f + static_cast<float>(i % 10 + 1) * d, 1e-5f);
        EXPECT_EQ(b.z, 0.0f);
    }
}

TEST_F(ParticleStreamsTest, TheSceneBuildsPlacesAndStopsThemAndLeavesThemAloneWhileDisabled)
{
    GVParticleStreams& streams = scene->particleStreams;
    ASSERT_EQ(streams.emitters.size(), 20u);
    EXPECT_FALSE(streams.enabled);
    EXPECT_EQ(streams.fieldWidth, 9);
    EXPECT_EQ(streams.fieldHeight, 12);
    GVGun gun;
    gun.Init();
    gun.AddToScene();
    const OVector3 c = gun.Current()->body->GetPosition();
    // Attaching the gun hands the place of its current bubble to the streams as their anchor.
    EXPECT_EQ(streams.anchorX, c.x);
    EXPECT_EQ(streams.anchorY, c.y);
    EXPECT_EQ(streams.emitters[10]->base.x, 10.0f);

    const std::vector<Snapshot> before = Take(streams);
    // 20 frames of 16 ms are 320 ms, more than a wait and a travel together, so an emitter that
    // was stepped would show a difference.
    for (int frame = 0; frame < 20; ++frame) {
        scene->Update(16.0);
    }
    const std::vector<Snapshot> after = Take(streams);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].state, before[i].state);
        EXPECT_EQ(after[i].timer, before[i].timer);
        EXPECT_EQ(after[i].position, before[i].position);
    }

    streams.SetEnabled(true);
    scene->Update(16.0);
    // A single frame of 16 ms already exceeds the longest wait of 10 ms.
    EXPECT_EQ(streams.emitters[0]->state, PARTICLE_TRAVEL);
    scene->StopParticleStreams();
    EXPECT_FALSE(streams.enabled);
    // Switched on again, so that the next check tests ResetScene and not the stop above.
    streams.SetEnabled(true);
    scene->ResetScene();
    EXPECT_FALSE(streams.enabled);
}
