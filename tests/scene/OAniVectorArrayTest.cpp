/*
 * Tests a track that animates selected vertices of a caller's array: an index list names the
 * vertices and a frame array holds their positions for each key. Before the track may write, its
 * indices and frames have to fit the key count and the target's size; otherwise it is disabled and
 * the target stays untouched. Copies share the key data but can be given targets of their own.
 */
#include "scene/OAniVectorArray.h"

#include "TrackFixture.h"
#include "render/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Indices {2, 5}, two keys: vertex 2 from (0, 0, 0) to (4, 0, 0), vertex 5
// from (0, 1, 0) to (0, 1, 8).
OAniVectorArray TwoVertices()
{
    OAniVectorArray track;
    track.SetTimes(2, Times({0.0f, 1.0f}));
    track.SetIndices(2, Keys<int>({2, 5}));
    // Frames are stored key by key, with one entry per index in each: entries 0 and 1 belong to
    // key 0, entries 2 and 3 to key 1.
    track.SetFrames(4, Keys<OVector3>({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 8.0f}}));
    track.SetTimeScale(1000.0f);
    return track;
}

std::vector<OVector3> Mesh(int count)
{
    // No frame in these tests contains -1, so any vertex that still has this value was not
    // written.
    return std::vector<OVector3>(static_cast<size_t>(count), OVector3(-1.0f, -1.0f, -1.0f));
}
}

TEST(OAniVectorArray, ApplyWritesOnlyTheListedVertices)
{
    std::vector<OVector3> mesh = Mesh(8);
    OAniVectorArray track = TwoVertices();
    track.SetTarget(mesh.data(), 8);
    ASSERT_TRUE(track.IsUsable());
    // At 0.25, vertex 2 has gone a quarter of the way to x = 4 and vertex 5 a quarter of the way
    // to z = 8.
    track.Advance(250);
    for (int i = 0; i < 8; ++i) {
        if (i == 2) {
            EXPECT_EQ(mesh[2], OVector3(1.0f, 0.0f, 0.0f));
        } else if (i == 5) {
            EXPECT_EQ(mesh[5], OVector3(0.0f, 1.0f, 2.0f));
        } else {
            EXPECT_EQ(mesh[static_cast<size_t>(i)], OVector3(-1.0f, -1.0f, -1.0f)) << i;
        }
    }

    // A copy shares indices and frames and writes into its own array.
    std::vector<OVector3> other = Mesh(6);
    OAniVectorArray copy(track);
    copy.SetTarget(other.data(), 6);
    EXPECT_EQ(copy.GetFrames().Get(), track.GetFrames().Get());
    // Moves the copy's clock to its last key; the original's array must keep the pose from 250 ms.
    copy.SetRange(1.0f, 1.0f);
    EXPECT_EQ(other[5], OVector3(0.0f, 1.0f, 8.0f));
    EXPECT_EQ(mesh[5], OVector3(0.0f, 1.0f, 2.0f));
}

// Indices and frames that do not fit the target disable the track with one
// line and leave the target as it was.
TEST(OAniVectorArray, MalformedTracksAreDisabled)
{
    // Each case breaks one condition: 2 indices and 2 keys need 4 frames, and an index must be
    // from 0 to targetCount - 1, so 5 fails in a target of 5.
    struct Case {
        const char* name;
        int targetCount;
        int frameCount;
        std::vector<int> indices;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"too few frames", 8, 3, {2, 5}, "OAniVectorArray::Validate: 3 frames for 2 indices and 2 keys"},
        {"an index past the target", 5, 4, {2, 5}, "OAniVectorArray::Validate: index 1 is 5, outside the target of 5"},
        {"a negative index", 8, 4, {-1, 5}, "OAniVectorArray::Validate: index 0 is -1, outside the target of 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        OAniVectorArray track = TwoVertices();
        track.SetIndices(2, Keys<int>({c.indices[0], c.indices[1]}));
        // Passes the same four-entry array with the case's count, so only the stated number
        // differs.
        track.SetFrames(c.frameCount, track.GetFrames());
        std::vector<OVector3> mesh = Mesh(c.targetCount);
        track.SetTarget(mesh.data(), c.targetCount);
        EXPECT_FALSE(track.IsUsable());
        // Both ways of moving the clock are tried, since either could reach Apply.
        track.Advance(250);
        track.SetKey(1);
        for (const OVector3& v : mesh) {
            EXPECT_EQ(v, OVector3(-1.0f, -1.0f, -1.0f));
        }
        std::vector<std::string> lines = log.Lines();
        // Exactly one line, although the track was driven twice after being disabled: the fault is
        // reported once and not per step.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
}

TEST(OAniVectorArray, RoundTripAndDump)
{
    OAniVectorArray track = TwoVertices();
    OAniVectorArray back;
    RoundTrip(track, back);
    EXPECT_EQ(back.GetTarget(), nullptr);
    // The target is not part of the written data, so a track read back stays unusable until
    // SetTarget supplies one.
    EXPECT_FALSE(back.IsUsable());
    ASSERT_EQ(back.GetIndexCount(), 2);
    ASSERT_EQ(back.GetFrameCount(), 4);
    EXPECT_EQ(back.GetIndices()[1], 5);
    EXPECT_EQ(back.GetFrames()[3], OVector3(0.0f, 1.0f, 8.0f));
    std::vector<OVector3> mesh = Mesh(6);
    back.SetTarget(mesh.data(), 6);
    EXPECT_TRUE(back.IsUsable());
    // Only two of the four frames are printed: the rows follow the number of key times, not the
    // frame count.
    EXPECT_EQ(DumpText(back), "OAniVectorArray:\n"
                              "nTimes   = 2\n"
                              "times[]  = { 0, 1,  }\n"
                              "nIndices = 2\n"
                              "indices[]= { 2, 5,  }\n"
                              "frames[] = {    0, 0, 0\n"
                              "   0, 1, 0\n"
                              " }\n");

    // Frames without indices cannot be placed and are not read.
    OAniVectorArray framesOnly = TwoVertices();
    // The four frames remain in the written track, which lets the zero frame count below show that
    // the reader skips them.
    framesOnly.SetIndices(0, OArrayPtr<int>());
    OAniVectorArray framesBack;
    RoundTrip(framesOnly, framesBack);
    EXPECT_EQ(framesBack.GetIndexCount(), 0);
    EXPECT_EQ(framesBack.GetFrameCount(), 0);
}

TEST(OAniVectorArray, DumpStopsAtTheLastFrame)
{
    OAniVectorArray track;
    // Three key times would ask for three rows, but only two frames exist, so the frame count must
    // also bound the loop.
    track.SetTimes(3, Times({0.0f, 0.5f, 1.0f}));
    track.SetIndices(1, Keys<int>({0}));
    track.SetFrames(2, Keys<OVector3>({{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
    EXPECT_EQ(DumpText(track), "OAniVectorArray:\n"
                               "nTimes   = 3\n"
                               "times[]  = { 0, 0.5, 1,  }\n"
                               "nIndices = 1\n"
                               "indices[]= { 0,  }\n"
                               "frames[] = {    1, 2, 3\n"
                               "   4, 5, 6\n"
                               " }\n");
}
