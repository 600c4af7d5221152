/*
 * Turns one SDL event at a time into zero or more entries at the back of the caller's queue.
 * Window, mouse and text events are converted in Translate itself, while key events go through
 * TranslateKey, which decides whether a key is dropped or delivered. The two share altDown: key
 * events set it, text events read it, and a loss of focus clears it together with the marks of
 * dropped keys. SDL events must therefore pass through the same object in the order they happened.
 */
#include "platform/PEventTranslator.h"

#include "platform/PKeys.h"

#include <SDL.h>

#include <string>

namespace {
PEvent Make(PEventType type)
{
    PEvent e;
    e.type = type;
    return e;
}

int ButtonNumber(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// The character Windows adds to a key-down that SDL sends no text for.
int ControlCharacter(int32_t keycode, uint16_t mod)
{
    switch (keycode) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: break;
    }
    // Ctrl with a letter gives the letter's place in the alphabet: Ctrl+A gives 1, Ctrl+C gives 3
    // and Ctrl+Z gives 26.
    if ((mod & KMOD_CTRL) != 0 && keycode >= SDLK_a && keycode <= SDLK_z) {
        return 1 + (keycode - SDLK_a);
    }
    return 0;
}
}

void PEventTranslator::Translate(const SDL_Event& event, std::deque<PEvent>& queue)
{
    switch (event.type) {
    case SDL_QUIT:
        queue.push_back(Make(PEventType::QUIT));
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: queue.push_back(Make(PEventType::CLOSE)); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: queue.push_back(Make(PEventType::RESIZED)); break;
        case SDL_WINDOWEVENT_EXPOSED: queue.push_back(Make(PEventType::EXPOSED)); break;
        case SDL_WINDOWEVENT_SHOWN: queue.push_back(Make(PEventType::SHOWN)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: queue.push_back(Make(PEventType::FOCUS_GAINED)); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The key-ups go to another window.
            altDown = false;
            droppedDown.fill(false);
            queue.push_back(Make(PEventType::FOCUS_LOST));
            break;
        case SDL_WINDOWEVENT_MINIMIZED: queue.push_back(Make(PEventType::MINIMIZED)); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION: {
        PEvent e = Make(PEventType::MOUSE_MOVE);
        e.x = event.motion.x;
        e.y = event.motion.y;
        queue.push_back(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = ButtonNumber(event.button.button);
        // Other buttons, such as the side ones, have no number here and give no event.
        if (button == 0) {
            break;
        }
        // The click count is ignored: a double click arrives as two downs.
        PEvent e = Make(event.type == SDL_MOUSEBUTTONDOWN ? PEventType::MOUSE_DOWN : PEventType::MOUSE_UP);
        e.button = button;
        e.x = event.button.x;
        e.y = event.button.y;
        queue.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        PEvent e = Make(PEventType::MOUSE_WHEEL);
        // A flipped wheel reports its values with the sign turned, so the sign is turned back
        // before scaling; two notches toward the user give -240 either way.
        int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        e.delta = notches * 120;
        e.x = event.wheel.mouseX;
        e.y = event.wheel.mouseY;
        queue.push_back(e);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event, queue);
        break;
    case SDL_TEXTINPUT: {
        // Text that arrives while left Alt is held goes the way of the dropped key that made it.
        if (altDown) {
            break;
        }
        for (char c : PUtf8ToWindows1252(event.text.text)) {
            PEvent e = Make(PEventType::CHARACTER);
            e.character = static_cast<unsigned char>(c);
            queue.push_back(e);
        }
        break;
    }
    default:
        break;
    }
}

void PEventTranslator::TranslateKey(const SDL_Event& event, std::deque<PEvent>& queue)
{
    const SDL_Keysym& sym = event.key.keysym;
    bool down = event.type == SDL_KEYDOWN;
    // AltGr arrives as the right Alt key or, on some layouts, as the mode key.
    bool isAlt = sym.sym == SDLK_LALT || sym.sym == SDLK_RALT || sym.sym == SDLK_MODE;
    if (sym.sym == SDLK_LALT) {
        altDown = down;
    } else if (!isAlt) {
        // Other keys carry the modifier state, which corrects altDown should a left Alt event have
        // been missed. The right Alt and mode keys leave it as it is.
        altDown = (sym.mod & KMOD_LALT) != 0;
    }
    int key = PVirtualKeyFromKeycode(sym.sym);
    if (altDown || isAlt || sym.sym == SDLK_F10 || key == 0) {
        // A dropped key-down marks its key and a dropped key-up clears the mark; key 0, meaning no
        // known number, has no mark.
        if (key > 0 && key < static_cast<int>(droppedDown.size())) {
            droppedDown[key] = down;
        }
        return;
    }
    if (key < static_cast<int>(droppedDown.size())) {
        // With left Alt down, X down, left Alt up, X up, the X down was dropped and marked, so the
        // X up ends here although Alt is no longer held. The mark is cleared either way, so the
        // next press starts afresh.
        bool dropUp = !down && droppedDown[key];
        droppedDown[key] = false;
        if (dropUp) {
            return;
        }
    }
    PEvent e = Make(down ? PEventType::KEY_DOWN : PEventType::KEY_UP);
    e.key = key;
    queue.push_back(e);
    if (down) {
        int c = ControlCharacter(sym.sym, sym.mod);
        if (c != 0) {
            PEvent ch = Make(PEventType::CHARACTER);
            ch.character = c;
            queue.push_back(ch);
        }
    }
}
