#pragma once

// The base of every render state. A state only holds values: Apply hands it to
// the one operation of its kind on the current renderer, which switches the
// feature off when it receives a disabled state.
class O3DState {
public:
    explicit O3DState(unsigned char enabled) : enabled(enabled) {}
    virtual ~O3DState() = default;
    O3DState(const O3DState&) = default;
    O3DState& operator=(const O3DState&) = default;

    // Set the flag, then apply at once.
    virtual void Enable();
    virtual void Disable();
    // Does nothing while no renderer is current.
    virtual void Apply() = 0;

    bool IsEnabled() const { return enabled != 0; }

    unsigned char enabled;
};
