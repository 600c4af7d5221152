#pragma once

#include "ui/O3DButton.h"

// A 3D button whose label is an editable text. While it has the focus it
// shows the cursor; the screen sees every key and character first, and
// what the screen leaves goes to the label. Left, Right, Delete, Backspace
// and Space are the field's: the root neither presses, clicks nor moves the
// focus for them (Space arrives as a character and is typed).
class O3DEdit : public O3DButton {
public:
    O3DEdit(OGroupModel* scene, const char* normal, const char* active, const char* pressed, const char* anchor);

    void OnStateChanging(unsigned* set, unsigned* clear) override;
    void OnStateChanged(unsigned set, unsigned clear) override;
    void OnKeyDown(int key, bool* allow) override;
    void OnKeyUp(int key, bool* allow) override;
    void OnChar(int character, bool* allow) override;
};
