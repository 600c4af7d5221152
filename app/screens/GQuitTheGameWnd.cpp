#include "app/screens/GQuitTheGameWnd.h"

#include "app/screens/GCommand.h"

bool GQuitTheGameWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    return InitFrom(FILE_NAME, "GQuitTheGameWnd::Init", newOwner, keep, command);
}

void GQuitTheGameWnd::Answer(bool isYes)
{
    // Yes shows the closing picture; no runs nothing.
    result = isYes ? GScreenResult{0, CMD_MORE} : GScreenResult{1, CMD_NONE};
    SetScreenState(SCREEN_CLOSING);
}
