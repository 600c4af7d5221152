/*
 * Shows the scores of the current game kind as rows of name and score fields, and turns clicks and
 * two keys into the screen's result. Init reads the scene model first, because the fields and
 * buttons are built from its nodes, then picks the table, fills the rows and calls Setup. The row
 * number it was given decides whether the table is loaded, which row is coloured and which command
 * OK reports.
 */
#include "app/screens/GTop10Wnd.h"

#include "app/GOptions.h"
#include "app/screens/GCommand.h"
#include "app/screens/GScreenText.h"
#include "scene/OText.h"
#include "ui/O3DEdit.h"

#include <cstdio>

namespace {
const OVector4 NEW_ENTRY_COLOUR(1.0f, 0.4f, 0.4f, 1.0f);
const OVector4 BEST_ROW_COLOUR(0.9f, 0.4f, 1.0f, 1.0f);
}

bool GTop10Wnd::Init(GIScreenOwner* newOwner, int keep, int command, int newRow)
{
    if (!ReadScreenModel(FILE_NAME, "GTop10Wnd::Init")) {
        return false;
    }
    row = newRow;
    font = MakeScreenFont();
    table = &Top10TableOfKind(g_Options.GameKind);
    if (row < 0) {
        // A missing file leaves the table cleared, which is what is shown.
        (void)table->Load(g_Options.GameKind);
    }
    for (int i = 0; i < GTop10Table::ROWS; ++i) {
        char node[24];
        char anchor[24];
        // Node names count from 1 with two digits: table row 0 uses edit_name01 and name_text01.
        std::snprintf(node, sizeof node, "edit_name%02d", i + 1);
        std::snprintf(anchor, sizeof anchor, "name_text%02d", i + 1);
        names[i] = new O3DEdit(&screenModel, node, node, node, anchor);
        GScreenText::MakeDisplayOnly(*names[i]);
        GScreenText::SetupField(*names[i], font, NAME_COLUMNS, VERTICAL_SPACING, OText::ALIGN_LEFT);
        names[i]->SetText(table->Name(i).c_str());
        AddChild(names[i]);

        std::snprintf(node, sizeof node, "edit_score%02d", i + 1);
        std::snprintf(anchor, sizeof anchor, "score_text%02d", i + 1);
        scores[i] = new O3DEdit(&screenModel, node, node, node, anchor);
        GScreenText::MakeDisplayOnly(*scores[i]);
        GScreenText::SetupField(*scores[i], font, SCORE_COLUMNS, VERTICAL_SPACING, OText::ALIGN_RIGHT);
        // At most 11 characters, the trailing blank included.
        char score[12];
        std::snprintf(score, sizeof score, "%d ", table->Score(i));
        scores[i]->SetText(score);
        AddChild(scores[i]);
    }
    // A best score of 0 stands for an empty table; clear then stays null.
    if (table->Score(0) == 0) {
        HideNode("btn_clear");
    } else {
        clear = AddButton("btn_clear_normal", "btn_clear_active", "btn_clear_pressed");
    }
    ok = AddButton("btn_ok_normal", "btn_ok_active", "btn_ok_pressed");
    const bool ready = Setup(newOwner, keep, command);
    // A row of ROWS or more colours nothing.
    if (row >= 0 && row < GTop10Table::ROWS) {
        ColourRow(row, NEW_ENTRY_COLOUR);
    } else if (row < 0) {
        ColourRow(0, BEST_ROW_COLOUR);
    }
    return ready;
}

void GTop10Wnd::ColourRow(int tableRow, const OVector4& colour)
{
    for (O3DEdit* field : {names[tableRow], scores[tableRow]}) {
        if (OText* label = field->GetLabel()) {
            label->textMaterial.ambient = colour;
        }
    }
}

void GTop10Wnd::OnKeyDown(int key, bool* allow)
{
    // Only the low 16 bits are compared, so 0x1000D still counts as 13, Enter.
    const int code = key & 0xFFFF;
    if (code == KEY_ENTER || code == KEY_ESCAPE) {
        OnChildClick(ok, 1, allow);
        return;
    }
    GInterface::OnKeyDown(key, allow);
}

void GTop10Wnd::OnChildKeyDown(OControl*, int, bool*) {}

void GTop10Wnd::OnChildClick(OControl* child, int key, bool* allow)
{
    GInterface::OnChildClick(child, key, allow);
    // Must come before the comparisons: clear can be null, and a null child would then match it.
    if (child == nullptr) {
        return;
    }
    if (child == clear) {
        result = {0, CMD_CONFIRM_CLEAR};
        SetScreenState(SCREEN_CLOSING);
    } else if (child == ok) {
        result = {0, row >= 0 ? CMD_NEW_GAME : CMD_NONE};
        // Resets the row held in the options, so this entry does not count as new again.
        g_Options.HighScoreRow = -1;
        SetScreenState(SCREEN_CLOSING);
    }
}
