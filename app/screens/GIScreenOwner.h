#pragma once

class GInterface;

// The application as a screen reaches it. The application object implements
// it; tests record what the screens ask of it.
class GIScreenOwner {
public:
    virtual ~GIScreenOwner() = default;

    // The screen is done: the owner removes and deletes it in its next frame.
    virtual void SetFinishedScreen(GInterface* screen) = 0;
    virtual void Dispatch(int command) = 0;
    // Switches the display to the resolution the options hold.
    virtual void ApplyResolution() = 0;
    virtual int GetClientWidth() const = 0;
    virtual int GetClientHeight() const = 0;
};
