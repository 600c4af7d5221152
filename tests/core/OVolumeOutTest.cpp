/*
 * Checks OVolumeOut against a fake sink that keeps a gain and a mute flag for each line. A control
 * acts on the line its kind selects, holds the device while it lives, and reports volume changes
 * through a callback.
 */
#include "core/OVolumeOut.h"
#include "support/FakeAudioSink.h"

#include <gtest/gtest.h>

namespace {
TEST(OVolumeOut, IsUnavailableWithoutADevice)
{
    FakeAudioSink sink;
    sink.deviceOpen = false;
    OVolumeOut control(OVolumeOut::KIND_EFFECTS, sink);
    EXPECT_FALSE(control.IsAvailable());
    EXPECT_EQ(control.GetVolume(), -1);
    EXPECT_EQ(control.GetMin(), -1);
    EXPECT_EQ(control.GetMax(), -1);
    EXPECT_EQ(control.GetSteps(), -1);
    // Without a device both calls must do nothing, so the sink keeps full gain and stays unmuted.
    control.SetVolume(100);
    control.Disable();
    EXPECT_EQ(sink.gains[0], P_AUDIO_GAIN_MAX);
    EXPECT_FALSE(sink.muted[0]);
}

TEST(OVolumeOut, DrivesOnlyItsOwnLine)
{
    FakeAudioSink sink;
    for (int kind = 0; kind < P_AUDIO_LINE_COUNT; ++kind) {
        OVolumeOut control(kind, sink);
        ASSERT_TRUE(control.IsAvailable());
        EXPECT_EQ(control.GetMin(), 0);
        EXPECT_EQ(control.GetMax(), 65535);
        // Each line gets its own value, so a write that lands on the wrong line shows up in the
        // checks after the loop.
        control.SetVolume(1000 + kind);
        EXPECT_EQ(control.GetVolume(), 1000 + kind);
        control.Disable();
        EXPECT_TRUE(sink.muted[kind]);
        EXPECT_EQ(control.GetVolume(), 1000 + kind) << "muting keeps the volume";
        control.Enable();
        EXPECT_FALSE(sink.muted[kind]);
    }
    EXPECT_EQ(sink.gains[0], 1000);
    EXPECT_EQ(sink.gains[1], 1001);
    EXPECT_EQ(sink.gains[2], 1002);
    EXPECT_EQ(sink.users, 0) << "each control releases the device";
}

TEST(OVolumeOut, IgnoresVolumesOutOfRange)
{
    FakeAudioSink sink;
    OVolumeOut control(OVolumeOut::KIND_MUSIC, sink);
    control.SetVolume(500);
    // Cut to 16 bits these would become 65535, 0 and 0, so a missing range check would replace the
    // 500.
    for (int bad : {-1, 65536, -65536}) {
        control.SetVolume(bad);
        EXPECT_EQ(control.GetVolume(), 500) << bad;
    }
    control.SetVolume(0);
    EXPECT_EQ(control.GetVolume(), 0);
    control.SetVolume(65535);
    EXPECT_EQ(control.GetVolume(), 65535);
}

TEST(OVolumeOut, NotifiesTheLastConstructedControlOfItsLine)
{
    // Static, so that the lambda can reach the list without a capture; it therefore has to be
    // cleared before use.
    static std::vector<std::pair<int, uint32_t>> notices;
    notices.clear();
    auto record = [](int volume, uint32_t data) { notices.emplace_back(volume, data); };
    FakeAudioSink sink;
    OVolumeOut first(OVolumeOut::KIND_MASTER, sink);
    first.SetCallback(record, 1);
    first.SetVolume(10);
    {
        OVolumeOut second(OVolumeOut::KIND_MASTER, sink);
        second.SetCallback(record, 2);
        first.SetVolume(20);
        OVolumeOut effects(OVolumeOut::KIND_EFFECTS, sink); // now the receiver, on another line
        effects.SetCallback(record, 3);
        // No notice for 30: the latest control is the only receiver, and it belongs to another
        // line.
        first.SetVolume(30);
    }
    // Nor for 40, as the role does not fall back to first when the later controls are destroyed.
    first.SetVolume(40); // the receiver has gone
    EXPECT_EQ(notices, (std::vector<std::pair<int, uint32_t>>{{10, 1}, {20, 2}}));
}
}
