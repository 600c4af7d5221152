#pragma once

// The commands of the application's dispatcher; values not listed do nothing.
enum GCommand : int {
    CMD_NONE = 0,
    CMD_NEW_GAME = 1,
    CMD_DEMO = 2,
    CMD_ACCEPT = 3,
    CMD_OPTIONS_DONE = 4,
    CMD_MORE = 5,
    CMD_CONFIRM_CLEAR = 9,
    CMD_CONFIRM_QUIT = 10,
    CMD_GAME_OVER = 14,
    CMD_INTRO = 16,
    CMD_INTRO_DONE = 17,
    CMD_MENU = 18,
    CMD_OPTIONS = 19,
    CMD_TOP10 = 20,
    CMD_PICK_GAME = 22,
    CMD_HELP = 24,
    CMD_BONUS_INFO = 31,
    CMD_CLOSE = 32,
    CMD_TOP10_NEW_ENTRY = 33,
    CMD_CONTINUE = 34,
};
