/*
 * Shows one page node of a single loaded scene at a time. The state is the page index: a click on
 * a tab or arrow changes it and then calls ShowPage, which brings nodes and arrows into line with
 * it. Init has to create the arrow buttons before its first ShowPage, as that sets their states
 * without a null check.
 */
#include "app/screens/GHelpWnd.h"

#include "app/screens/GCommand.h"
#include "ui/O3DButton.h"

// The order is the paging order, and the tabs rely on it: legend is 1, modes 2 and the first bonus
// page 3. The second bonus page, 4, is reached with the down arrow.
const char* const GHelpWnd::PAGE_NODES[PAGES] = {"help_main_background", "help_legend_background",
    "help_modes_background", "help_bonus_background1", "help_bonus_background2"};

namespace {
void ShowNode(OModel* node, bool shown)
{
    if (node != nullptr) {
        node->active = shown ? 1 : 0;
    }
}
} // namespace

bool GHelpWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(FILE_NAME, "GHelpWnd::Init")) {
        return false;
    }
    bonusesTab = AddButton("btn_bonuses_normal", "btn_bonuses_active", "btn_bonuses_pressed");
    modesTab = AddButton("btn_modes_normal", "btn_modes_active", "btn_modes_pressed");
    legendTab = AddButton("btn_legend_normal", "btn_legend_active", "btn_legend_pressed");
    ok = AddButton("btn_ok_normal02", "btn_ok_active02", "btn_ok_pressed02");
    up = AddButton("arrow_up_normal", "arrow_up_active", "arrow_up_pressed");
    down = AddButton("arrow_down_normal", "arrow_down_active", "arrow_down_pressed");
    // The lookup logs a node the scene lacks; ShowPage then skips it.
    for (int i = 0; i < PAGES; ++i) {
        pages[i] = screenModel.FindModel(PAGE_NODES[i]).Get();
    }
    upNode = screenModel.FindModel("arrow_up").Get();
    downNode = screenModel.FindModel("arrow_down").Get();
    page = 0;
    ShowPage();
    up->SetState(CTRL_ENABLED, false);
    down->SetState(CTRL_ENABLED, true);
    return Setup(newOwner, keep, command);
}

// Expects page to be between 0 and PAGES - 1. An arrow with nowhere to go is both hidden and
// disabled: up on page 0, down on page 4.
void GHelpWnd::ShowPage()
{
    for (int i = 0; i < PAGES; ++i) {
        ShowNode(pages[i], i == page);
    }
    const bool canGoUp = page > 0;
    const bool canGoDown = page < PAGES - 1;
    ShowNode(upNode, canGoUp);
    ShowNode(downNode, canGoDown);
    up->SetState(CTRL_ENABLED, canGoUp);
    down->SetState(CTRL_ENABLED, canGoDown);
}

void GHelpWnd::Close()
{
    result = {1, CMD_NONE};
    SetScreenState(SCREEN_CLOSING);
}

void GHelpWnd::OnKeyDown(int key, bool* /*allow*/)
{
    if (!IsShown()) {
        return;
    }
    // Only the low 16 bits are compared; whatever the upper ones carry is ignored.
    const int code = key & 0xFFFF;
    if (code == KEY_SPACE || code == KEY_ENTER || code == KEY_ESCAPE) {
        Close();
    }
}

void GHelpWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    if (child == nullptr) {
        return;
    }
    if (child == ok) {
        Close();
    } else if (child == legendTab || child == modesTab || child == bonusesTab) {
        page = child == legendTab ? 1 : child == modesTab ? 2 : 3;
        ShowPage();
    } else if (child == up && page > 0) {
        // The test in the branch keeps the index in range even if a click on a disabled arrow got
        // here.
        --page;
        ShowPage();
    } else if (child == down && page < PAGES - 1) {
        ++page;
        ShowPage();
    }
}
