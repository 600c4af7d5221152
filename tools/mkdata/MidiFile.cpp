/*
 * Builds a one-track MIDI file in memory. The event functions each turn a few numbers into the raw
 * bytes of one event at an absolute tick; EncodeMidiFormat0 then sorts such events, turns the
 * ticks into gaps between neighbours and puts the header in front. Channel numbers are masked and
 * channel data bytes clamped, so a data byte there never looks like a status byte.
 */
#include "MidiFile.h"

#include <algorithm>

namespace {
void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Seven bits a byte, highest group first, the top bit set on all but the last byte: 200 splits
// into 0x48 and 0x01 and is written 0x81 0x48. Zero still writes one byte, and five groups hold
// any 32-bit value.
void PutVariable(std::vector<uint8_t>& bytes, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        bytes.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    bytes.push_back(groups[0]);
}

bool IsNoteOff(const MkMidiEvent& e)
{
    return !e.bytes.empty() && ((e.bytes[0] & 0xF0) == 0x80 || ((e.bytes[0] & 0xF0) == 0x90 && e.bytes.size() > 2 &&
                                                                e.bytes[2] == 0));
}

uint8_t Byte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

uint8_t Status(int kind, int channel)
{
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}
}

std::vector<uint8_t> EncodeMidiFormat0(int ticksPerQuarter, std::vector<MkMidiEvent> events, uint32_t endTick)
{
    // The sort is stable, so a program change passed in before a note-on of the same tick stays
    // before it.
    std::stable_sort(events.begin(), events.end(), [](const MkMidiEvent& a, const MkMidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : IsNoteOff(a) && !IsNoteOff(b);
    });
    std::vector<uint8_t> track;
    uint32_t now = 0;
    for (const MkMidiEvent& e : events) {
        PutVariable(track, e.tick - now);
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // An endTick before the last event gives a gap of 0; the unsigned subtraction would wrap
    // without the max.
    PutVariable(track, std::max(endTick, now) - now);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    file.push_back(static_cast<uint8_t>(ticksPerQuarter >> 8));
    file.push_back(static_cast<uint8_t>(ticksPerQuarter));
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put32(file, static_cast<uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

MkMidiEvent MidiNoteOn(uint32_t tick, int channel, int key, int velocity)
{
    // At least 1, because a note-on of velocity 0 counts as a note-off.
    return {tick, {Status(0x90, channel), Byte(key), Byte(std::max(velocity, 1))}};
}

MkMidiEvent MidiNoteOff(uint32_t tick, int channel, int key)
{
    return {tick, {Status(0x80, channel), Byte(key), 0x40}};
}

MkMidiEvent MidiProgram(uint32_t tick, int channel, int program)
{
    return {tick, {Status(0xC0, channel), Byte(program)}};
}

MkMidiEvent MidiController(uint32_t tick, int channel, int controller, int value)
{
    return {tick, {Status(0xB0, channel), Byte(controller), Byte(value)}};
}

MkMidiEvent MidiTempo(uint32_t tick, int beatsPerMinute)
{
    // 120 beats a minute give 500000, written as 07 A1 20.
    const uint32_t microseconds = 60000000u / static_cast<uint32_t>(std::max(beatsPerMinute, 1));
    return {tick,
            {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
             static_cast<uint8_t>(microseconds)}};
}
