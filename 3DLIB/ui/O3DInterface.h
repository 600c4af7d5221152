#pragma once

#include "ui/OInterface.h"

// The root of every screen: drawing a screen clears nothing, and the UI
// camera's viewport follows the window.
class O3DInterface : public OInterface {
public:
    O3DInterface();

    void SetViewportSize(unsigned width, unsigned height) override;
};
