/*
 * Sends requests to the music player from the test thread and checks which calls its worker thread
 * makes on a sequencer. Most tests use a Player, which joins the music object to a fake sink, a
 * fake sequencer and a folder of tiny MIDI files; the last test renders real audio to disk. The
 * worker acts in its own time, so a test first waits for an effect it can observe, such as a
 * number of opens or a few polls, and then asserts. Tests that load a whole list lend their player
 * to g_Music and take it back before it is destroyed.
 */
#include "core/OMusic.h"
#include "render/LogCapture.h"
#include "platform/PFile.h"
#include "platform/PMixerDevice.h"
#include "support/FakeAudioSink.h"
#include "support/FakeSequencer.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"
#include "platform/PSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace {
constexpr int FAST_POLL_MS = 10;

// A condition for FakeSequencer::WaitFor: the last call was this one.
auto LastIs(const std::string& call)
{
    // The text is captured by value so that the condition owns it. The empty check comes first
    // because back() on an empty vector is undefined.
    return [call](const std::vector<std::string>& calls) { return !calls.empty() && calls.back() == call; };
}

// A player on fakes, with its tracks in a temporary folder.
struct Player {
    // Members are destroyed in reverse order, so music goes first, while the sink whose volume it
    // puts back still exists.
    TempFolder folder;
    FakeAudioSink sink;
    std::shared_ptr<FakeSequencer> sequencer = std::make_shared<FakeSequencer>();
    std::unique_ptr<OMusic> music = std::make_unique<OMusic>(sink, sequencer, FAST_POLL_MS);

    std::string Track(int id) const { return folder.Path() + "/t" + std::to_string(id) + ".mid"; }

    void AddTracks(int count)
    {
        for (int id = 0; id < count; ++id) {
            // The file has to exist before AddTrack, which refuses a missing one. A failed
            // assertion leaves only this helper, not the test that called it.
            folder.Write("t" + std::to_string(id) + ".mid", TinyMidi());
            ASSERT_TRUE(music->AddTrack(id, Track(id)));
        }
    }

    // Lets the worker look at the sequencer a few times on its own.
    void SeveralPolls() const { ASSERT_TRUE(music->WaitForPolls(3, 20000)); }
};

TEST(OMusic, RandomPlayOpensOneOfTheTracks)
{
    Player p;
    p.AddTracks(5);
    std::set<std::string> tracks;
    for (int id = 0; id < 5; ++id) {
        tracks.insert(p.Track(id));
    }
    std::set<std::string> chosen;
    for (size_t round = 1; round <= 20; ++round) {
        p.music->Play(OMusic::RANDOM_TRACK);
        // Opens add up over the rounds, so round n waits for n of them; only then is the last one
        // this round's choice.
        ASSERT_TRUE(p.sequencer->WaitForOpens(round));
        EXPECT_EQ(tracks.count(p.sequencer->Opens().back()), 1u);
        chosen.insert(p.sequencer->Opens().back());
    }
    // With even draws, twenty equal ones have a chance of about 5 in 10^14, so this does not fail
    // by bad luck.
    EXPECT_GT(chosen.size(), 1u) << "twenty draws from five tracks";
    EXPECT_TRUE(p.sequencer->WaitFor(LastIs("play")));
    EXPECT_TRUE(p.music->IsPlaying());
}

TEST(OMusic, PlaysNothingWithoutTheTrack)
{
    Player p;
    p.music->Play(OMusic::RANDOM_TRACK); // no tracks
    p.AddTracks(1);
    p.music->Play(3);
    p.music->Play(0);
    // Requests are served in order, so once track 0 is open the two earlier ones have been passed
    // over. The exact list then shows that they opened nothing.
    ASSERT_TRUE(p.sequencer->WaitForOpens(1));
    EXPECT_EQ(p.sequencer->Opens(), (std::vector<std::string>{p.Track(0)}));
}

TEST(OMusic, AnEndedTrackIsFollowedByAnother)
{
    Player p;
    p.AddTracks(3);
    p.music->Play(1);
    ASSERT_TRUE(p.sequencer->WaitForOpens(1));
    // Without these polls the next check could pass merely because the worker had not looked yet.
    p.SeveralPolls();
    EXPECT_EQ(p.sequencer->Opens().size(), 1u) << "a sounding track is left alone";
    // No request follows: the worker itself has to notice the silence and open a track.
    p.sequencer->EndTrack();
    ASSERT_TRUE(p.sequencer->WaitForOpens(2));
    EXPECT_TRUE(p.sequencer->WaitFor(LastIs("play")));
}

