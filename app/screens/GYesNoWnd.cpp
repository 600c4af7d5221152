/*
 * Runs a two-button question and hands the choice to the subclass through Answer. Enter and Escape
 * are passed on as clicks, so keys and mouse share one path. Once the screen is not shown, clicks
 * are dropped and keys go straight to the base class.
 */
#include "app/screens/GYesNoWnd.h"

bool GYesNoWnd::InitFrom(const char* path, const char* caller, GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(path, caller)) {
        return false;
    }
    yes = AddButton("btn_yes_normal", "btn_yes_active", "btn_yes_pressed");
    no = AddButton("btn_no_normal", "btn_no_active", "btn_no_pressed");
    return Setup(newOwner, keep, command);
}

void GYesNoWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    // Both buttons are null until InitFrom has built them.
    if (child != nullptr && (child == yes || child == no)) {
        Answer(child == yes);
    }
}

void GYesNoWnd::OnKeyDown(int key, bool* allow)
{
    if (IsShown()) {
        const int code = key & 0xFFFF;
        if (code == KEY_ESCAPE) {
            OnChildClick(no, 1, allow);
            return;
        }
        if (code == KEY_ENTER) {
            OnChildClick(yes, 1, allow);
            return;
        }
    }
    GInterface::OnKeyDown(key, allow);
}
