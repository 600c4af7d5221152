#pragma once

// The kind of a bubble; stored in saved games as "BonusID".
enum GBonusID : int {
    BONUS_PLAIN = 0,
    BONUS_REMOVE_LINE = 1,
    BONUS_MULTIPLY_SCORE = 2,
    BONUS_FINISH_LEVEL = 3,
    BONUS_SHOW_PATH = 4,
    BONUS_TIMER_BOMB = 5,
    BONUS_COLOR_DESTROY = 6,
    BONUS_EXPLODE_BOMBS = 7,
    BONUS_REPAINT = 8,
    BONUS_TURTLE = 9,
    BONUS_SUPERMAN = 10,
    BONUS_ROCK = 11,
};

constexpr int BONUS_KIND_COUNT = 12;

constexpr bool IsValidBonusID(int kind) { return kind >= BONUS_PLAIN && kind <= BONUS_ROCK; }
