#pragma once

#include "ui/OControl.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// A button that cycles through a list of state buttons: each click selects
// the next one and wraps around. Only the selected state button is enabled.
// The state buttons stand in no tree; the check box owns them.
template <class T>
class OCheckbox : public T {
public:
    OCheckbox() = default;
    OCheckbox(const OCheckbox&) = delete;
    OCheckbox& operator=(const OCheckbox&) = delete;
    ~OCheckbox() override
    {
        for (T* button : states) {
            delete button;
        }
    }

    void OnStateChanged(unsigned set, unsigned clear) override
    {
        T::OnStateChanged(set, clear);
        if (set == CTRL_CLICK) {
            const int next = index + 1;
            Select(next < static_cast<int>(states.size()) ? next : 0);
        }
    }

    // Takes ownership. Null, a button already held, one that stands in a
    // tree (its group owns it) and the check box itself are refused.
    virtual void AddState(T* button)
    {
        if (button == nullptr || button == this || button->GetParent() != nullptr
            || std::find(states.begin(), states.end(), button) != states.end()) {
            return;
        }
        states.push_back(button);
        if (states.size() == 1) {
            Select(0);
        } else {
            button->SetState(CTRL_ENABLED, false);
        }
    }
    // -1 while nothing is selected.
    virtual int GetIndex() const { return index; }
    // An index outside the list, or the selected one, changes nothing.
    virtual void Select(int newIndex)
    {
        if (newIndex < 0 || newIndex >= static_cast<int>(states.size()) || newIndex == index) {
            return;
        }
        if (index >= 0 && index < static_cast<int>(states.size())) {
            states[static_cast<std::size_t>(index)]->SetState(CTRL_ENABLED, false);
        }
        index = newIndex;
        states[static_cast<std::size_t>(index)]->SetState(CTRL_ENABLED, true);
    }

    const std::vector<T*>& GetStates() const { return states; }

private:
    int index = -1;
    std::vector<T*> states;
};
