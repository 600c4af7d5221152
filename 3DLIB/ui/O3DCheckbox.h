#pragma once

#include "ui/O3DButton.h"
#include "ui/OCheckbox.h"

// A 3D check box: two state buttons made from two name triples of the
// scene; the box shows the selected state's models with its own look.
class O3DCheckbox : public OCheckbox<O3DButton> {
public:
    // Without a scene the box has no states.
    O3DCheckbox(OGroupModel* scene, const char* normal0, const char* active0, const char* pressed0,
        const char* normal1, const char* active1, const char* pressed1);

    void Select(int index) override;
};
