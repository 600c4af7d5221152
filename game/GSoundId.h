#pragma once

// The game's sound effects: id n plays "sounds/n.wav". The numbers are fixed by
// the sound files; the rules, the headless presentation and the real one share
// this table.
enum GSoundId : int {
    // A bubble appearing plays the id of its kind: SOUND_APPEAR_KIND + its GBonusID (0-11).
    SOUND_APPEAR_KIND = 0,
    SOUND_BOMB_TICKING = 5,
    SOUND_COLOUR_GONE = 12,
    SOUND_BOUNCE = 13,
    SOUND_FIRE = 14,
    SOUND_APPEAR_BLACK = 16,
    SOUND_NO_BURST = 17,
    SOUND_FALL = 18,
    // Three ambient sounds, 19-21, one chosen at random.
    SOUND_AMBIENT_FIRST = 19,
    SOUND_APPEAR_JOKER = 22,
    SOUND_LOST = 23,
    SOUND_CLICK = 24,
    SOUND_DRAGONFLY = 25,
    // The lowest row reached two rows above the bottom, then the bottom row.
    SOUND_NEAR_BOTTOM = 26,
    SOUND_BURST = 32,
    SOUND_LEVEL_CLEARED = 40,
    SOUND_BOMB_EXPLODES = 41,
    SOUND_LEVEL_INTRO = 42,
};

constexpr int SOUND_AMBIENT_COUNT = 3;
