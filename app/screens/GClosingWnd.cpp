/*
 * Turns a picture into a button that fills the role of the whole screen. Keys and clicks both end
 * in Close, which records the close command as the result and also dispatches it; before the
 * screen is shown they go to the base classes.
 */
#include "app/screens/GClosingWnd.h"

#include "app/screens/GCommand.h"
#include "app/screens/GIScreenOwner.h"

bool GClosingWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(FILE_NAME, "GClosingWnd::Init")) {
        return false;
    }
    // One node serves for all three looks, so the picture does not change under the mouse.
    picture = AddButton(PICTURE, PICTURE, PICTURE);
    const bool done = Setup(newOwner, keep, command);
    SortChildren();
    return done;
}

void GClosingWnd::Close()
{
    result = {0, CMD_CLOSE};
    // Without an owner only the result is set.
    if (owner != nullptr) {
        owner->Dispatch(CMD_CLOSE);
    }
}

void GClosingWnd::OnKeyDown(int key, bool* allow)
{
    if (IsShown()) {
        Close();
        return;
    }
    GInterface::OnKeyDown(key, allow);
}

void GClosingWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (IsShown() && child != nullptr) {
        Close();
        return;
    }
    OGroupControl::OnChildClick(child, key, allow);
}
