#include "platform/PTextInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
TEST(PTextInput, TheSystemClipboardReadsAsWindows1252Bytes)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const PTextInput& input = PSystemTextInput();

    ASSERT_EQ(SDL_SetClipboardText(""), 0);
    EXPECT_EQ(input.GetClipboardText(), std::nullopt);

    // ü, ß, the euro sign, a line feed and a character the code page lacks.
    ASSERT_EQ(SDL_SetClipboardText("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\n\xE4\xB8\x80!"), 0);
    EXPECT_EQ(input.GetClipboardText(), std::optional<std::string>("Gr\xFC\xDF" "e \x80!"));
    EXPECT_EQ(input.GetModifiers(), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
