#pragma once

#include "app/screens/GInterface.h"
#include "ui/O3DButton.h"

// What the two confirmations share: a yes and a no button, Enter for yes and
// Escape for no.
class GYesNoWnd : public GInterface {
public:
    static constexpr int KEY_ENTER = 13;
    static constexpr int KEY_ESCAPE = 27;

    void OnKeyDown(int key, bool* allow) override;
    // Only while shown: the click sound, then the answer of a click on yes or no.
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetYes() const { return yes; }
    O3DButton* GetNo() const { return no; }

protected:
    // False, with no buttons, when the scene file cannot be read.
    bool InitFrom(const char* path, const char* caller, GIScreenOwner* newOwner, int keep, int command);

    // Sets the result and closes the screen.
    virtual void Answer(bool isYes) = 0;

    O3DButton* yes = nullptr;
    O3DButton* no = nullptr;
};
