#pragma once

#include "core/OPtr.h"
#include "scene/OModel.h"
#include "scene/OText.h"
#include "ui/O3DControl.h"
#include "ui/OButton.h"

class OGroupModel;

// A button whose three looks are models of a screen's scene, found by name,
// plus an optional anchor model marking where its text label goes. It shows
// the model of its look, takes its hit rectangle from that model's box as
// the UI camera sees it, and places the label in the scene at the anchor.
// The models stay the scene's; the button only shares them.
class O3DButton : public OButton<O3DControl> {
public:
    static constexpr unsigned REFRESH_BITS = LOOKS | CTRL_ENABLED;

    O3DButton();
    // Null names (and names the scene lacks) leave that model out; a null
    // anchor gives the label no place.
    O3DButton(OGroupModel* scene, const char* normal, const char* active, const char* pressed, const char* anchor);
    ~O3DButton() override;

    // Shows the model of the look (or none while disabled), takes the hit
    // area from it and places the label.
    void Refresh() override;
    // A new look refreshes and restarts the shown model's animation.
    void OnStateChanged(unsigned set, unsigned clear) override;

    void SetModelsByName(OGroupModel* scene, const char* normal, const char* active, const char* pressed,
        const char* anchor);
    void SetStateModels(const OPtr<OModel>& normal, const OPtr<OModel>& active, const OPtr<OModel>& pressed,
        const OPtr<OModel>& anchor);
    void GetStateModels(OPtr<OModel>& normal, OPtr<OModel>& active, OPtr<OModel>& pressed,
        OPtr<OModel>& anchor) const;
    // May be null.
    OModel* GetShownModel() const { return shownModel.Get(); }
    // Taken literally: a % in it is shown as it is.
    void SetText(const char* text);
    OText* GetLabel() const { return label.Get(); }

private:
    void SelectShownModel();
    void TakeHitArea();
    void PlaceLabel();

    OPtr<OModel> normalModel;
    OPtr<OModel> activeModel;
    OPtr<OModel> pressedModel;
    OPtr<OModel> anchorModel;
    OPtr<OModel> shownModel;
    OPtr<OText> label;
};
