/*
 * Tests the clock that the tracks share, using a subclass whose Apply only records the key pair
 * and fraction it was given. Advance divides a step by the time scale, wraps the time into the
 * unit, finds the surrounding keys and calls Apply; SetRange and the key calls move the same clock
 * directly. A table of cases checks the resulting time, upper key, fraction, finished flag and
 * number of Apply calls. Further tests cover degenerate keys, copying, clearing and reading.
 */
#include "scene/OAni.h"

#include "TrackFixture.h"
#include "core/O3D.h"
#include "render/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace {
// The clock alone: records the pair of keys and the fraction of each Apply.
class ProbeTrack : public OAni {
public:
    struct Pose {
        int key;
        float fraction;
    };
    // The upper key and the fraction describe a pose fully: the lower key is the one before, and
    // the fraction runs from 0 there to 1 at the upper key.
    void Apply() override { poses.push_back({GetUpperKey(), GetFraction()}); }
    std::vector<Pose> poses;
};

ProbeTrack ThreeKeys(float timeScale)
{
    ProbeTrack track;
    track.SetTimes(3, Times({0.0f, 0.5f, 1.0f}));
    track.SetTimeScale(timeScale);
    // Setting key times can itself apply a pose, so the record is emptied to let each test count
    // only its own calls.
    track.poses.clear();
    return track;
}

// Holds the state expected after run has finished; applies counts the poses over the whole of run,
// not just its last call.
struct ClockCase {
    const char* name;
    std::function<void(ProbeTrack&)> run;
    float time;
    int key;
    float fraction;
    bool finished;
    int applies;
};
}

TEST(OAni, Construction)
{
    ProbeTrack track;
    EXPECT_EQ(track.GetTimeScale(), 1.0f);
    EXPECT_EQ(track.GetKeyCount(), 0);
    EXPECT_FALSE(track.GetKeyTimes());
    EXPECT_EQ(track.GetRangeStart(), 0.0f);
    EXPECT_EQ(track.GetRangeEnd(), FLT_MAX);
    EXPECT_FALSE(track.IsFinished());
    EXPECT_FALSE(track.IsPaused());
}

