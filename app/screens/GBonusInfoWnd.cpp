/*
 * Loads the scene it is given by name, adds the box and the OK button, and leaves by filling
 * result and switching to the closing state. Input is dropped until the screen is shown.
 */
#include "app/screens/GBonusInfoWnd.h"

#include "app/GOptions.h"
#include "app/screens/GCommand.h"
#include "ui/O3DButton.h"
#include "ui/O3DCheckbox.h"

bool GBonusInfoWnd::Init(GIScreenOwner* newOwner, int keep, int command, const std::string& name)
{
    const std::string path = "data/" + name;
    if (!ReadScreenModel(path.c_str(), "GBonusInfoWnd::Init")) {
        return false;
    }
    // The box means the opposite of the option: iShowBonusInfo 0 opens it ticked, with index 1,
    // and OK writes index 1 back as 0.
    checkbox = AddCheckbox(&screenModel, "checkbox_empty_normal", "checkbox_empty_active", "checkbox_normal",
        "checkbox_active", g_Options.iShowBonusInfo == 0 ? 1 : 0);
    ok = AddButton("btn_ok_normal", "btn_ok_active", "btn_ok_pressed");
    return Setup(newOwner, keep, command);
}

void GBonusInfoWnd::Update(float dt)
{
    GInterface::Update(dt);
}

void GBonusInfoWnd::OnKeyDown(int /*key*/, bool* /*allow*/)
{
    if (!IsShown()) {
        return;
    }
    result.keep = 1;
    SetScreenState(SCREEN_CLOSING);
}

void GBonusInfoWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    if (child != nullptr && child == ok) {
        result = {0, CMD_NONE};
        g_Options.iShowBonusInfo = checkbox->GetIndex() == 1 ? 0 : 1;
        SetScreenState(SCREEN_CLOSING);
    }
}
