#pragma once

#include <cstdint>
#include <vector>

// One channel event or meta event of a MIDI track, at an absolute tick.
struct MkMidiEvent {
    uint32_t tick = 0;
    std::vector<uint8_t> bytes; // status byte first; no running status
};

// A format-0 Standard MIDI File: one track holding events in tick order (at
// equal ticks note-offs before the rest, so a repeated note is not cut), then
// the end-of-track event at endTick (at least the last event's tick).
std::vector<uint8_t> EncodeMidiFormat0(int ticksPerQuarter, std::vector<MkMidiEvent> events, uint32_t endTick);

// Events by name; channel 0 to 15, values 0 to 127.
MkMidiEvent MidiNoteOn(uint32_t tick, int channel, int key, int velocity);
MkMidiEvent MidiNoteOff(uint32_t tick, int channel, int key);
MkMidiEvent MidiProgram(uint32_t tick, int channel, int program);
MkMidiEvent MidiController(uint32_t tick, int channel, int controller, int value);
MkMidiEvent MidiTempo(uint32_t tick, int beatsPerMinute);
