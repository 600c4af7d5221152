#pragma once

#include "app/screens/GInterface.h"

// The last screen of a run: one picture; once it is shown, any key or a click
// on the picture ends the program through the owner's dispatcher at once.
class GClosingWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/more.yrn";
    static constexpr const char* PICTURE = "Plane01";

    bool Init(GIScreenOwner* newOwner, int keep, int command);
    void OnKeyDown(int key, bool* allow) override;
    // No click sound: the program ends.
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetPicture() const { return picture; }

private:
    void Close();

    O3DButton* picture = nullptr;
};