// Key times {0, 0.5, 1}, time scale 500 unless a case sets another.
TEST(OAni, ClockTable)
{
    const std::vector<ClockCase> cases = {
        {"step onto the middle key", [](ProbeTrack& t) { t.Advance(250); }, 0.5f, 1, 1.0f, false, 1},
        {"then into the second interval",
         [](ProbeTrack& t) {
             // 250 / 500 = 0.5, then 100 / 500 adds 0.2. In the interval from 0.5 to 1 the
             // fraction is (0.7 - 0.5) / 0.5 = 0.4.
             t.Advance(250);
             t.Advance(100);
         },
         0.7f, 2, 0.4f, false, 2},
        {"a zero time scale becomes 1",
         [](ProbeTrack& t) {
             // A zero divisor would give no usable time; with 1 in its place the step of 0.25
             // counts as 0.25 units.
             t.SetTimeScale(0.0f);
             t.Advance(0.25f);
         },
         0.25f, 1, 0.5f, false, 1},
        {"a long step is cut to 20000 ms",
         [](ProbeTrack& t) {
             // 20000 / 100000 = 0.2; the uncut step would have reached 0.6.
             t.SetTimeScale(100000.0f);
             t.Advance(60000);
         },
         0.2f, 1, 0.4f, false, 1},
        {"a paused track stands",
         [](ProbeTrack& t) {
             t.SetPaused(true);
             t.Advance(100);
         },
         0.0f, 1, 0.0f, false, 0},
        {"the wrapped clock loops over the unit",
         [](ProbeTrack& t) {
             // The time itself runs on to 1.25, and only the wrapped value 0.25 is used to find
             // the keys, giving 0.25 / 0.5 = 0.5.
             t.SetTimeScale(1000.0f);
             t.Advance(1250);
         },
         1.25f, 1, 0.5f, false, 1},
        {"a range finishes one call after passing its end",
         [](ProbeTrack& t) {
             // Four steps reach 1.2, past the end at 1, and are still applied. The fifth only sets
             // finished: the time stays and no pose is added, so the five poses are one from
             // SetRange and four from Advance.
             t.SetTimeScale(1000.0f);
             t.SetRange(0.0f, 1.0f);
             for (int i = 0; i < 4; ++i) {
                 t.Advance(300);
             }
             EXPECT_FALSE(t.IsFinished());
             t.Advance(300);
         },
         1.2f, 1, 0.4f, true, 5},
        {"a wrapping range ends in the next unit",
         [](ProbeTrack& t) {
             // An end below the start means the next unit, so 0.2 is stored as 1.2. The clock
             // jumps to the start, 0.7.
             t.SetRange(0.7f, 0.2f);
             EXPECT_FLOAT_EQ(t.GetRangeEnd(), 1.2f);
         },
         0.7f, 2, 0.4f, false, 1},
        {"range 1 to 1 shows the last key",
         [](ProbeTrack& t) {
             // Exactly 1 must not wrap to 0 here, or the first key would be shown instead of the
             // last.
             t.SetRange(1.0f, 1.0f);
             EXPECT_EQ(t.GetWrappedTime(), 1.0f);
         },
         1.0f, 2, 1.0f, false, 1},
        {"range 0 to 0 shows the first key", [](ProbeTrack& t) { t.SetRange(0.0f, 0.0f); }, 0.0f, 1, 0.0f, false,
         1},
        {"a negative start only clears finished",
         [](ProbeTrack& t) {
             // The first Advance passes 0.1 and the second finishes. The negative start then
             // leaves time, end and pose count alone; its end argument of 5 is ignored too.
             t.SetRange(0.0f, 0.1f);
             t.Advance(100);
             t.Advance(100);
             ASSERT_TRUE(t.IsFinished());
             t.SetRange(-1.0f, 5.0f);
             EXPECT_FLOAT_EQ(t.GetRangeEnd(), 0.1f);
         },
         0.2f, 1, 0.4f, false, 2},
        {"rewind keeps finished",
         [](ProbeTrack& t) {
             // Rewind returns the time to the range start and zeroes the wrapped time and the
             // fraction without calling Apply. The two poses come from SetRange and the first
             // Advance; the upper key stays at 2 from that step.
             t.SetRange(0.5f, 0.5f);
             t.Advance(100);
             t.Advance(100);
             t.Rewind();
             EXPECT_EQ(t.GetWrappedTime(), 0.0f);
         },
         0.5f, 2, 0.0f, true, 2},
        {"SetKey clamps to the last key and applies the last pose",
         [](ProbeTrack& t) {
             // The step leaves upper key 1 and fraction 0.4. SetKey moves the time to 1, the last
             // key's, but applies with that same pair, since keys are not searched again until the
             // clock next runs.
             t.Advance(100);
             t.SetKey(10);
         },
         1.0f, 1, 0.4f, false, 2},
        {"NextKey goes to the upper key of the wrapped time",
         [](ProbeTrack& t) {
             // 350 / 500 = 0.7 lies between keys 1 and 2, so the time becomes that of key 2.
             t.Advance(350);
             t.NextKey();
         },
         1.0f, 2, 0.4f, false, 2},
        {"PreviousKey goes to the lower key",
         [](ProbeTrack& t) {
             // From the same 0.7 the lower key is 1, at 0.5.
             t.Advance(350);
             t.PreviousKey();
         },
         0.5f, 2, 0.4f, false, 2},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh track for each case, so no clock state leaks from one to the next.
        ProbeTrack track = ThreeKeys(500.0f);
        c.run(track);
        EXPECT_NEAR(track.GetTime(), c.time, 1e-5f);
        EXPECT_EQ(track.GetUpperKey(), c.key);
        EXPECT_NEAR(track.GetFraction(), c.fraction, 1e-5f);
        EXPECT_EQ(track.IsFinished(), c.finished);
        EXPECT_EQ(static_cast<int>(track.poses.size()), c.applies);
    }
}

TEST(OAni, TimeScaleIsStoredWhenReplaced)
{
    ProbeTrack track = ThreeKeys(0.0f);
    track.Advance(0.1f);
    EXPECT_EQ(track.GetTimeScale(), 1.0f);
    // Not only zero is replaced: 0.5 also reads back as 1 after the step.
    track.SetTimeScale(0.5f);
    track.Advance(0.1f);
    EXPECT_EQ(track.GetTimeScale(), 1.0f);
}

TEST(OAni, FindKeyOutsideTheKeysUsesTheFirstPair)
{
    ProbeTrack track;
    track.SetTimes(3, Times({0.25f, 0.5f, 0.75f}));
    track.SetTimeScale(1000.0f);
    // 0.1 lies before the first key at 0.25, so no interval contains it; the search falls back to
    // upper key 1 with fraction 0.
    track.SetRange(0.1f, -1.0f);
    EXPECT_EQ(track.GetUpperKey(), 1);
    EXPECT_EQ(track.GetFraction(), 0.0f);
    // 0.1 + 0.8 = 0.9 lies past the last key at 0.75 and gets the same fallback, not the last
    // pose.
    track.Advance(800);
    EXPECT_NEAR(track.GetWrappedTime(), 0.9f, 1e-5f);
    EXPECT_EQ(track.GetUpperKey(), 1);
    EXPECT_EQ(track.GetFraction(), 0.0f);
}

