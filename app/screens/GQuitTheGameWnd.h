#pragma once

#include "app/screens/GYesNoWnd.h"

// Confirms leaving the game: yes shows the closing picture, no goes back.
class GQuitTheGameWnd : public GYesNoWnd {
public:
    static constexpr const char* FILE_NAME = "DATA/quit_the_game.yrn";

    bool Init(GIScreenOwner* newOwner, int keep, int command);

protected:
    void Answer(bool isYes) override;
};
