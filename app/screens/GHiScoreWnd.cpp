/*
 * Asks for a name for the current score and enters it in the top-ten table of the game kind. Enter
 * and Escape are passed on as clicks on OK and Cancel, so keyboard and mouse share one path. OK
 * inserts, saves and leads to the list; Cancel leads to a new game and leaves the table alone.
 */
#include "app/screens/GHiScoreWnd.h"

#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/screens/GCommand.h"
#include "app/screens/GScreenText.h"
#include "scene/OText.h"
#include "ui/O3DEdit.h"

#include <cstdio>
#include <string>

namespace {
constexpr float VERTICAL_SPACING = 0.0f;

// An empty name is blank too, as the search then finds nothing. Only spaces count: a tab makes a
// name non-blank.
bool IsBlank(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}
}

bool GHiScoreWnd::Init(GIScreenOwner* newOwner, int keep, int command, int newRow)
{
    if (!ReadScreenModel(FILE_NAME, "GHiScoreWnd::Init")) {
        return false;
    }
    row = newRow;
    font = MakeScreenFont(true);
    table = &Top10TableOfKind(g_Options.GameKind);
    // With a row of 0 or more the table in memory is used as it stands, without reading it from
    // the file again.
    if (row < 0) {
        (void)table->Load(g_Options.GameKind);
    }
    firstKeyPending = true;

    scoreField = new O3DEdit(&screenModel, "edit_score", "edit_score", "edit_score", "score_text");
    GScreenText::SetupField(*scoreField, font, SCORE_COLUMNS, VERTICAL_SPACING, OText::ALIGN_CENTRE);
    // Room enough for a 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char score[16];
    std::snprintf(score, sizeof score, "%d", g_Options.iScore);
    scoreField->SetText(score);
    GScreenText::MakeDisplayOnly(*scoreField);
    AddChild(scoreField);

    nameField = new O3DEdit(&screenModel, "edit_name", "edit_name", "edit_name", "name_text");
    GScreenText::SetupField(*nameField, font, NAME_COLUMNS, VERTICAL_SPACING, OText::ALIGN_LEFT);
    nameField->SetText(g_Options.iPlayerName.c_str());
    nameField->SetState(EDIT_EDITABLE | CTRL_HITTABLE, true);
    AddChild(nameField);

    ok = AddButton("btn_ok_normal", "btn_ok_active", "btn_ok_pressed");
    cancel = AddButton("btn_cancel_normal", "btn_cancel_active", "btn_cancel_pressed");
    // Focused before Setup shrinks the scene: the focus look takes the hit
    // area, which would otherwise stay at the opening size.
    nameField->SetState(CTRL_FOCUS, true);
    return Setup(newOwner, keep, command);
}

void GHiScoreWnd::OnKeyDown(int key, bool* allow)
{
    if (IsShown()) {
        const int code = key & 0xFFFF;
        if (code == KEY_ENTER) {
            OnChildClick(ok, 1, allow);
        } else if (code == KEY_ESCAPE) {
            OnChildClick(cancel, 1, allow);
        }
    }
    GInterface::OnKeyDown(key, allow);
}

// Empties the preset name once, at the first key or click in the name field; after that the
// player's own text is left alone.
void GHiScoreWnd::TakeFirstKey(OControl* child)
{
    if (firstKeyPending && child != nullptr && child == nameField) {
        firstKeyPending = false;
        nameField->SetText("");
    }
}

void GHiScoreWnd::OnChildKeyDown(OControl* child, int key, bool* allow)
{
    // Before the base handler, so that the first character typed lands in the emptied field
    // instead of being wiped with the preset.
    TakeFirstKey(child);
    GInterface::OnChildKeyDown(child, key, allow);
}

void GHiScoreWnd::OnChildClick(OControl* child, int key, bool* allow)
{
    if (!IsShown()) {
        return;
    }
    GInterface::OnChildClick(child, key, allow);
    if (child == nullptr) {
        return;
    }
    TakeFirstKey(child);
    if (child == ok) {
        Enter();
    } else if (child == cancel) {
        result = {0, CMD_NEW_GAME};
        // A negative row means that the list has no new entry to highlight.
        g_Options.HighScoreRow = -1;
        SetScreenState(SCREEN_CLOSING);
    }
}

void GHiScoreWnd::Enter()
{
    // Taken as a string of any length: Insert cuts it to the stored length.
    std::string name = nameField->GetLabel() != nullptr ? nameField->GetLabel()->GetText() : std::string();
    // A name of three spaces, an empty one or the untouched prompt is stored as NO_NAME.
    if (IsBlank(name) || name == PROMPT) {
        name = NO_NAME;
    }
    g_Options.HighScoreRow = table->Insert(name, g_Options.iScore);
    // Insert leaves the name whole when it enters nothing.
    CutPlayerName(name);
    // Remembered for the next time: Init presets the name field with it.
    g_Options.iPlayerName = name;
    // A failed save is logged by the table and not reported here.
    (void)table->Save(g_Options.GameKind);
    result = {0, CMD_TOP10_NEW_ENTRY};
    SetScreenState(SCREEN_CLOSING);
}
