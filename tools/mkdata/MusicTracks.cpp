/*
 * Composes the background tunes as MIDI files from a small table: each row gives a home key, a
 * scale, a chord plan and a seed. Chords lays the plan out one chord a bar, Setup puts tempo and
 * instruments at tick 0, and Bar then adds the notes of each bar to a Score shared by the four
 * parts. One MkRandom runs through the bars of a tune in order, so an added, dropped or reordered
 * draw changes the rest of that tune. MakeMusicTracks writes the encoded results and stops at the
 * first failure.
 */
#include "MusicTracks.h"

#include "Manifest.h"
#include "MkRandom.h"
#include "MidiFile.h"

#include "platform/PFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {
constexpr int TICKS_PER_QUARTER = 480;
// Four quarters to a bar: 1920 ticks, and 240 to an eighth, the grid on which the harp and marimba
// notes start.
constexpr uint32_t BAR = 4 * TICKS_PER_QUARTER;
constexpr uint32_t EIGHTH = TICKS_PER_QUARTER / 2;

// General MIDI programs, counted from 0.
constexpr int PROGRAM_MARIMBA = 12;
constexpr int PROGRAM_ACOUSTIC_BASS = 32;
constexpr int PROGRAM_HARP = 46;
constexpr int PROGRAM_WARM_PAD = 89;

// Counted from 0. Channel 9, which General MIDI keeps for percussion, must stay out of this list.
enum Channel { HARP = 0, MARIMBA = 1, PAD = 2, BASS = 3 };

constexpr int CC_VOLUME = 7;
constexpr int CC_PAN = 10;
constexpr int CC_REVERB = 91;

constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> MINOR = {0, 2, 3, 5, 7, 8, 10};

struct Tune {
    MkMusicTrack track;
    int home;  // MIDI key of the home note, around middle C
    bool minor;
    std::vector<int> verse;  // chord roots as scale steps, one per bar
    int verses;
    std::vector<int> ending; // back to the home chord
    uint32_t seed;
};

const std::vector<Tune>& Tunes()
{
    static const std::vector<Tune> tunes = {
        {{"sounds/reef.mid", 80}, 60, false, {0, 5, 3, 4, 0, 5, 1, 4}, 3, {0, 5, 3, 4, 0, 3, 4, 0}, 11},
        {{"sounds/kelp.mid", 72}, 57, true, {0, 5, 2, 6, 0, 5, 3, 4}, 3, {0, 5, 6, 0}, 23},
        {{"sounds/lagoon.mid", 88}, 53, false, {0, 2, 3, 0, 5, 3, 4, 4}, 4, {0, 2, 3, 0, 5, 3, 4, 0}, 37},
    };
    return tunes;
}

// The key of scale step `step` (any integer) above home.
int Degree(const Tune& tune, int step)
{
    const std::array<int, 7>& scale = tune.minor ? MINOR : MAJOR;
    // Rounds down for negative steps too, so the index below stays within 0 to 6. Step -1 gives
    // octave -1 and index 6: in major that is home - 12 + 11, one semitone under home. Plain
    // division would give octave 0 and index -1.
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    return tune.home + 12 * octave + scale[static_cast<size_t>(step - 7 * octave)];
}

class Score {
public:
    explicit Score(uint32_t end) : end(end) {}

    // Notes ring at most to the end, so the loop starts clean.
    void Note(int channel, uint32_t at, uint32_t length, int key, int velocity)
    {
        if (at >= end) {
            return;
        }
        // Both events go in together, so the list is not in time order: a long note's end comes
        // before the start of notes added after it.
        events.push_back(MidiNoteOn(at, channel, key, velocity));
        events.push_back(MidiNoteOff(std::min(at + length, end), channel, key));
    }

    std::vector<MkMidiEvent> events;
    uint32_t end;
};

std::vector<int> Chords(const Tune& tune)
{
    std::vector<int> bars;
    for (int n = 0; n < tune.verses; ++n) {
        bars.insert(bars.end(), tune.verse.begin(), tune.verse.end());
    }
    bars.insert(bars.end(), tune.ending.begin(), tune.ending.end());
    return bars;
}

void Setup(Score& score, int beatsPerMinute)
{
    score.events.push_back(MidiTempo(0, beatsPerMinute));
    // A pan of 64 is the middle, so the harp sits a little to the left, the marimba to the right,
    // and pad and bass in the centre.
    const struct {
        int channel, program, volume, pan;
    } parts[] = {
        {HARP, PROGRAM_HARP, 92, 44},
        {MARIMBA, PROGRAM_MARIMBA, 78, 86},
        {PAD, PROGRAM_WARM_PAD, 64, 64},
        {BASS, PROGRAM_ACOUSTIC_BASS, 96, 64},
    };
    for (const auto& part : parts) {
        score.events.push_back(MidiProgram(0, part.channel, part.program));
        score.events.push_back(MidiController(0, part.channel, CC_VOLUME, part.volume));
        score.events.push_back(MidiController(0, part.channel, CC_PAN, part.pan));
        score.events.push_back(MidiController(0, part.channel, CC_REVERB, 70));
    }
}

