/*
 * Feeds hand-made SDL events to a PEventTranslator and compares the events it queues with short
 * strings. The builders zero an SDL_Event and set just the fields a case needs, Translate runs a
 * whole list through one translator, and Describe turns each result into text, so a failure prints
 * two readable lists. Order within a list matters, because a key held earlier, such as Alt,
 * changes what later events give. The last test leaves the translator aside and checks the
 * conversion from UTF-8 to Windows-1252 directly.
 */
#include "platform/PEventTranslator.h"

#include "platform/PKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// The scancode stays 0, so the cases exercise translation by key code and modifiers alone. The
// modifiers are not worked out from earlier events: a case must pass the state that goes with each
// key.
SDL_Event Key(bool down, SDL_Keycode sym, uint16_t mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed and the copy stops one byte short of the array, so the text stays
    // terminated even when utf8 is longer than the field.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event Button(bool down, uint8_t button, int x, int y, uint8_t clicks = 1)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

// The event's two data fields stay 0, so a size change made here carries no size.
SDL_Event WindowEvent(uint8_t which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Events in a short text form: "K65" key-down, "k65" key-up, "C8" character,
// "D1@3,4" button down, "U1@3,4" button up, "M-5,7" move, "W120" wheel, or a name.
std::string Describe(const PEvent& e)
{
    // Without a default label, a compiler that checks enum switches can warn when a PEventType has
    // no text here. The "?" below is left for values outside the list.
    switch (e.type) {
    case PEventType::KEY_DOWN: return "K" + std::to_string(e.key);
    case PEventType::KEY_UP: return "k" + std::to_string(e.key);
    case PEventType::CHARACTER: return "C" + std::to_string(e.character);
    case PEventType::MOUSE_DOWN:
        return "D" + std::to_string(e.button) + "@" + std::to_string(e.x) + "," + std::to_string(e.y);
    case PEventType::MOUSE_UP:
        return "U" + std::to_string(e.button) + "@" + std::to_string(e.x) + "," + std::to_string(e.y);
    case PEventType::MOUSE_MOVE: return "M" + std::to_string(e.x) + "," + std::to_string(e.y);
    case PEventType::MOUSE_WHEEL: return "W" + std::to_string(e.delta);
    case PEventType::QUIT: return "quit";
    case PEventType::CLOSE: return "close";
    case PEventType::RESIZED: return "resized";
    case PEventType::EXPOSED: return "exposed";
    case PEventType::SHOWN: return "shown";
    case PEventType::FOCUS_GAINED: return "focus";
    case PEventType::FOCUS_LOST: return "blur";
    case PEventType::MINIMIZED: return "minimized";
    case PEventType::NONE: return "none";
    }
    return "?";
}

std::vector<std::string> Translate(const std::vector<SDL_Event>& events)
{
    // A new translator for each call keeps one case's held keys out of the next, while all events
    // of one list share its state.
    PEventTranslator translator;
    std::deque<PEvent> queue;
    for (const SDL_Event& e : events) {
        // One SDL event can append nothing, one event or several: F10 gives none, and Backspace
        // down gives "K8" and "C8".
        translator.Translate(e, queue);
    }
    std::vector<std::string> out;
    for (const PEvent& e : queue) {
        out.push_back(Describe(e));
    }
    return out;
}

using Strings = std::vector<std::string>;

// K numbers come from the key and C numbers from text or a control character. SDLK_a is 97 yet
// gives K65, the capital's code, and C97 comes from the text event after it. Space waits for its
// text in the same way, while Tab, Enter, Escape and Backspace add their character at once. Ctrl
// with a letter gives the letter's place in the alphabet: c gives C3 and z gives C26.
TEST(PEventTranslator, Keyboard)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Strings expected;
    };
    // Plain Alt swallows keys and text, but right Alt and the mode key let both through. In the
    // last row q goes down under Alt and comes up after it with no modifier set; that key-up must
    // vanish too, which the event alone cannot tell, so the translator has to remember the key.
    // The next press and release give K81 and k81.
    const Case cases[] = {
        {"letter and its text", {Key(true, SDLK_a), Text("a"), Key(false, SDLK_a)}, {"K65", "C97", "k65"}},
        {"auto-repeat passes", {Key(true, SDLK_x), Key(true, SDLK_x, KMOD_NONE, true)}, {"K88", "K88"}},
        {"digit", {Key(true, SDLK_7)}, {"K55"}},
        {"backspace adds its character", {Key(true, SDLK_BACKSPACE), Key(false, SDLK_BACKSPACE)}, {"K8", "C8", "k8"}},
        {"repeated backspace", {Key(true, SDLK_BACKSPACE), Key(true, SDLK_BACKSPACE, KMOD_NONE, true)},
            {"K8", "C8", "K8", "C8"}},
        {"tab enter escape", {Key(true, SDLK_TAB), Key(true, SDLK_RETURN), Key(true, SDLK_KP_ENTER), Key(true, SDLK_ESCAPE)},
            {"K9", "C9", "K13", "C13", "K13", "C13", "K27", "C27"}},
        {"space comes as text", {Key(true, SDLK_SPACE), Text(" ")}, {"K32", "C32"}},
        {"ctrl+c", {Key(true, SDLK_LCTRL, KMOD_LCTRL), Key(true, SDLK_c, KMOD_LCTRL)}, {"K17", "K67", "C3"}},
        {"ctrl+z", {Key(true, SDLK_z, KMOD_RCTRL)}, {"K90", "C26"}},
        {"shift either side", {Key(true, SDLK_LSHIFT), Key(true, SDLK_RSHIFT)}, {"K16", "K16"}},
        {"arrows and function keys", {Key(true, SDLK_LEFT), Key(true, SDLK_DOWN), Key(true, SDLK_F1), Key(true, SDLK_F12)},
            {"K37", "K40", "K112", "K123"}},
        {"keypad", {Key(true, SDLK_KP_0), Key(true, SDLK_KP_9)}, {"K96", "K105"}},
        {"umlaut as text", {Text("\xC3\xA4")}, {"C228"}},
        {"euro sign and a character the code page lacks", {Text("\xE2\x82\xAC\xE2\x86\x92!")}, {"C128", "C33"}},
        {"alt and F10 give nothing",
            {Key(true, SDLK_LALT, KMOD_LALT), Key(true, SDLK_x, KMOD_LALT), Text("x"), Key(false, SDLK_x, KMOD_LALT),
                Key(false, SDLK_LALT), Key(true, SDLK_F10), Key(false, SDLK_F10)},
            {}},
        {"keys count again after alt", {Key(true, SDLK_LALT, KMOD_LALT), Key(false, SDLK_LALT), Key(true, SDLK_x), Text("x")},
            {"K88", "C120"}},
        {"unknown key", {Key(true, SDLK_AUDIOPLAY)}, {}},
        // AltGr on a German layout: the key and its character come through.
        {"altgr+q gives @", {Key(true, SDLK_RALT, KMOD_RALT), Key(true, SDLK_q, KMOD_RALT), Text("@"),
                                Key(false, SDLK_q, KMOD_RALT), Key(false, SDLK_RALT)},
            {"K81", "C64", "k81"}},
        {"altgr+e as the mode key gives the euro sign", {Key(true, SDLK_MODE, KMOD_MODE), Key(true, SDLK_e, KMOD_MODE),
                                                            Text("\xE2\x82\xAC"), Key(false, SDLK_MODE), Key(false, SDLK_e)},
            {"K69", "C128", "k69"}},
        {"a key let go after alt gives no lone key-up",
            {Key(true, SDLK_LALT, KMOD_LALT), Key(true, SDLK_q, KMOD_LALT), Key(false, SDLK_LALT), Key(false, SDLK_q),
                Key(true, SDLK_q), Key(false, SDLK_q)},
            {"K81", "k81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Translate(c.events), c.expected);
    }
}

TEST(PEventTranslator, MouseAndWindow)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // A negative x is a pointer left of the window; its sign must survive the translation.
    move.motion.x = -12;
    move.motion.y = 40;
    SDL_Event wheelUp{};
    wheelUp.type = SDL_MOUSEWHEEL;
    wheelUp.wheel.y = 1;
    // Copied from wheelUp, so y is still 1 and just the direction differs; the expected delta
    // turns from 120 to -120.
    SDL_Event wheelFlipped = wheelUp;
    wheelFlipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Nine events give eight strings, as the X1 button is dropped. The second press of a double
    // click is a plain "D1" again. Right comes out as 2 and middle as 4, although SDL numbers
    // middle 2 and right 3. The parentheses around Strings keep the macro from splitting its list
    // at the commas.
    EXPECT_EQ(Translate({move, Button(true, SDL_BUTTON_LEFT, 3, 4), Button(false, SDL_BUTTON_LEFT, 3, 4),
                  Button(true, SDL_BUTTON_LEFT, 3, 4, 2), Button(true, SDL_BUTTON_RIGHT, 5, 6),
                  Button(true, SDL_BUTTON_MIDDLE, 0, 0), Button(true, SDL_BUTTON_X1, 0, 0), wheelUp, wheelFlipped}),
        (Strings{"M-12,40", "D1@3,4", "U1@3,4", "D1@3,4", "D2@5,6", "D4@0,0", "W120", "W-120"}));
    // The move event gives nothing. Closing the window and quitting stay two different events.
    EXPECT_EQ(Translate({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEvent(SDL_WINDOWEVENT_EXPOSED),
                  WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                  WindowEvent(SDL_WINDOWEVENT_MOVED), WindowEvent(SDL_WINDOWEVENT_CLOSE), quit}),
        (Strings{"resized", "exposed", "shown", "focus", "blur", "minimized", "close", "quit"}));
}

TEST(PKeys, Windows1252)
{
    // The literal is split before "e" because a hex escape takes in every hex digit that follows,
    // so \x9F and e would run together.
    EXPECT_EQ(PUtf8ToWindows1252("Gr\xC3\xBC\xC3\x9F" "e"), "Gr\xFC\xDF" "e");
    // These quotation marks are U+201E and U+201C. They land in 0x80 to 0x9F, where Windows-1252
    // has its own characters, so cutting the code point down to a byte would not do.
    EXPECT_EQ(PUtf8ToWindows1252("\xE2\x80\x9E" "a" "\xE2\x80\x9C"), "\x84" "a" "\x93");
    // Malformed: a lone continuation, a truncated sequence, an invalid lead, controls.
    EXPECT_EQ(PUtf8ToWindows1252("\x80" "a" "\xC3"), "a");
    // 0xC2 0x85 is well-formed UTF-8 for the control U+0085, and it is dropped like the tab and
    // 0x7F.
    EXPECT_EQ(PUtf8ToWindows1252("\xFF\t\x7F" "b" "\xC2\x85"), "b");
    EXPECT_EQ(PUtf8ToWindows1252(nullptr), "");
}
}
