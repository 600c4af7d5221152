#pragma once

#include "app/screens/GScreenResult.h"
#include "core/OArrayPtr.h"
#include "scene/OGlyph.h"
#include "scene/OGroupModel.h"
#include "ui/OGroupControl.h"

class GIScreenOwner;
class O3DButton;
class O3DCheckbox;

// The base of every screen: a group control owning a scene read from a model
// file, whose buttons are 3D buttons on that scene's models. A screen grows
// in when it opens, acts on input only while shown, and reports its result by
// shrinking away and handing itself to its owner.
class GInterface : public OGroupControl {
public:
    static constexpr int SCREEN_MADE = 0;
    static constexpr int SCREEN_OPENING = 1;
    static constexpr int SCREEN_SHOWN = 2;
    static constexpr int SCREEN_CLOSING = 3;
    static constexpr int SCREEN_FINISHED = 4;
    // Scale per millisecond while opening and closing: about 660 ms.
    static constexpr double SCALE_PER_MS = 0.0015;
    static constexpr double OPENING_SCALE = 0.01;
    static constexpr int CLICK_SOUND = 24;
    static constexpr float QUARTER_TURN = 1.5707964f;

    GInterface();
    // The scene first (its models), then the buttons.
    ~GInterface() override;

    void Draw() override;
    void Update(float dt) override;
    // The click sound for any child, then on to the parent.
    void OnChildClick(OControl* child, int key, bool* allow) override;

    virtual GScreenResult GetResult() const { return result; }
    virtual void SetScreenState(int state);
    virtual int GetScreenState() const { return screenState; }
    virtual void SetFinishedChild(GInterface* child) { finishedChild = child; }
    virtual void OnChildFinished(GInterface* child);

    // The common end of every screen's Init once its scene is read and its
    // buttons are added: owner and result, the UI camera, the blend, the
    // quarter turn, the ambient light, the buttons' rectangles, and opening.
    bool Setup(GIScreenOwner* newOwner, int keep, int command);

    OGroupModel& GetScreenModel() { return screenModel; }
    GIScreenOwner* GetOwner() const { return owner; }
    double GetScale() const { return scale; }

protected:
    // The scene from the file's first entry; false (logged as caller: ...)
    // when the file cannot be opened or read.
    bool ReadScreenModel(const char* path, const char* caller);
    // A button on the scene's models with a rectangle hit area, drawn by the
    // scene rather than by the group, added as the next child.
    O3DButton* AddButton(const char* normal, const char* active, const char* pressed);
    // A check box on the given scene's models, showing state, drawn by the
    // scene and added as the next child; the active looks serve as the
    // pressed ones too.
    O3DCheckbox* AddCheckbox(OGroupModel* scene, const char* emptyNormal, const char* emptyActive,
        const char* tickedNormal, const char* tickedActive, int state);
    // The global ambient term and every light index up to 8 switched off; the
    // renderer takes -1 to 6 and ignores the rest.
    static void DisableLights();
    // The UI camera from z 10 (x and y kept) toward the origin.
    static void AimCamera();
    // The blend and the global ambient term (white, at the camera) on the scene.
    void AttachBlend();
    void AttachAmbientLight();
    // The game font's letters and digits in a fresh glyph table, and the
    // German letters when asked for; what no sheet holds shows as '?'.
    static OArrayPtr<OGlyph> MakeScreenFont(bool german = false);
    // Hides the named node of the scene; the lookup logs a missing one.
    void HideNode(const char* name);
    // The owner's SetFinishedScreen, when there is an owner.
    void HandOver();
    bool IsShown() const { return screenState == SCREEN_SHOWN; }

    OGroupModel screenModel;
    GIScreenOwner* owner = nullptr;
    GScreenResult result;
    int screenState = SCREEN_MADE;
    GInterface* finishedChild = nullptr;
    double scale = 1.0;
};