// One bar over the chord on scale step root; last marks the bar that closes the loop.
void Bar(Score& score, const Tune& tune, MkRandom& random, uint32_t start, int root, bool last, int& melodyStep)
{
    // Every other scale step makes the triad, and the scale decides whether it sounds major or
    // minor. In reef, root 5 gives steps 5, 7 and 9, keys 69, 72 and 76.
    const int chord[3] = {Degree(tune, root), Degree(tune, root + 2), Degree(tune, root + 4)};
    for (int key : chord) {
        score.Note(PAD, start, BAR, key, 40);
    }
    score.Note(BASS, start, 3 * TICKS_PER_QUARTER, chord[0] - 24, 72);
    if (!last) {
        // The fifth on the fourth beat leads into the next bar; the last bar leaves that beat to
        // the pad.
        score.Note(BASS, start + 3 * TICKS_PER_QUARTER, TICKS_PER_QUARTER, Degree(tune, root + 4) - 24, 64);
    }

    // The harp climbs and falls through the chord in eighths, or in the last bar just rolls it.
    const int pattern[8] = {chord[0], chord[2], chord[0] + 12, chord[1] + 12,
                            chord[2] + 12, chord[1] + 12, chord[0] + 12, chord[2]};
    for (int n = 0; n < (last ? 4 : 8); ++n) {
        score.Note(HARP, start + n * EIGHTH, 2 * EIGHTH, pattern[n], 46 + random.Below(12));
    }
    if (last) {
        return;
    }

    // The marimba wanders over the pentatonic steps an octave up, each phrase
    // starting on the chord's root.
    static const int RHYTHMS[][4] = {{0, 3, 4, 6}, {0, 2, 4, -1}, {0, 4, 6, 7}, {-1, -1, -1, -1}, {2, 4, 5, -1}};
    // The row of four -1 leaves the marimba silent for the bar.
    const int* rhythm = RHYTHMS[random.Below(5)];
    const auto pentatonic = [&tune](int step) {
        int degree = ((step % 7) + 7) % 7;
        return tune.minor ? degree != 1 && degree != 5 : degree != 3 && degree != 6;
    };
    bool first = true;
    for (int n = 0; n < 4; ++n) {
        if (rhythm[n] < 0) {
            continue;
        }
        if (first) {
            melodyStep = 7 + root;
            first = false;
        } else {
            int move = random.Below(5) - 2;
            melodyStep = std::max(7, std::min(14, melodyStep + move));
            // Home lies at both ends of the range, 7 and 14, and is pentatonic, so this walk ends
            // without leaving it. In major, step 10 with a move of 0 goes up to 11.
            while (!pentatonic(melodyStep)) {
                melodyStep += move < 0 ? -1 : 1;
            }
        }
        score.Note(MARIMBA, start + static_cast<uint32_t>(rhythm[n]) * EIGHTH, 2 * EIGHTH, Degree(tune, melodyStep),
                   58 + random.Below(14));
    }
}
}

const std::vector<MkMusicTrack>& MusicTracks()
{
    static const std::vector<MkMusicTrack> tracks = [] {
        std::vector<MkMusicTrack> list;
        for (const Tune& tune : Tunes()) {
            list.push_back(tune.track);
        }
        return list;
    }();
    return tracks;
}

std::vector<uint8_t> ComposeMusicTrack(size_t index)
{
    if (index >= Tunes().size()) {
        // An unknown index gives no bytes, which MakeMusicTracks treats as a failure.
        return {};
    }
    const Tune& tune = Tunes()[index];
    const std::vector<int> chords = Chords(tune);
    const uint32_t end = static_cast<uint32_t>(chords.size()) * BAR;
    Score score(end);
    Setup(score, tune.track.beatsPerMinute);
    MkRandom random(tune.seed);
    int melodyStep = 7;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        Bar(score, tune, random, static_cast<uint32_t>(bar) * BAR, chords[bar], bar + 1 == chords.size(), melodyStep);
    }
    return EncodeMidiFormat0(TICKS_PER_QUARTER, std::move(score.events), end);
}

bool MakeMusicTracks(const std::string& outDir)
{
    for (size_t n = 0; n < Tunes().size(); ++n) {
        const std::string path = outDir + "/" + MkWrittenName(Tunes()[n].track.gameName);
        const std::vector<uint8_t> bytes = ComposeMusicTrack(n);
        if (bytes.empty() || !PWriteFileAtomic(path, bytes.data(), bytes.size(), PPathOrigin::USER)) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