TEST(OMusic, NothingStartsAgainAfterStop)
{
    Player p;
    p.AddTracks(2);
    p.music->Play(0);
    ASSERT_TRUE(p.sequencer->WaitForOpens(1));
    p.music->Stop();
    ASSERT_TRUE(p.sequencer->WaitFor(LastIs("close")));
    // The sequencer is silent now, and the worker must not take that for the end of a track.
    p.SeveralPolls();
    EXPECT_EQ(p.sequencer->Opens().size(), 1u);
    EXPECT_FALSE(p.music->IsPlaying());
    p.music->Resume(); // stopped: nothing
    p.music->Pause();
    p.music->Play(1);
    // Play(1) also serves as a marker. When its open arrives, the earlier Resume and Pause would
    // have reached the sequencer, so counts of zero mean something.
    ASSERT_TRUE(p.sequencer->WaitForOpens(2));
    EXPECT_EQ(p.sequencer->Count("resume"), 0);
    EXPECT_EQ(p.sequencer->Count("pause"), 0);
}

TEST(OMusic, PausesOnceAndStaysPaused)
{
    Player p;
    p.AddTracks(1);
    p.music->Pause(); // not playing: nothing
    p.music->Play(0);
    p.music->Pause();
    p.music->Pause();
    // Asked without waiting: the answer has to follow the request, whether or not the worker has
    // reached the sequencer.
    EXPECT_TRUE(p.music->IsPaused());
    ASSERT_TRUE(p.sequencer->WaitFor(LastIs("pause")));
    p.sequencer->EndTrack(); // even a silent sequencer is not advanced while paused
    p.SeveralPolls();
    EXPECT_EQ(p.sequencer->Opens().size(), 1u);
    EXPECT_EQ(p.sequencer->Count("pause"), 1);
    p.music->Resume();
    EXPECT_FALSE(p.music->IsPaused());
    // LastIs would not do here. The track has ended, so the worker may open the next one right
    // after the resume, and another call would then be last.
    EXPECT_TRUE(p.sequencer->WaitFor([](const std::vector<std::string>& c) {
        return std::find(c.begin(), c.end(), "resume") != c.end();
    }));
}

TEST(OMusic, ServesRequestsInTheOrderMade)
{
    Player p;
    p.AddTracks(2);
    for (int round = 0; round < 50; ++round) {
        // The round before ended by waiting for its pause, so the record can be emptied here.
        // Alternating the two tracks makes an open left over from another round show up as the
        // wrong path.
        p.sequencer->Clear();
        p.music->Stop();
        p.music->Play(round % 2);
        p.music->Pause();
        ASSERT_TRUE(p.sequencer->WaitFor(LastIs("pause")));
        EXPECT_EQ(p.sequencer->Opens(), (std::vector<std::string>{p.Track(round % 2)}));
    }
}

TEST(OMusic, AddTrackRefusesAMissingFile)
{
    Player p;
    EXPECT_FALSE(p.music->AddTrack(0, p.folder.Path() + "/missing.mid"));
    p.music->Play(0);
    p.SeveralPolls();
    EXPECT_TRUE(p.sequencer->Opens().empty());
}

TEST(OMusic, LoadsTheMidiFilesOfTheSoundsFolder)
{
    Player p;
    // A current folder far longer than 1000 characters.
    std::string deep = p.folder.Path();
    for (int level = 0; level < 5; ++level) {
        // Each level adds a slash and 250 characters, 1255 in all, while a single name stays below
        // the usual limit of 255.
        deep += "/" + std::string(250, static_cast<char>('a' + level));
    }
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    for (const char* name : {"a.mid", "B.MID", "c.midi", "d.txt"}) {
        // Write takes a path relative to the temporary folder, so that prefix and its slash are
        // cut off.
        p.folder.Write(deep.substr(p.folder.Path().size() + 1) + "/Sounds/" + name, TinyMidi());
    }
    g_Music = p.music.get();
    GLoadMusicList();
    g_Music = nullptr;
    // Ids follow the sorted names: a.mid is 0 and B.MID is 1, while c.midi and d.txt get none.
    // Asking for the highest id first means a wrongly added third track would be in the list
    // before a.mid opens.
    p.music->Play(2);
    p.music->Play(1);
    p.music->Play(0);
    ASSERT_TRUE(p.sequencer->WaitForOpens(2));
    EXPECT_EQ(p.sequencer->Opens(), (std::vector<std::string>{deep + "/Sounds/B.MID", deep + "/Sounds/a.mid"}));
}

