/*
 * Builds short mono sound effects from arithmetic alone and writes each as a 16-bit WAV file. A
 * number picks a recipe from a table; the recipe adds tones and filtered noise to an Effect, which
 * sums them in one buffer of doubles and at the end fades, scales and rounds that buffer to
 * samples. The random generator inside an Effect feeds both the noise and the random choices of a
 * recipe, so the order in which voices are added is part of the result. Seeds depend only on the
 * number, so a repeated run draws the same values.
 */
#include "SoundEffects.h"

#include "Manifest.h"
#include "MkRandom.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
constexpr double TWO_PI = 6.283185307179586;

// A tone gliding exponentially from fromHz to toHz over its length.
struct Tone {
    double startMs = 0;
    double lengthMs = 100;
    // Both frequencies must be above zero, because the glide raises their ratio to a power. Equal
    // values give a steady pitch.
    double fromHz = 440;
    double toHz = 440;
    double amplitude = 1;
    double attackMs = 2;
    double decayMs = 0; // time constant of the exponential decay; 0 holds
    int harmonics = 1;
    double harmonicFall = 0.5; // each harmonic's amplitude relative to the one below
    double vibratoHz = 0;
    double vibratoDepth = 0; // fraction of the frequency
    double tremoloHz = 0;
    double tremoloDepth = 0; // fraction of the amplitude
};

// Noise between lowHz and highHz (lowHz 0: low-passed only).
struct Hiss {
    double startMs = 0;
    double lengthMs = 100;
    double lowHz = 0;
    double highHz = 1000;
    double amplitude = 1;
    double attackMs = 1;
    double decayMs = 0;
    double wobbleHz = 0;
    double wobbleDepth = 0; // 1: the wobble reaches silence
    int poles = 1;          // steepness above highHz, 6 dB an octave each
};

// Level of a voice t milliseconds after its start: a linear rise, then an exponential fall
// measured from the end of the attack, so the two meet at 1 without a step. With attackMs 2 and
// decayMs 60 the level is 1 at 2 ms and about 0.37 at 62 ms.
double Envelope(double t, double lengthMs, double attackMs, double decayMs)
{
    double level = attackMs > 0 && t < attackMs ? t / attackMs : 1.0;
    if (decayMs > 0 && t > attackMs) {
        level *= std::exp(-(t - attackMs) / decayMs);
    }
    // Every voice ends on its own short release, so none ends in a click.
    return level * std::clamp((lengthMs - t) / SOUND_FADE_MS, 0.0, 1.0);
}

// A one-pole low-pass coefficient for cutoff hz.
double LowPass(double hz)
{
    // The result lies between 0 and 1 and is the share of the gap to the input that a filter
    // closes per sample. A higher cutoff gives a larger share, so the output follows faster.
    return 1.0 - std::exp(-TWO_PI * hz / SOUND_RATE);
}

// Mixing buffer for one sound. Voices are summed unclipped in double precision, so they may exceed
// the final range until Finish scales the whole.
class Effect {
public:
    Effect(double lengthMs, uint32_t seed)
        : random(seed), samples(static_cast<size_t>(lengthMs * SOUND_RATE / 1000.0), 0.0) {}

    // Phase is accumulated sample by sample because the frequency changes on the way; computing it
    // as frequency times time would bend the pitch wrongly during glides and vibrato.
    void Add(const Tone& tone)
    {
        double phase = 0;
        ForSpan(tone.startMs, tone.lengthMs, [&](size_t i, double t) {
            // Equal times give equal musical intervals: from 280 to 560 Hz over 220 ms, the pitch
            // at 110 ms is about 396 Hz, half an octave up, not 420.
            double hz = tone.fromHz * std::pow(tone.toHz / tone.fromHz, t / tone.lengthMs);
            hz *= 1.0 + tone.vibratoDepth * std::sin(TWO_PI * tone.vibratoHz * t / 1000.0);
            phase += TWO_PI * hz / SOUND_RATE;
            double value = 0;
            double partial = 1;
            // Harmonics are whole multiples of the one phase, so they stay locked to the
            // fundamental while it glides. Three harmonics with a fall of 0.5 have strengths 1,
            // 0.5 and 0.25; the sum is not normalised here.
            for (int k = 1; k <= tone.harmonics; ++k, partial *= tone.harmonicFall) {
                value += partial * std::sin(k * phase);
            }
            // Swings between 1 - tremoloDepth and 1, so it only lowers the level: a depth of 0.7
            // moves between 0.3 and 1.
            double tremolo = 1.0 - tone.tremoloDepth * 0.5 * (1.0 + std::sin(TWO_PI * tone.tremoloHz * t / 1000.0));
            samples[i] += tone.amplitude * tremolo * Envelope(t, tone.lengthMs, tone.attackMs, tone.decayMs) * value;
        });
    }

