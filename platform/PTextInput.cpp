/*
 * Supplies text editing with held modifiers and clipboard text through SDL, using one shared
 * object without state.
 */
#include "platform/PTextInput.h"

#include "platform/PKeys.h"

#include <SDL_clipboard.h>
#include <SDL_stdinc.h>

namespace {
class SystemTextInput : public PTextInput {
public:
    int GetModifiers() const override { return PHeldModifiers(); }

    std::optional<std::string> GetClipboardText() const override
    {
        if (SDL_HasClipboardText() != SDL_TRUE) {
            return std::nullopt;
        }
        char* utf8 = SDL_GetClipboardText();
        if (utf8 == nullptr) {
            return std::nullopt;
        }
        std::string text = PUtf8ToWindows1252(utf8);
        // SDL hands the caller its own copy, which must be released with SDL_free once converted.
        SDL_free(utf8);
        return text;
    }
};
} // namespace

const PTextInput& PSystemTextInput()
{
    // Built on the first call and shared by later ones.
    static const SystemTextInput input;
    return input;
}
