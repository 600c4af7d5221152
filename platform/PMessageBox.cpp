/*
 * Shows text in an SDL message box, or prints it to stderr when headless or when SDL fails,
 * omitting the colon after an empty caption.
 */
#include "platform/PMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

void PShowMessageBox(const char* caption, const char* text)
{
    bool headless = std::getenv("CI") != nullptr
        || (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr);
    if (headless || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0) {
        std::fprintf(stderr, "%s%s%s\n", caption, caption[0] != '\0' ? ": " : "", text);
    }
}