    // Filters white noise into a band. Two low-passes run on the same input, and subtracting the
    // lower one removes what lies below lowHz.
    void Add(const Hiss& hiss)
    {
        const double high = LowPass(hiss.highHz);
        const double low = hiss.lowHz > 0 ? LowPass(hiss.lowHz) : 0;
        // Drawn even when there is no wobble, so each hiss takes one value here and then one per
        // sample it writes. Changing a hiss's length or place in a recipe therefore shifts every
        // later random value of that effect.
        const double wobblePhase = random.Uniform(0, TWO_PI);
        double highPassed = 0;
        double lowPassed = 0;
        // The first low-pass counts as one pole, so only poles - 1 further stages are needed: 3
        // poles make two stages, and 1 or less makes none.
        std::vector<double> steeper(static_cast<size_t>(std::max(hiss.poles - 1, 0)), 0.0);
        ForSpan(hiss.startMs, hiss.lengthMs, [&](size_t i, double t) {
            double white = random.Uniform(-1, 1);
            highPassed += high * (white - highPassed);
            lowPassed += low * (white - lowPassed);
            double band = hiss.lowHz > 0 ? highPassed - lowPassed : highPassed;
            // Each stage smooths the output of the one before with the same cutoff. The stages
            // keep their state between samples, which is why they live outside the loop body.
            for (double& stage : steeper) {
                stage += high * (band - stage);
                band = stage;
            }
            double wobble =
                1.0 - hiss.wobbleDepth * 0.5 * (1.0 + std::sin(TWO_PI * hiss.wobbleHz * t / 1000.0 + wobblePhase));
            samples[i] += hiss.amplitude * wobble * Envelope(t, hiss.lengthMs, hiss.attackMs, hiss.decayMs) * band;
        });
    }

    // With the fades at both ends, then scaled to the common peak.
    std::vector<int16_t> Finish() const
    {
        // Length of the end fades in samples, not milliseconds, to match the index distance below.
        const double fade = SOUND_FADE_MS * SOUND_RATE / 1000.0;
        std::vector<double> faded(samples.size());
        double loudest = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // Distance to the nearer end of the buffer. It is 0 for the first and last sample, so
            // both come out silent, even when a voice starts with no attack or is cut off by the
            // end of the buffer.
            double edge = std::min(static_cast<double>(i), static_cast<double>(samples.size() - 1 - i));
            faded[i] = samples[i] * std::min(1.0, edge / fade);
            loudest = std::max(loudest, std::fabs(faded[i]));
        }
        // Since every effect is brought to the same peak, amplitudes in a recipe only set the
        // balance between its own voices; doubling them all changes nothing. A silent buffer gets
        // scale 0, which avoids a division by zero.
        const double scale = loudest > 0 ? SOUND_PEAK / loudest : 0;
        std::vector<int16_t> out(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            out[i] = static_cast<int16_t>(std::lround(faded[i] * scale));
        }
        return out;
    }

    // Public so that recipes draw their pitches and start times from the same seeded sequence as
    // the noise. Take one draw per call expression, since C++ does not fix the order in which
    // arguments are evaluated.
    MkRandom random;

private:
    // Calls body with the buffer index and the time in milliseconds since the voice began, not
    // since the effect began. A voice that runs past the buffer is cut, and one that starts beyond
    // it adds nothing. startMs must not be negative, as it is converted to an unsigned index.
    template <typename Body>
    void ForSpan(double startMs, double lengthMs, Body body)
    {
        size_t first = static_cast<size_t>(startMs * SOUND_RATE / 1000.0);
        size_t count = static_cast<size_t>(lengthMs * SOUND_RATE / 1000.0);
        for (size_t n = 0; n < count && first + n < samples.size(); ++n) {
            body(first + n, n * 1000.0 / SOUND_RATE);
        }
    }

    std::vector<double> samples;
};

// Notes of a plucked, ringing phrase: one tone per frequency, every stepMs.
void Arpeggio(Effect& e, double lengthMs, const std::vector<double>& hz, double stepMs, double decayMs,
              int harmonics)
{
    for (size_t n = 0; n < hz.size(); ++n) {
        Tone note;
        note.startMs = n * stepMs;
        // Each note rings until the effect ends, so later notes overlap the earlier ones. With 460
        // ms and a step of 70, three notes last 460, 390 and 320 ms; the last start must stay
        // below lengthMs.
        note.lengthMs = lengthMs - note.startMs;
        note.fromHz = note.toHz = hz[n];
        note.attackMs = 3;
        note.decayMs = decayMs;
        note.harmonics = harmonics;
        note.harmonicFall = 0.3;
        e.Add(note);
    }
}

