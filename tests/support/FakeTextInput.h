#pragma once

#include "platform/PTextInput.h"

#include <optional>
#include <string>

// Modifiers and a clipboard that a test sets.
class FakeTextInput : public PTextInput {
public:
    int GetModifiers() const override { return modifiers; }
    std::optional<std::string> GetClipboardText() const override { return clipboard; }

    int modifiers = 0;
    std::optional<std::string> clipboard;
};
