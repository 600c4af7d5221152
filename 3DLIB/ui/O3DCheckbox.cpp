/*
 * Builds the two state buttons and copies the selected one's models into the box itself, whose own
 * look then picks among them.
 */
#include "ui/O3DCheckbox.h"

#include <cstddef>

O3DCheckbox::O3DCheckbox(OGroupModel* scene, const char* normal0, const char* active0, const char* pressed0,
    const char* normal1, const char* active1, const char* pressed1)
{
    if (scene != nullptr) {
        AddState(new O3DButton(scene, normal0, active0, pressed0, nullptr));
        AddState(new O3DButton(scene, normal1, active1, pressed1, nullptr));
    }
}

void O3DCheckbox::Select(int index)
{
    OCheckbox<O3DButton>::Select(index);
    // Read back, not taken from the argument: the base ignores an index outside the list.
    const int selected = GetIndex();
    if (selected < 0 || selected >= static_cast<int>(GetStates().size())) {
        return;
    }
    OPtr<OModel> normal, active, pressed, anchor;
    GetStates()[static_cast<std::size_t>(selected)]->GetStateModels(normal, active, pressed, anchor);
    SetStateModels(normal, active, pressed, anchor);
}
