#pragma once

#include <optional>
#include <string>

// What text editing reads from the system besides its events: the modifier
// keys held at the moment and the clipboard. The system's source is SDL's;
// tests hand a text their own.
class PTextInput {
public:
    static constexpr int SHIFT = 1;
    static constexpr int CONTROL = 2;
    static constexpr int ALT = 4;

    virtual ~PTextInput() = default;
    // SHIFT, CONTROL and ALT as held now.
    virtual int GetModifiers() const = 0;
    // The clipboard's text as Windows-1252 bytes, converted as typed text is
    // (characters the code page lacks and control characters are dropped);
    // nullopt when it holds no text or cannot be read.
    virtual std::optional<std::string> GetClipboardText() const = 0;
};

// The system's keyboard state and clipboard; without SDL's video the
// clipboard holds nothing and no modifier is held.
const PTextInput& PSystemTextInput();