TEST(OMusic, ReloadingTheListLeavesExactlyTheNewTracks)
{
    Player p;
    g_Music = p.music.get();
    for (int round = 0; round < 30; ++round) {
        // Clears away the y0.mid of the round before, which would otherwise join the three new
        // files.
        std::filesystem::remove_all(p.folder.Path() + "/sounds");
        for (const char* name : {"x0.mid", "x1.mid", "x2.mid"}) {
            p.folder.Write(std::string("sounds/") + name, TinyMidi());
        }
        GLoadMusicList();
        std::filesystem::remove_all(p.folder.Path() + "/sounds");
        p.folder.Write("sounds/y0.mid", TinyMidi());
        GLoadMusicList();

        p.sequencer->Clear();
        // The first load filled ids 0 to 2 and the second had one file, so 2 and 1 must find
        // nothing and only 0 may open.
        p.music->Play(2);
        p.music->Play(1);
        p.music->Play(0);
        ASSERT_TRUE(p.sequencer->WaitForOpens(1));
        EXPECT_EQ(p.sequencer->Opens(), (std::vector<std::string>{p.folder.Path() + "/sounds/y0.mid"}));
    }
    g_Music = nullptr;
}

TEST(OMusic, DestructionClosesTheTrackAndPutsTheVolumeBack)
{
    Player p;
    p.sink.gains[1] = 50000;
    // This player is built after the gain was set, so 50000 is the value it finds and has to put
    // back.
    p.music = std::make_unique<OMusic>(p.sink, p.sequencer, FAST_POLL_MS);
    p.AddTracks(1);
    p.music->SetVolume(1000);
    EXPECT_EQ(p.sink.gains[1], 1000);
    p.music->Play(0);
    ASSERT_TRUE(p.sequencer->WaitForOpens(1));
    p.music.reset();
    // Read without waiting: the destructor returns after the worker has ended, so the close is
    // already recorded.
    EXPECT_EQ(p.sequencer->Calls().back(), "close");
    EXPECT_EQ(p.sink.gains[1], 50000);
    EXPECT_EQ(p.sink.users, 0);
}

// The destructor gives a stuck worker its wait and then leaves it running,
// with the device kept open for it.
TEST(OMusic, DestructionLeavesAStuckWorkerBehind)
{
    // The number is also part of the log text expected below, so the two change together.
    constexpr int SHORT_WAIT_MS = 20;
    TempFolder folder;
    folder.Write("t0.mid", TinyMidi());
    LogCapture log;
    FakeAudioSink sink;
    // Shared ownership matters here, since the worker left behind still calls the sequencer after
    // the player is gone.
    auto sequencer = std::make_shared<FakeSequencer>();
    auto music = std::make_unique<OMusic>(sink, sequencer, FAST_POLL_MS, SHORT_WAIT_MS);
    ASSERT_TRUE(music->AddTrack(0, folder.Path() + "/t0.mid"));
    sequencer->SetBlockOpen(true);
    music->Play(0);
    // The worker must be inside the blocked call first; otherwise it could see the quit in time
    // and end normally.
    ASSERT_TRUE(sequencer->WaitInOpen());
    music.reset();
    EXPECT_TRUE(log.Contains("OMusic::~OMusic: the music worker did not end within 20 ms; left to finish alone"));
    EXPECT_EQ(sink.users, 1) << "the device stays open for the worker left running";
    sequencer->SetBlockOpen(false);
    // The worker notices the quit as soon as its call returns.
    EXPECT_TRUE(sequencer->WaitFor(LastIs("close")));
}

// Through SDL_mixer and the soundfont, on SDL's disk driver.
TEST(OMusic, PlaysAMidiFileWithTheSoundfont)
{
    TempFolder folder;
    folder.Write("sounds/tiny.mid", TinyMidi());
    const std::string output = folder.Path() + "/music.raw";
    // SDL reads these variables when it opens the audio device, so they are set before the player
    // is built.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        OMusic music;
        ASSERT_TRUE(PDefaultAudioDevice().IsOpen());
        // A MIDI file holds notes, not samples, so the synthesiser needs a soundfont to make any
        // sound.
        EXPECT_FALSE(PDefaultAudioDevice().GetSoundFont().empty());
        ASSERT_TRUE(music.AddTrack(0, PAbsolutePath("sounds/tiny.mid")));
        music.SetVolume(65535);
        music.Play(0);
        EXPECT_GT(WaitForLoud(output, 500, 1000), 1000);
        music.Stop();
    }
}
}
