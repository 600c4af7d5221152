#pragma once

#include <cstdint>
#include <string>

// Windows virtual-key numbers the system's key handling is written against.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_NUMPAD0 = 96;
constexpr int VK_F1 = 112;
constexpr int VK_F10 = 121;

// The virtual-key number for an SDL key code (SDL_Keycode), 0 for a key that
// has none. Letters and digits come from the key symbol, so they follow the
// keyboard layout.
int PVirtualKeyFromKeycode(int32_t sdlKeycode);

// Shift 1, Control 2, Alt 4, as held now (SDL's keyboard state).
int PHeldModifiers();

// UTF-8 text as Windows-1252 bytes, one per character; characters the code
// page lacks, control characters and malformed sequences are dropped.
std::string PUtf8ToWindows1252(const char* utf8);
