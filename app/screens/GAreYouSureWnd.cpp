#include "app/screens/GAreYouSureWnd.h"

#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/screens/GCommand.h"

bool GAreYouSureWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    return InitFrom(FILE_NAME, "GAreYouSureWnd::Init", newOwner, keep, command);
}

void GAreYouSureWnd::Answer(bool isYes)
{
    if (isYes) {
        result = {0, CMD_TOP10};
        GTop10Table& table = Top10TableOfKind(g_Options.GameKind);
        table.Clear();
        // A failed save is logged by the table; the screen still closes.
        (void)table.Save(g_Options.GameKind);
        if (g_Options.HighScoreRow >= 0) {
            g_Options.iScore = 0;
        }
        g_Options.HighScoreRow = -1;
    } else {
        // Back to the list, with the new row still highlighted when there is one.
        result = {0, g_Options.HighScoreRow >= 0 ? CMD_TOP10_NEW_ENTRY : CMD_TOP10};
    }
    SetScreenState(SCREEN_CLOSING);
}
