/*
 * Translates SDL's keyboard terms into Windows ones: key codes into virtual-key numbers, held
 * modifiers into a bit mask, and UTF-8 text into Windows-1252 bytes. Key codes are tried against
 * the regular ranges first and then against KEY_TABLE. Text is decoded one code point at a time,
 * and ByteForCodePoint finds the byte for each; what has no byte is left out of the result.
 */
#include "platform/PKeys.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <array>
#include <utility>

namespace {
// Keys whose number does not follow from the symbol. The punctuation keys get
// the numbers of the US layout's keys of the same symbol.
constexpr std::array<std::pair<int32_t, int>, 59> KEY_TABLE = {{
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
    {SDLK_END, VK_END}, {SDLK_HOME, VK_HOME}, {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN}, {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE}, {SDLK_LGUI, 91}, {SDLK_RGUI, 92}, {SDLK_APPLICATION, 93},
    {SDLK_KP_0, VK_NUMPAD0}, {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3}, {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6}, {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9}, {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111}, {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB}, {SDLK_PLUS, 0xBB}, {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD}, {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF}, {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
    {SDLK_HASH, 0xBF}, {SDLK_LESS, 0xE2},
}};

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; 0 where unused.
constexpr std::array<uint16_t, 32> CP1252_HIGH = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178,
};

int ByteForCodePoint(uint32_t cp)
{
    // In these ranges the byte equals the code point, so 0xE9 stays 0xE9. Control characters and
    // 0x7F are refused.
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (size_t i = 0; i < CP1252_HIGH.size(); ++i) {
        // The test for 0 keeps an unused slot from matching code point 0, which the overlong
        // sequence E0 80 80 decodes to.
        if (CP1252_HIGH[i] != 0 && CP1252_HIGH[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}
}

int PVirtualKeyFromKeycode(int32_t sdlKeycode)
{
    // SDL numbers letter keys by their lower-case characters and Windows by the upper-case ones,
    // so SDLK_c gives 'C'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return 'A' + (sdlKeycode - SDLK_a);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return sdlKeycode;
    }
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        return VK_F1 + (sdlKeycode - SDLK_F1);
    }
    // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own; the
    // Windows numbers do run on, hence the 12.
    if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24) {
        return VK_F1 + 12 + (sdlKeycode - SDLK_F13);
    }
    for (const auto& [keycode, vk] : KEY_TABLE) {
        if (keycode == sdlKeycode) {
            return vk;
        }
    }
    return 0;
}

int PHeldModifiers()
{
    const SDL_Keymod mod = SDL_GetModState();
    // Shift is 1, Ctrl 2 and Alt 4, with left and right keys alike; Shift and Alt held together
    // give 5.
    return ((mod & KMOD_SHIFT) != 0 ? 1 : 0) | ((mod & KMOD_CTRL) != 0 ? 2 : 0) | ((mod & KMOD_ALT) != 0 ? 4 : 0);
}

std::string PUtf8ToWindows1252(const char* utf8)
{
    std::string out;
    if (utf8 == nullptr) {
        return out;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        unsigned char lead = *p;
        int length = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            // The lead byte tells the length and gives the top bits of the code point. C0 and C1
            // could only begin overlong forms, so they count as invalid.
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07u;
        } else {
            ++p; // a stray continuation or invalid lead byte
            continue;
        }
        int taken = 1;
        // The terminating zero is not a continuation byte, so a sequence cut off by the end of the
        // text stops here without reading past it.
        while (taken < length && (p[taken] & 0xC0u) == 0x80u) {
            cp = (cp << 6) | (p[taken] & 0x3Fu);
            ++taken;
        }
        // Only the bytes used are passed over, so the byte that broke a sequence is read next as a
        // possible lead byte.
        p += taken;
        if (taken < length) {
            continue; // truncated sequence
        }
        // The euro sign, E2 82 AC, decodes to 0x20AC, which is entry 0 of CP1252_HIGH and so
        // becomes byte 0x80.
        int byte = ByteForCodePoint(cp);
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}
