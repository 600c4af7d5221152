/*
 * Drives a rotation track over a caller's matrix and checks which elements it writes, what
 * survives writing and reading back, and how copies share keys. Most tests start from a quarter
 * turn about z over one second, so a time in milliseconds maps directly to an expected angle. The
 * target must outlive the track's use of it, because the track writes through the pointer.
 */
#include "scene/OAniRotate.h"

#include "TrackFixture.h"
#include "core/O3D.h"
#include "core/OMatrix4.h"
#include "render/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float PI = 3.14159265f;

OQuaternion AboutZ(float angle)
{
    // A unit quaternion holds half the angle; the scalar part comes first in Set, although the
    // dump prints it last.
    OQuaternion q;
    return q.Set(std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f));
}

OAniRotate QuarterTurn()
{
    OAniRotate track;
    track.SetTimes(2, Times({0.0f, 1.0f}));
    track.SetKeys(2, Keys<OQuaternion>({AboutZ(0.0f), AboutZ(PI / 2.0f)}));
    track.SetTimeScale(1000.0f);
    return track;
}

void ExpectRotationZ(const OMatrix4& m, float angle)
{
    OMatrix4 expected = OMatrix4::RotationZ(angle);
    // Only the 3 x 3 rotation block is compared; indices 3, 7 and 11 and the translation column
    // are left to the caller.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_NEAR(m.m[i], expected.m[i], 1e-5f) << i;
    }
}
}

TEST(OAniRotate, ApplyReplacesTheRotationOnly)
{
    OMatrix4 frame = OMatrix4::Translation({1.0f, 2.0f, 3.0f});
    // Element 0 lies in the rotation block and must be overwritten, while element 7 lies outside
    // it and must keep its value.
    frame.m[0] = 5.0f;
    frame.m[7] = 0.5f;
    OAniRotate track = QuarterTurn();
    track.SetTarget(&frame);
    // 500 / 1000 puts the clock at 0.5, halfway through the quarter turn, hence PI / 4.
    track.Advance(500);
    ExpectRotationZ(frame, PI / 4.0f);
    EXPECT_EQ(frame.GetColumn(3), OVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(frame.m[7], 0.5f);
    EXPECT_EQ(frame.m[15], 1.0f);
}

TEST(OAniRotate, RoundTripAndDump)
{
    OAniRotate track;
    track.SetTimes(2, Times({0.0f, 1.0f}));
    OQuaternion a;
    OQuaternion b;
    track.SetKeys(2, Keys<OQuaternion>({a.Set(1.0f, 0.0f, 0.0f, 0.0f), b.Set(0.0f, 0.0f, 1.0f, 0.0f)}));
    track.SetTimeScale(40.0f);
    OAniRotate back;
    RoundTrip(track, back);
    EXPECT_EQ(back.GetTarget(), nullptr);
    EXPECT_EQ(back.GetTimeScale(), 40.0f);
    ASSERT_EQ(back.GetKeyValueCount(), 2);
    EXPECT_EQ(back.GetKeys()[1], b);
    EXPECT_EQ(DumpText(back), "OAniRotate:\n"
                              "nTimes   = 2\n"
                              "times[]  = { 0, 1,  }\n"
                              "frames[] = {    x, y, z, w\n"
                              "   0, 0, 0, 1\n"
                              "   0, 1, 0, 0\n"
                              " }\n");

    // Field 21 is written even without keys, and reads back as none.
    OAniRotate empty;
    // Starts with two keys so that the read has something to clear.
    OAniRotate emptyBack = QuarterTurn();
    RoundTrip(empty, emptyBack);
    EXPECT_EQ(emptyBack.GetKeyValueCount(), 0);
    EXPECT_FALSE(emptyBack.GetKeys());
}

TEST(OAniRotate, TransformKeysTurnsTheSharedKeys)
{
    OAniRotate track = QuarterTurn();
    OAniRotate copy(track);
    O3D node;
    node.frame = OMatrix4::RotationZ(PI / 2.0f);
    node.SetPosition({5.0f, 5.0f, 5.0f});
    // Called on the copy but checked through the original, which sees the change because both hold
    // one key array.
    copy.TransformKeys(node);
    OMatrix4 frame;
    frame.SetIdentity();
    track.SetTarget(&frame);
    // SetRange applies the pose at its start at once, so no Advance is needed. Key 0 goes from 0
    // to PI / 2 and key 1 from PI / 2 to PI.
    track.SetRange(0.0f, 0.0f);
    ExpectRotationZ(frame, PI / 2.0f);
    track.SetRange(1.0f, 1.0f);
    ExpectRotationZ(frame, PI);
}

TEST(OAniRotate, ShortKeyArrayLimitsTheKeys)
{
    LogCapture log;
    OAniRotate written = QuarterTurn();
    // Three times against two rotations: the read lowers the key count to the shorter array, so no
    // key lacks a value.
    written.SetTimes(3, Times({0.0f, 0.5f, 1.0f}));
    written.SetKeys(2, Keys<OQuaternion>({AboutZ(0.0f), AboutZ(1.0f)}));
    OAniRotate back;
    RoundTrip(written, back);
    EXPECT_EQ(back.GetKeyCount(), 2);
    EXPECT_TRUE(log.Contains("OAniRotate::Read: field 21: 2 key values for 3 key times; 2 keys used"));
}
