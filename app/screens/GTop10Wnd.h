#pragma once

#include "app/screens/GInterface.h"
#include "app/GTop10Table.h"
#include "scene/OGlyph.h"

class O3DEdit;

// The top-ten table of the current game kind, display only. OK closes it
// (after a new entry: on to a new game); Clear, shown while the table has an
// entry, asks to empty it. Unlike the other screens it acts on its keys and
// buttons in every state, each time restarting the shrink.
class GTop10Wnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/top_10.yrn";
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;
    static constexpr unsigned NAME_COLUMNS = 21;
    static constexpr unsigned SCORE_COLUMNS = 9;
    static constexpr float VERTICAL_SPACING = -0.1f;

    // A row of 0 or more is the new entry to highlight; below 0 the table is
    // read from "top.dat" again. False, with no controls, when the scene file
    // cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command, int newRow = -1);
    void OnKeyDown(int key, bool* allow) override;
    // Keys reaching a field go no further.
    void OnChildKeyDown(OControl* child, int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetOk() const { return ok; }
    // Null when the table is empty.
    O3DButton* GetClear() const { return clear; }
    O3DEdit* GetNameField(int row) const { return names[row]; }
    O3DEdit* GetScoreField(int row) const { return scores[row]; }
    int GetRow() const { return row; }

private:
    void ColourRow(int tableRow, const OVector4& colour);

    int row = -1;
    O3DButton* ok = nullptr;
    O3DButton* clear = nullptr;
    O3DEdit* scores[GTop10Table::ROWS] = {};
    O3DEdit* names[GTop10Table::ROWS] = {};
    GTop10Table* table = nullptr;
    OArrayPtr<OGlyph> font;
};
