#pragma once

#include "ui/OControl.h"

// A control with three looks: exactly one of BTN_NORMAL, BTN_ACTIVE and
// BTN_PRESSED is set, derived from the focus, hover and pressed bits in the
// same change that alters them. T is the control class it builds on.
template <class T>
class OButton : public T {
public:
    static constexpr unsigned LOOKS = BTN_NORMAL | BTN_ACTIVE | BTN_PRESSED;

    OButton() { this->SetState(BTN_NORMAL, true); }

    // The look filter runs before the parent's veto.
    void OnStateChanging(unsigned* set, unsigned* clear) override
    {
        constexpr unsigned LOOK_INPUTS = CTRL_FOCUS | CTRL_HOVER | CTRL_PRESSED;
        constexpr unsigned HIGHLIGHT = CTRL_FOCUS | CTRL_HOVER;
        if (((*set | *clear) & LOOK_INPUTS) != 0) {
            unsigned look = BTN_NORMAL;
            if ((*set & HIGHLIGHT) != 0 || ((*clear & CTRL_PRESSED) != 0 && (this->GetState() & HIGHLIGHT) != 0)) {
                look = BTN_ACTIVE;
            } else if ((*set & CTRL_PRESSED) != 0) {
                look = BTN_PRESSED;
            }
            *set = (*set & ~LOOKS) | look;
            *clear = (*clear & ~look) | (LOOKS & ~look);
        }
        T::OnStateChanging(set, clear);
    }
};