// Keys the clock cannot interpolate between never reach the target.
TEST(OAni, DegenerateKeysApplyNothingOrFractionZero)
{
    // One key has no partner to interpolate with, so none of these calls may reach Apply.
    ProbeTrack single;
    single.SetTimes(1, Times({0.5f}));
    single.Advance(100);
    single.SetKey(0);
    single.FirstKey();
    single.NextKey();
    single.PreviousKey();
    EXPECT_TRUE(single.poses.empty());

    // Leaves upper key 2 behind before the times shrink to one; applying with it would address
    // keys that are gone.
    ProbeTrack shrunk = ThreeKeys(1000.0f);
    shrunk.Advance(800);
    ASSERT_EQ(shrunk.GetUpperKey(), 2);
    shrunk.SetTimes(1, Times({0.0f}));
    shrunk.poses.clear();
    shrunk.SetKey(0);
    EXPECT_TRUE(shrunk.poses.empty());

    ProbeTrack equal;
    // The first two times coincide, so their interval has length 0 and dividing by it must be
    // avoided. The single pose comes from SetTimes itself.
    equal.SetTimes(3, Times({0.0f, 0.0f, 1.0f}));
    ASSERT_EQ(equal.poses.size(), 1u);
    EXPECT_EQ(equal.poses[0].key, 1);
    EXPECT_EQ(equal.poses[0].fraction, 0.0f);

    ProbeTrack notANumber;
    // Comparisons with NaN are false, so neither whether a pose is applied nor how often is fixed
    // here; only its fraction must be 0.
    notANumber.SetTimes(2, Times({0.0f, std::nanf("")}));
    notANumber.Advance(0.5f);
    for (const ProbeTrack::Pose& pose : notANumber.poses) {
        EXPECT_EQ(pose.fraction, 0.0f);
    }
}

TEST(OAni, CopySharesTheKeyTimes)
{
    ProbeTrack track = ThreeKeys(500.0f);
    track.Advance(100);
    ProbeTrack copy;
    copy = track;
    EXPECT_EQ(copy.GetKeyTimes().Get(), track.GetKeyTimes().Get());
    // The two owners are the track and its copy, so assignment shares the array instead of
    // duplicating it.
    EXPECT_EQ(track.GetKeyTimes().GetCount(), 2);
    EXPECT_EQ(copy.GetTime(), track.GetTime());
    EXPECT_EQ(copy.GetTimeScale(), 500.0f);
    EXPECT_EQ(copy.GetRangeEnd(), track.GetRangeEnd());
}

TEST(OAni, ClearKeepsTheClock)
{
    ProbeTrack track = ThreeKeys(500.0f);
    track.Advance(100);
    track.Clear();
    EXPECT_EQ(track.GetKeyCount(), 0);
    EXPECT_FALSE(track.GetKeyTimes());
    // The end stays at the last key time, 1, and does not return to the FLT_MAX of a new track.
    EXPECT_EQ(track.GetRangeEnd(), 1.0f);
    EXPECT_NEAR(track.GetTime(), 0.2f, 1e-6f);
    EXPECT_EQ(track.GetTimeScale(), 500.0f);
}

TEST(OAni, BaseFieldsRoundTripAndDump)
{
    ProbeTrack track = ThreeKeys(250.0f);
    track.SetPaused(true);
    ProbeTrack back;
    RoundTrip(track, back);
    EXPECT_EQ(back.GetTimeScale(), 250.0f);
    EXPECT_TRUE(back.IsPaused());
    ASSERT_EQ(back.GetKeyCount(), 3);
    EXPECT_EQ(back.GetKeyTimes()[1], 0.5f);
    EXPECT_EQ(DumpText(back), "nTimes   = 3\ntimes[]  = { 0, 0.5, 1,  }\n");

    ProbeTrack empty;
    // Filled beforehand, so the zero count shows that reading an empty track removes existing
    // keys.
    ProbeTrack emptyBack = ThreeKeys(1.0f);
    RoundTrip(empty, emptyBack);
    EXPECT_EQ(emptyBack.GetKeyCount(), 0);
    EXPECT_EQ(DumpText(emptyBack), "nTimes   = 0\ntimes[]  = {  }\n");
}

TEST(OAni, ReadRefusesWhatIsNoChunk)
{
    ProbeTrack track = ThreeKeys(500.0f);
    OChunkReader closed;
    // A failed read still drops the three old keys, so the caller must not expect the previous
    // track to survive it.
    EXPECT_FALSE(track.Read(closed, 0));
    EXPECT_EQ(track.GetKeyCount(), 0);
}
