/*
 * Lets the player choose a start level and a game kind. The arrows change only the local level;
 * picking a kind writes both to g_Options and closes with CMD_NEW_GAME, while Back closes without
 * storing either. The level number is a separate text drawn over the scene, so Draw shows it only
 * when the scene stands at full size.
 */
#include "app/screens/GPickGameWnd.h"

#include "app/GOptions.h"
#include "app/screens/GCommand.h"
#include "ui/O3DButton.h"

#include <algorithm>

GPickGameWnd::GPickGameWnd() = default;

GPickGameWnd::~GPickGameWnd() = default;

bool GPickGameWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    if (!ReadScreenModel(FILE_NAME, "GPickGameWnd::Init")) {
        return false;
    }
    SetName("wndPickGame");
    arcade = AddButton("btn_quick_normal", "btn_quick_active", "btn_quick_pressed");
    arcade->SetName("btArcade");
    // The strategy button's pressed look is spelt as its file has it.
    strategy = AddButton("btn_quiet_normal", "btn_quiet_active", "btn_quit_pressed");
    strategy->SetName("btStrategy");
    levelDown = AddButton("arrow_left_normal", "arrow_left_active", "arrow_left_pressed");
    levelDown->SetName("btLevelDown");
    levelUp = AddButton("arrow_right_normal", "arrow_right_active", "arrow_right_pressed");
    levelUp->SetName("btLevelUp");
    // On a first start back stays null, and the key and click handlers rely on that. The flag is
    // cleared just below, so the next Init adds the button.
    if (!g_Options.iFirstStart) {
        back = AddButton("btn_cancel_normal", "btn_back_active", "btn_back_pressed");
        back->SetName("btBack");
    } else {
        HideNode("btn_cancel");
        HideNode("top_label");
    }
    g_Options.iFirstStart = false;

    levelText.glyphs = MakeScreenFont();
    levelText.SetVisibleSize(0, 0);
    levelText.SetCharMetrics(30.0f, 30.0f, -0.4f, 0.0f);
    levelText.screenSpace = 1;
    levelText.SetPosition(OVector3(625.0f, 220.0f, 0.0f));
    levelText.alignment = OText::ALIGN_CENTRE;
    levelText.active = 1;

    // Levels count from 0; the arrows move between 0 and highestLevel.
    level = g_Options.iLevel;
    highestLevel = std::max(g_Options.iMaxLevelArcade, g_Options.iMaxLevelStrategy);
    ShowLevel();
    noDepth.enabled = 0;
    return Setup(newOwner, keep, command);
}

void GPickGameWnd::ShowLevel()
{
    // Level 0 is shown as 1.
    levelText.Printf("%d", level + 1);
}

void GPickGameWnd::Update(float dt)
{
    // The base's Update only scales the scene, so its animation is advanced here.
    screenModel.Update(dt);
    GInterface::Update(dt);
}

void GPickGameWnd::Draw()
{
    GInterface::Draw();
    // Applied after the scene is drawn, so that the scene's depth cannot hide the number.
    noDepth.Apply();
    levelText.active = IsShown() ? 1 : 0;
    if (IsShown()) {
        levelText.Draw();
    }
}

void GPickGameWnd::OnKeyDown(int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    OControl::OnKeyDown(key, allow);
    // Without a back button Escape does nothing.
    if ((key & 0xFFFF) == KEY_ESCAPE && back != nullptr) {
        OnChildClick(back, 1, allow);
    }
}

void GPickGameWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    // Has to come before the comparisons: on a first start back is null, and a null child would
    // match it and close the screen.
    if (child == nullptr) {
        return;
    }
    if (child == back) {
        result = {1, CMD_NONE};
        SetScreenState(SCREEN_CLOSING);
    } else if (child == strategy || child == arcade) {
        // Game kind 0 is strategy and 1 is arcade.
        g_Options.GameKind = child == strategy ? 0 : 1;
        g_Options.iLevel = level;
        result = {0, CMD_NEW_GAME};
        SetScreenState(SCREEN_CLOSING);
    } else if (child == levelUp) {
        // With highestLevel 4 the text stops at 5; a further click only shows the same number
        // again.
        if (level < highestLevel) {
            ++level;
        }
        ShowLevel();
    } else if (child == levelDown) {
        if (level > 0) {
            --level;
        }
        ShowLevel();
    }
}