// One entry of the sound table. lengthMs fixes the size of the buffer before make runs, so voices
// that make adds have to fit inside it or they are cut.
struct Recipe {
    bool played; // false: a number the game never plays
    double lengthMs;
    std::function<void(Effect&)> make;
};

// Fills in the common fields of a tone and leaves amplitude at 1 with no vibrato or tremolo;
// recipes that want those set them on the returned value before adding it.
Tone Glide(double startMs, double lengthMs, double fromHz, double toHz, double attackMs, double decayMs,
           int harmonics = 1, double fall = 0.5)
{
    Tone t;
    t.startMs = startMs;
    t.lengthMs = lengthMs;
    t.fromHz = fromHz;
    t.toHz = toHz;
    t.attackMs = attackMs;
    t.decayMs = decayMs;
    t.harmonics = harmonics;
    t.harmonicFall = fall;
    return t;
}

// Leaves the noise at one pole and without wobble, which callers change on the returned value.
Hiss Noise(double startMs, double lengthMs, double lowHz, double highHz, double amplitude, double attackMs,
           double decayMs)
{
    Hiss h;
    h.startMs = startMs;
    h.lengthMs = lengthMs;
    h.lowHz = lowHz;
    h.highHz = highHz;
    h.amplitude = amplitude;
    h.attackMs = attackMs;
    h.decayMs = decayMs;
    return h;
}

// Low water gurgles: a slowly wobbling deep rumble under a run of small
// rising bloops, as bubbles breaking loose below.
Recipe Ambient(double lengthMs, double cutoffHz, double wobbleHz)
{
    // The lambda captures by value because it is stored in the table and runs long after this call
    // has returned.
    return {true, lengthMs, [=](Effect& e) {
                Hiss water = Noise(0, lengthMs, 0, cutoffHz, 4.0, 150, 0);
                water.wobbleHz = wobbleHz;
                water.wobbleDepth = 0.8;
                water.poles = 3;
                e.Add(water);
                for (int n = 0; n < 7; ++n) {
                    // The latest start is 120 ms before the end and the longest bloop lasts 90 ms,
                    // so each one finishes at least 30 ms before the effect does.
                    double start = e.random.Uniform(30, lengthMs - 120);
                    double hz = e.random.Uniform(140, 320);
                    Tone bloop = Glide(start, e.random.Uniform(50, 90), hz, hz * 1.8, 4, 25, 2, 0.3);
                    bloop.amplitude = e.random.Uniform(0.15, 0.35);
                    e.Add(bloop);
                }
            }};
}

