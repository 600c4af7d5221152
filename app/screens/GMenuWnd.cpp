/*
 * Shows the main menu and turns a click into a command for the owner. The BUTTONS table drives
 * both ends: Init adds one button per row, and OnChildClick finds the clicked button's row and
 * reports that row's command. Both paths out set result before they start the closing.
 */
#include "app/screens/GMenuWnd.h"

#include "app/screens/GCommand.h"
#include "ui/O3DButton.h"

// The pressed look of the first button is spelt as its file has it.
const GMenuWnd::ButtonRow GMenuWnd::BUTTONS[7] = {
    {"new_game_1", "new_game_2", "new_game_03", CMD_PICK_GAME},
    {"continue_1", "continue_2", "continue_3", CMD_CONTINUE},
    {"options_1", "options_2", "options_3", CMD_OPTIONS},
    {"help_1", "help_2", "help_3", CMD_HELP},
    {"demo_1", "demo_2", "demo_3", CMD_DEMO},
    {"top_10_1", "top_10_2", "top_10_3", CMD_TOP10},
    {"exit_1", "exit_2", "exit_3", CMD_CONFIRM_QUIT},
};

bool GMenuWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(FILE_NAME, "GMenuWnd::Init")) {
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        buttons[i] = AddButton(BUTTONS[i].normal, BUTTONS[i].active, BUTTONS[i].pressed);
    }
    return Setup(newOwner, keep, command);
}

void GMenuWnd::OnKeyDown(int key, bool* allow)
{
    // Only the low 16 bits hold the key code. result.command stays as Init was given it.
    if (IsShown() && (key & 0xFFFF) == KEY_ESCAPE) {
        result.keep = 1;
        SetScreenState(SCREEN_CLOSING);
        return;
    }
    GInterface::OnKeyDown(key, allow);
}

void GMenuWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    // Clicks during opening or closing are dropped before the base call, so they make no sound and
    // cannot replace a result already set.
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    for (int i = 0; i < 7; ++i) {
        if (child != nullptr && child == buttons[i]) {
            result = {0, BUTTONS[i].command};
            SetScreenState(SCREEN_CLOSING);
            return;
        }
    }
}
