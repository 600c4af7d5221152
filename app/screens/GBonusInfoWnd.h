#pragma once

#include "app/screens/GInterface.h"

#include <string>

class O3DCheckbox;

// A level's bonus information: its scene, OK, and a box that, ticked, turns
// these screens off. Only OK stores the box; any key just closes.
class GBonusInfoWnd : public GInterface {
public:
    // The scene is "data/" and name, opened as a data name: an absolute name
    // or a ".." in it is refused like a missing file. False, with no
    // controls, when it cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command, const std::string& name);
    void Update(float dt) override;
    void OnKeyDown(int key, bool* allow) override;
    void OnChildClick(OControl* child, int key, bool* allow) override;

    O3DButton* GetOk() const { return ok; }
    O3DCheckbox* GetCheckbox() const { return checkbox; }

private:
    O3DButton* ok = nullptr;
    O3DCheckbox* checkbox = nullptr;
};
