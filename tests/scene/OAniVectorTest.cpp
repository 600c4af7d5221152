/*
 * Exercises a keyframe track that blends three-component keys into a float target. SetRange writes
 * the target at once, and Advance moves on from there by the elapsed time divided by the time
 * scale. Keys sit behind a shared handle, so a change to them shows in each copy, while targets
 * are separate.
 */
#include "scene/OAniVector.h"

#include "TrackFixture.h"
#include "core/O3D.h"
#include "render/LogCapture.h"

#include <gtest/gtest.h>

namespace {
OAniVector ThreeKeyTrack()
{
    OAniVector track;
    track.SetTimes(3, Times({0.0f, 0.5f, 1.0f}));
    track.SetKeys(3, Keys<OVector3>({{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}, {2.0f, 0.0f, -2.0f}}));
    track.SetTimeScale(1000.0f);
    return track;
}
}

TEST(OAniVector, ApplyInterpolatesIntoThePosition)
{
    O3D node;
    node.SetPosition({9.0f, 9.0f, 9.0f});
    OAniVector track = ThreeKeyTrack();
    track.SetTarget(&node.frame.m[12]);
    // 125 / 1000 gives time 0.125, a quarter of the way from the key at 0 to the one at 0.5, hence
    // (0.5, 1, 1.5). Another 500 reaches 0.625, a quarter of the way from the second key to the
    // third: (2, 3, 4).
    track.Advance(125);
    EXPECT_EQ(node.GetPosition(), OVector3(0.5f, 1.0f, 1.5f));
    track.Advance(500);
    EXPECT_EQ(node.GetPosition(), OVector3(2.0f, 3.0f, 4.0f));
    // The track writes three floats from m[12], so the element after them must keep its 1.
    EXPECT_EQ(node.frame.m[15], 1.0f);

    // A copy shares the keys and writes into its own target.
    O3D other;
    OAniVector copy(track);
    copy.SetTarget(&other.frame.m[12]);
    EXPECT_EQ(copy.GetKeys().Get(), track.GetKeys().Get());
    copy.SetRange(0.5f, 0.5f);
    EXPECT_EQ(other.GetPosition(), OVector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(node.GetPosition(), OVector3(2.0f, 3.0f, 4.0f));
}

TEST(OAniVector, RoundTripAndDump)
{
    OAniVector track = ThreeKeyTrack();
    float target[3] = {};
    track.SetTarget(target);
    OAniVector back;
    RoundTrip(track, back);
    // A target is an address in memory, so reading leaves it null and the caller must set it
    // again.
    EXPECT_EQ(back.GetTarget(), nullptr);
    EXPECT_EQ(back.GetTimeScale(), 1000.0f);
    ASSERT_EQ(back.GetKeyValueCount(), 3);
    EXPECT_EQ(back.GetKeys()[1], OVector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(DumpText(back), "OAniVector:\n"
                              "nTimes   = 3\n"
                              "times[]  = { 0, 0.5, 1,  }\n"
                              "frames[] = {    0, 0, 0\n"
                              "   2, 4, 6\n"
                              "   2, 0, -2\n"
                              " }\n");
}

TEST(OAniVector, TransformKeysMovesTheSharedKeys)
{
    OAniVector track = ThreeKeyTrack();
    OAniVector copy = track;
    O3D node;
    node.RotateZ(3.14159265f / 2.0f);
    node.SetPosition({10.0f, 0.0f, 0.0f});
    copy.TransformKeys(node);
    // The quarter turn takes (2, 4, 6) to (-4, 2, 6), and the shift by 10 then gives (6, 2, 6).
    const OVector3 moved = track.GetKeys()[1];
    EXPECT_NEAR(moved.x, 6.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 6.0f, 1e-5f);
    EXPECT_EQ(track.GetKeys()[0], OVector3(10.0f, 0.0f, 0.0f));
}

// Field 11 shorter than the key times: the shorter count holds, with a log line.
TEST(OAniVector, ShortKeyArrayLimitsTheKeys)
{
    LogCapture log;
    OAniVector written;
    written.SetTimes(4, Times({0.0f, 0.25f, 0.5f, 1.0f}));
    written.SetKeys(2, Keys<OVector3>({{1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}));
    OAniVector back;
    RoundTrip(written, back);
    EXPECT_EQ(back.GetKeyCount(), 2);
    EXPECT_TRUE(log.Contains("OAniVector::Read: field 11: 2 key values for 4 key times; 2 keys used"));
    // -1 lies outside the two keys' x range of 1 to 3, so a track that wrote nothing would fail
    // too.
    float target[3] = {-1.0f, -1.0f, -1.0f};
    back.SetTarget(target);
    back.SetTimeScale(1000.0f);
    back.SetRange(0.0f, -1.0f);
    for (int i = 0; i < 8; ++i) {
        back.Advance(100);
        EXPECT_GE(target[0], 1.0f);
        EXPECT_LE(target[0], 3.0f);
    }

    // Through the interface: more times than keys never reads past the keys.
    OAniVector direct;
    direct.SetTimes(3, Times({0.0f, 0.5f, 1.0f}));
    direct.SetKeys(2, Keys<OVector3>({{1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}));
    target[0] = -1.0f;
    direct.SetTarget(target);
    // Time 0.75 falls between the second and third key times. The third has no key value, so
    // nothing is written and the target keeps its -1.
    direct.SetRange(0.75f, 0.75f);
    EXPECT_EQ(direct.GetUpperKey(), 2);
    EXPECT_EQ(target[0], -1.0f);
}
