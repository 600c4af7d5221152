#pragma once

#include "app/screens/GInterface.h"

// The main menu: seven buttons, each closing the menu with its command;
// Escape closes it with no command, back to the game.
class GMenuWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/main_menu.yrn";
    static constexpr int KEY_ESCAPE = 27;

    // The models of each button's three looks, in the order the buttons are
    // added (the focus order), with the command each reports.
    struct ButtonRow {
        const char* normal;
        const char* active;
        const char* pressed;
        int command;
    };
    static const ButtonRow BUTTONS[7];

    // False, with no buttons, when the scene file cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command);
    void OnKeyDown(int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetButton(int i) const { return buttons[i]; }

private:
    // New game, continue, options, help, demo, top ten, exit: as added.
    O3DButton* buttons[7] = {};
};