// The table is built on the first call and then shared. An entry's position is its sound number,
// so entries must not be removed or reordered, and there must be at least SOUND_EFFECT_COUNT of
// them, because callers check only against that count.
const std::vector<Recipe>& Recipes()
{
    static const Recipe unused = {false, SOUND_UNUSED_MS, [](Effect& e) {
                                      e.Add(Noise(0, SOUND_UNUSED_MS, 0, 3000, 1.0, 0, 0));
                                  }};
    static const std::vector<Recipe> recipes = {
        /* 0: a plain bubble rises */ {true, 220, [](Effect& e) { e.Add(Glide(0, 220, 280, 560, 15, 90, 2, 0.3)); }},
        /* 1: a remove-line bubble rises */ {true, 260, [](Effect& e) {
                     e.Add(Glide(0, 140, 420, 840, 5, 60, 2));
                     // Starts 50 ms before the first tone ends and half as high again (630 against
                     // 420 Hz), and ends exactly with the effect at 260 ms.
                     e.Add(Glide(90, 170, 630, 1260, 5, 60, 2));
                 }},
        /* 2: a multiply-score bubble rises */ {true, 380, [](Effect& e) {
                     e.Add(Glide(0, 380, 880, 880, 2, 90, 3, 0.35));
                     e.Add(Glide(110, 270, 1320, 1320, 2, 80, 3, 0.35));
                 }},
        /* 3: a finish-level bubble rises */ {true, 460,
                 [](Effect& e) { Arpeggio(e, 460, {1046.5, 1318.5, 1568.0}, 70, 100, 2); }},
        /* 4: a show-path bubble rises */ {true, 340, [](Effect& e) {
                     Tone shimmer = Glide(0, 340, 1200, 1500, 30, 120, 2, 0.3);
                     shimmer.vibratoHz = 12;
                     shimmer.vibratoDepth = 0.03;
                     e.Add(shimmer);
                     Tone high = Glide(40, 300, 2400, 3000, 30, 90);
                     high.amplitude = 0.3;
                     e.Add(high);
                 }},
        /* 5: a timer bomb rises, and a bomb starts ticking */ {true, 260, [](Effect& e) {
                     e.Add(Glide(0, 40, 1800, 1800, 0.5, 8));
                     e.Add(Noise(0, 30, 1500, 4000, 0.6, 0.5, 6));
                     e.Add(Glide(150, 40, 1200, 1200, 0.5, 8));
                     e.Add(Noise(150, 30, 1000, 3000, 0.6, 0.5, 6));
                 }},
        /* 6: a colour-destroy bubble rises */ {true, 350, [](Effect& e) {
                     e.Add(Glide(0, 350, 1400, 260, 3, 150, 3));
                     e.Add(Noise(0, 200, 800, 5000, 0.3, 2, 60));
                 }},
        /* 7: an explode-bombs bubble rises */ {true, 450, [](Effect& e) {
                     e.Add(Glide(0, 450, 140, 45, 3, 160, 2));
                     Hiss rumble = Noise(0, 400, 0, 700, 2.5, 2, 120);
                     rumble.poles = 3;
                     e.Add(rumble);
                 }},
        /* 8: a repaint bubble rises */ {true, 380, [](Effect& e) {
                     Tone swirl = Glide(0, 380, 500, 700, 40, 200, 2, 0.4);
                     swirl.vibratoHz = 7;
                     swirl.vibratoDepth = 0.12;
                     e.Add(swirl);
                 }},
        /* 9: a turtle bubble rises */ {true, 520, [](Effect& e) {
                     Tone slow = Glide(0, 520, 200, 150, 60, 250, 3, 0.3);
                     slow.vibratoHz = 3;
                     slow.vibratoDepth = 0.02;
                     e.Add(slow);
                 }},
        /* 10: a superman bubble rises */ {true, 400, [](Effect& e) {
                      e.Add(Glide(0, 400, 300, 1500, 20, 300, 4, 0.45));
                      // Both ends of the glide are 1.5 times those of the main tone, so the
                      // interval stays a fifth all the way up.
                      Tone fifth = Glide(0, 400, 450, 2250, 20, 300, 2);
                      fifth.amplitude = 0.4;
                      e.Add(fifth);
                  }},
        /* 11: a rock rises */ {true, 220, [](Effect& e) {
                      e.Add(Glide(0, 220, 110, 80, 1, 40, 2));
                      e.Add(Noise(0, 80, 0, 1500, 0.6, 0.5, 15));
                  }},
        /* 12: a colour has vanished from the field */ {true, 560,
                  [](Effect& e) { Arpeggio(e, 560, {784.0, 1046.5}, 140, 140, 3); }},
        /* 13: the shot bounces off a wall */ {true, 90, [](Effect& e) {
                      e.Add(Glide(0, 90, 260, 200, 1, 18));
                      e.Add(Noise(0, 40, 0, 2500, 0.25, 0.5, 6));
                  }},
        /* 14: the launcher fires */ {true, 180, [](Effect& e) {
                      e.Add(Glide(0, 160, 900, 240, 3, 45));
                      e.Add(Noise(0, 180, 300, 3000, 0.12, 5, 40));
                  }},
        /* 15 */ unused,
        /* 16: a black bubble rises */ {true, 280, [](Effect& e) { e.Add(Glide(0, 280, 140, 250, 20, 110, 3)); }},
        /* 17: a shot lands and bursts nothing */ {true, 170, [](Effect& e) {
                      e.Add(Glide(0, 170, 120, 70, 2, 45, 2, 0.3));
                      e.Add(Noise(0, 120, 0, 400, 0.5, 1, 30));
                  }},
        /* 18: a cut-off bubble drops */ {true, 320,
                  [](Effect& e) { e.Add(Glide(0, 320, 720, 180, 8, 160, 2, 0.2)); }},
        /* 19: ambient water, one of 19-21 at random */ Ambient(760, 350, 5.0),
        /* 20 */ Ambient(720, 500, 3.5),
        /* 21 */ Ambient(780, 280, 6.5),
        /* 22: a joker bubble rises */ {true, 420,
                  [](Effect& e) { Arpeggio(e, 420, {1568.0, 2093.0, 2637.0}, 60, 80, 1); }},
        /* 23: the game is lost */ {true, 800,
                  [](Effect& e) { Arpeggio(e, 800, {440.0, 349.23, 293.66, 220.0}, 190, 200, 3); }},
        /* 24: a button is clicked */ {true, 60, [](Effect& e) {
                      e.Add(Glide(0, 60, 3200, 3200, 0.5, 9));
                      Tone glass = Glide(0, 60, 4700, 4700, 0.5, 6);
                      glass.amplitude = 0.5;
                      e.Add(glass);
                  }},
        /* 25: the dragonfly takes off or lands */ {true, 320, [](Effect& e) {
                      Tone wings = Glide(0, 320, 170, 190, 30, 150, 6, 0.6);
                      // At 28 beats a second, the 320 ms hold about nine pulses.
                      wings.tremoloHz = 28;
                      wings.tremoloDepth = 0.7;
                      e.Add(wings);
                  }},
        /* 26: the sinking field nears the bottom */ {true, 400, [](Effect& e) {
                      e.Add(Glide(0, 150, 330, 330, 5, 60, 2));
                      // The first beep ends at 150 ms and this one starts at 200, leaving a 50 ms
                      // gap that keeps them apart.
                      e.Add(Glide(200, 150, 330, 330, 5, 60, 2));
                  }},
        /* 27 */ unused,
        /* 28 */ unused,
        /* 29 */ unused,
        /* 30 */ unused,
        /* 31 */ unused,
        /* 32: bubbles burst */ {true, 240, [](Effect& e) {
                      for (int n = 0; n < 9; ++n) {
                          double hz = e.random.Uniform(900, 2600);
                          // Starts are scattered over the first 180 ms, so the 25 ms pops overlap
                          // at random but all end by 205 ms, inside the 240 ms buffer.
                          Tone pop = Glide(e.random.Uniform(0, 180), 25, hz, hz * 1.3, 0.5, 6);
                          pop.amplitude = e.random.Uniform(0.5, 1.0);
                          e.Add(pop);
                      }
                  }},
        /* 33 */ unused,
        /* 34 */ unused,
        /* 35 */ unused,
        /* 36 */ unused,
        /* 37 */ unused,
        /* 38 */ unused,
        /* 39 */ unused,
        /* 40: a level is cleared */ {true, 800,
                  [](Effect& e) { Arpeggio(e, 800, {523.25, 659.25, 783.99, 1046.5, 1318.5}, 90, 180, 3); }},
        /* 41: a timer bomb explodes */ {true, 650, [](Effect& e) {
                      e.Add(Glide(0, 650, 90, 38, 3, 220, 2, 0.4));
                      Hiss blast = Noise(0, 500, 0, 1200, 2.5, 2, 110);
                      blast.poles = 2;
                      e.Add(blast);
                      e.Add(Noise(0, 200, 2000, 6000, 0.3, 1, 40));
                  }},
        /* 42: a level begins */ {true, 750,
                  [](Effect& e) { Arpeggio(e, 750, {587.33, 783.99, 987.77, 1174.66}, 100, 220, 4); }},
    };
    return recipes;
}
}

