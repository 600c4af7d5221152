#pragma once

#include "app/screens/GYesNoWnd.h"

// Confirms emptying the top-ten table of the current game kind; either answer
// goes back to the top-ten list.
class GAreYouSureWnd : public GYesNoWnd {
public:
    static constexpr const char* FILE_NAME = "DATA/are_you_sure.yrn";

    bool Init(GIScreenOwner* newOwner, int keep, int command);

protected:
    void Answer(bool isYes) override;
};
