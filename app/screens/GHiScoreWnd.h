#pragma once

#include "app/screens/GInterface.h"
#include "scene/OGlyph.h"

class GTop10Table;
class O3DEdit;

// Asks for the name of a score that enters the current game kind's table.
// OK enters, saves "top.dat" and asks for the table with the new row; Cancel
// enters nothing and starts a new game.
class GHiScoreWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/hi_score.yrn";
    static constexpr const char* NO_NAME = "Ohne Namen";
    static constexpr const char* PROMPT = "Enter your name here";
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;
    static constexpr unsigned SCORE_COLUMNS = 9;
    static constexpr unsigned NAME_COLUMNS = 18;

    // Below 0 the table is read from "top.dat" again. False, with no
    // controls, when the scene file cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command, int newRow = -1);
    void OnKeyDown(int key, bool* allow) override;
    void OnChildKeyDown(OControl* child, int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetOk() const { return ok; }
    O3DButton* GetCancel() const { return cancel; }
    O3DEdit* GetScoreField() const { return scoreField; }
    O3DEdit* GetNameField() const { return nameField; }

private:
    // The first key or click reaching the name field replaces the name shown.
    void TakeFirstKey(OControl* child);
    void Enter();

    O3DButton* ok = nullptr;
    O3DButton* cancel = nullptr;
    O3DEdit* scoreField = nullptr;
    O3DEdit* nameField = nullptr;
    GTop10Table* table = nullptr;
    bool firstKeyPending = false;
    int row = -1;
    OArrayPtr<OGlyph> font;
};