bool SoundEffectIsPlayed(int id)
{
    // The range test comes first, so an unknown number yields false without touching the table.
    return id >= 0 && id < SOUND_EFFECT_COUNT && Recipes()[static_cast<size_t>(id)].played;
}

// Returns an empty vector for a number out of range. Otherwise the same number gives the same
// samples on each call, as nothing is kept between calls but the constant table.
std::vector<int16_t> SynthesizeSoundEffect(int id)
{
    if (id < 0 || id >= SOUND_EFFECT_COUNT) {
        return {};
    }
    const Recipe& recipe = Recipes()[static_cast<size_t>(id)];
    // Gives each number its own seed, such as 1 for 0 and 15839 for 2, so entries that share a
    // recipe still get different noise.
    Effect effect(recipe.lengthMs, 7919u * static_cast<uint32_t>(id) + 1u);
    recipe.make(effect);
    std::vector<int16_t> samples = effect.Finish();
    // This has to follow Finish, which would scale a quiet buffer back up to the common peak.
    if (!recipe.played) {
        // Near silence: the noise only shapes a few steps of the last bit.
        for (int16_t& s : samples) {
            // Integer division drops the fraction towards zero: 20000 becomes 2, and anything
            // between -8191 and 8191 becomes 0.
            s = static_cast<int16_t>(s / 8192);
        }
    }
    return samples;
}

// Writes a file for every number, including those not played. It stops at the first failure and
// leaves the files already written in place.
bool MakeSoundEffects(const std::string& outDir)
{
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        const std::string path = outDir + "/" + MkWrittenName("SOUNDS\\" + std::to_string(id) + ".wav");
        if (!WriteWav16Mono(path, SynthesizeSoundEffect(id), SOUND_RATE)) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
