#pragma once

#include "ui/OControl.h"

class OCamera;

// A control shown in a 3D scene: its hit area comes from models seen
// through the UI camera.
class O3DControl : public OControl {
public:
    O3DControl();

    OCamera* GetCamera() const { return camera; }

private:
    // Not owned.
    OCamera* camera;
};
