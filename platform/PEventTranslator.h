#pragma once

#include "platform/PEvent.h"

#include <array>
#include <deque>

union SDL_Event;

// Turns SDL events into the events the system expects, in the order a Windows
// message queue would hold them: a key-down is followed by the control
// character Windows would send for it, text becomes Windows-1252 characters,
// left-Alt combinations and F10 are dropped (they were system keys there) while
// AltGr delivers its characters, a key whose down was dropped gives no up
// either, and a second click of a double click is a plain button-down.
class PEventTranslator {
public:
    // Appends zero or more events to the queue.
    void Translate(const SDL_Event& event, std::deque<PEvent>& queue);

private:
    void TranslateKey(const SDL_Event& event, std::deque<PEvent>& queue);

    // The left Alt key; AltGr (right Alt) only selects characters.
    bool altDown = false;
    // Virtual keys whose key-down was dropped, so that their key-up is too.
    std::array<bool, 256> droppedDown{};
};
