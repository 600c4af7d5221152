/*
 * Checks a scale track that rebuilds the three axes of a target matrix from scale keys and, where
 * present, rotation keys, leaving the translation and the bottom row alone. The tests cover both
 * forms of the track, the dump text, and what a read does when the rotation keys are absent or
 * fewer than the key times. Absence is a valid form, whereas a short array limits the usable keys
 * and is logged.
 */
#include "scene/OAniScale.h"

#include "TrackFixture.h"
#include "core/OMatrix4.h"
#include "render/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float PI = 3.14159265f;

OAniScale Growing()
{
    OAniScale track;
    track.SetTimes(2, Times({0.0f, 1.0f}));
    // Uniform growth from 1 to 2 over 1000 ms, so the scale at t ms is 1 + t / 1000.
    track.SetScaleKeys(2, Keys<OVector3>({{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}}));
    track.SetTimeScale(1000.0f);
    return track;
}

OQuaternion AboutZ(float angle)
{
    OQuaternion q;
    return q.Set(std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f));
}
}

TEST(OAniScale, WithoutRotationKeysTheAxesBecomeTheScale)
{
    // The 0.3 turn is there to be lost: without rotation keys the axes are replaced, not
    // multiplied, so none of it may remain.
    OMatrix4 frame = OMatrix4::RotationZ(0.3f);
    frame.SetColumn(3, {4.0f, 5.0f, 6.0f});
    frame.m[3] = 0.125f;
    OAniScale track = Growing();
    track.SetTarget(&frame);
    track.Advance(500);
    // At 500 ms the scale is 1.5. The column and element 3 set above are carried over to show that
    // they are not touched.
    OMatrix4 expected = OMatrix4::Scaling({1.5f, 1.5f, 1.5f});
    expected.SetColumn(3, {4.0f, 5.0f, 6.0f});
    expected.m[3] = 0.125f;
    EXPECT_EQ(frame, expected);
}

TEST(OAniScale, RotationKeysTurnTheScaledAxes)
{
    OMatrix4 frame = OMatrix4::Translation({4.0f, 5.0f, 6.0f});
    OAniScale track;
    track.SetTimes(2, Times({0.0f, 1.0f}));
    // Both keys are equal in scale and in rotation, so interpolation at 0.5 gives the key itself
    // and the test isolates how the two are combined.
    track.SetScaleKeys(2, Keys<OVector3>({{2.0f, 3.0f, 4.0f}, {2.0f, 3.0f, 4.0f}}));
    track.SetRotationKeys(2, Keys<OQuaternion>({AboutZ(PI / 2.0f), AboutZ(PI / 2.0f)}));
    track.SetTarget(&frame);
    track.SetRange(0.5f, 0.5f);
    // R * diag(s): the x axis turns to +y with length 2, y to -x with length 3.
    const OVector3 columns[3] = {{0.0f, 2.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}};
    for (int c = 0; c < 3; ++c) {
        OVector3 axis = frame.GetColumn(c);
        EXPECT_NEAR(axis.x, columns[c].x, 1e-5f) << c;
        EXPECT_NEAR(axis.y, columns[c].y, 1e-5f) << c;
        EXPECT_NEAR(axis.z, columns[c].z, 1e-5f) << c;
    }
    EXPECT_EQ(frame.GetColumn(3), OVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(frame.m[15], 1.0f);
}

TEST(OAniScale, RoundTripAndDump)
{
    OAniScale track = Growing();
    track.SetRotationKeys(2, Keys<OQuaternion>({AboutZ(0.0f), AboutZ(PI)}));
    OAniScale back;
    RoundTrip(track, back);
    EXPECT_EQ(back.GetTarget(), nullptr);
    ASSERT_EQ(back.GetScaleKeyCount(), 2);
    ASSERT_EQ(back.GetRotationKeyCount(), 2);
    EXPECT_EQ(back.GetScaleKeys()[1], OVector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(back.GetRotationKeys()[0], AboutZ(0.0f));
    // Dumped from a track without rotation keys: the x, y, z, w heading still appears, with no
    // rows under it.
    EXPECT_EQ(DumpText(Growing()), "OAniScale:\n"
                                   "nTimes   = 2\n"
                                   "times[]  = { 0, 1,  }\n"
                                   "frames[] = {    x, y, z\n"
                                   "   1, 1, 1\n"
                                   "   2, 2, 2\n"
                                   "   x, y, z, w\n"
                                   " }\n");
}

// No field 42 is the valid track without rotation keys: nothing is logged.
TEST(OAniScale, MissingRotationKeysAreNoMismatch)
{
    LogCapture log;
    OAniScale written = Growing();
    OAniScale back;
    RoundTrip(written, back);
    EXPECT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(back.GetRotationKeyCount(), 0);
    EXPECT_TRUE(log.Lines().empty());

    // One rotation for two key times, unlike none at all, is a mismatch and cuts the track to one
    // key. The same reader object is reused, so its count of 2 must drop.
    written.SetRotationKeys(1, Keys<OQuaternion>({AboutZ(0.0f)}));
    RoundTrip(written, back);
    EXPECT_EQ(back.GetKeyCount(), 1);
    EXPECT_TRUE(log.Contains("OAniScale::Read: field 42: 1 key values for 2 key times; 1 keys used"));
}
