/*
 * Carries a screen through its life. A derived Init reads the scene with ReadScreenModel, adds its
 * controls and ends in Setup, which starts the opening. Update then grows the scene to full size
 * and, once the state is SCREEN_CLOSING, shrinks it to nothing and calls HandOver. SetScreenState
 * and Update share screenState and scale. A screen nested in another one also reports through its
 * parent's finishedChild, which the parent takes up in its own Update.
 */
#include "app/screens/GInterface.h"

#include "app/screens/GIScreenOwner.h"
#include "core/OChunkReader.h"
#include "core/OLog.h"
#include "core/OSound.h"
#include "render/OBlend.h"
#include "render/OCamera.h"
#include "render/OLight.h"
#include "render/OTextureLoader.h"
#include "scene/OFontSheet.h"
#include "scene/OGlyph.h"
#include "ui/O3DButton.h"
#include "ui/O3DCheckbox.h"

GInterface::GInterface() = default;

GInterface::~GInterface() = default;

void GInterface::SetScreenState(int state)
{
    screenState = state;
    if (state == SCREEN_FINISHED) {
        HandOver();
        // The cast gives null for a missing parent or one that is not a screen; HandOver is then
        // the only report.
        if (auto* parentScreen = dynamic_cast<GInterface*>(GetParent())) {
            parentScreen->SetFinishedChild(this);
        }
    } else if (state == SCREEN_OPENING) {
        scale = OPENING_SCALE;
        screenModel.SetScale(static_cast<float>(scale));
    } else if (state == SCREEN_CLOSING) {
        scale = 1.0;
    }
}

void GInterface::OnChildFinished(GInterface*) {}

void GInterface::HandOver()
{
    if (owner != nullptr) {
        owner->SetFinishedScreen(this);
    }
}

// The order matters. The camera is aimed first because the ambient light takes its position from
// it. Refresh runs after the quarter turn but before SCREEN_OPENING scales the scene down to 0.01,
// so the controls are laid out on the turned scene at full size.
bool GInterface::Setup(GIScreenOwner* newOwner, int keep, int command)
{
    owner = newOwner;
    result = {keep, command};
    AimCamera();
    AttachBlend();
    screenModel.RotateX(QUARTER_TURN);
    AttachAmbientLight();
    Refresh();
    SetScreenState(SCREEN_OPENING);
    return true;
}

void GInterface::AimCamera()
{
    OVector3 eye = g_UICamera.GetPosition();
    eye.z = 10.0f;
    g_UICamera.SetPosition(eye);
    g_UICamera.LookAt(0.0f, 0.0f, 0.0f);
}

void GInterface::AttachBlend()
{
    OPtr<OBlend> blend(new OBlend());
    blend->enabled = 1;
    screenModel.AddState(blend);
}

void GInterface::AttachAmbientLight()
{
    // Made for index 0 for its white ambient colour, then the global term.
    OPtr<OLight> ambient(new OLight(0));
    ambient->index = OLight::GLOBAL_AMBIENT;
    ambient->enabled = 1;
    ambient->SetPosition(g_UICamera.GetPosition());
    screenModel.AddState(ambient);
}

void GInterface::Update(float dt)
{
    OGroupControl::Update(dt);
    // The child's report waits for this Update, so OnChildFinished runs in the parent's frame and
    // not inside the child's SetScreenState.
    if (finishedChild != nullptr && finishedChild->GetScreenState() == SCREEN_FINISHED) {
        GInterface* child = finishedChild;
        OnChildFinished(child);
        finishedChild = nullptr;
    }
    const double step = static_cast<double>(dt) * SCALE_PER_MS;
    switch (screenState) {
    case SCREEN_OPENING:
        // Asks whether this step would reach full size, and if so lands on exactly 1.0. With dt 16
        // the step is 0.024, so a scale of 0.98 ends the opening because 0.976 <= 0.98.
        if (1.0 - step <= scale) {
            scale = 1.0;
            screenModel.SetScale(1.0f);
            screenState = SCREEN_SHOWN;
        } else {
            scale += step;
            screenModel.SetScale(static_cast<float>(scale));
        }
        break;
    case SCREEN_CLOSING:
        // The state stays SCREEN_CLOSING with scale at 0, so each later Update comes through here
        // again and repeats HandOver until the owner removes the screen.
        if (step >= scale) {
            scale = 0.0;
            screenModel.SetScale(0.0f);
            screenModel.active = 0;
            HandOver();
        } else {
            scale -= step;
            screenModel.SetScale(static_cast<float>(scale));
        }
        break;
    case SCREEN_FINISHED:
        HandOver();
        break;
    default:
        break;
    }
}

void GInterface::DisableLights()
{
    OLight light(0);
    for (int index = OLight::GLOBAL_AMBIENT; index <= OLight::MAX_INDEX; ++index) {
        // Set directly: the constructor would fold 8 onto 0.
        light.index = index;
        light.Disable();
    }
}

void GInterface::Draw()
{
    g_UICamera.Enable();
    // Lights left on by other drawing would tint the screen; the scene's own states, the ambient
    // term among them, are applied after this by its Draw.
    DisableLights();
    screenModel.Draw();
}

void GInterface::OnChildClick(OControl* child, int key, bool* allow)
{
    if (child != nullptr && g_Sound != nullptr) {
        g_Sound->Play(CLICK_SOUND, false);
    }
    OGroupControl::OnChildClick(child, key, allow);
}

bool GInterface::ReadScreenModel(const char* path, const char* caller)
{
    OChunkReader reader;
    if (reader.Open(path) != 1) {
        g_Log.Print("%s: cannot open %s\n", caller, path);
        return false;
    }
    if (!screenModel.Read(reader, 0)) {
        g_Log.Print("%s: cannot read %s\n", caller, path);
        return false;
    }
    return true;
}

// The looks are taken from screenModel, so the scene has to be read first. Buttons also have to be
// added before Setup, whose Refresh gives them their rectangles.
O3DButton* GInterface::AddButton(const char* normal, const char* active, const char* pressed)
{
    auto* button = new O3DButton(&screenModel, normal, active, pressed, nullptr);
    button->shape = SHAPE_RECTANGLE;
    button->drawn = false;
    AddChild(button);
    return button;
}

O3DCheckbox* GInterface::AddCheckbox(OGroupModel* scene, const char* emptyNormal, const char* emptyActive,
    const char* tickedNormal, const char* tickedActive, int state)
{
    auto* box = new O3DCheckbox(scene, emptyNormal, emptyActive, emptyActive, tickedNormal, tickedActive, tickedActive);
    box->drawn = false;
    // State 0 picks the empty looks and 1 the ticked ones, in the order the constructor takes
    // them.
    box->Select(state);
    AddChild(box);
    return box;
}

OArrayPtr<OGlyph> GInterface::MakeScreenFont(bool german)
{
    OArrayPtr<OGlyph> glyphs = OGlyph::NewTable();
    const OPtr<OTexture> letters(LoadTexture(FONT_LETTERS.path, 2, true));
    OGlyph::SetupSheet(glyphs, letters, FONT_LETTERS);
    if (german) {
        const OPtr<OTexture> special(LoadTexture(FONT_GERMAN.path, 2, true));
        OGlyph::SetupSheet(glyphs, special, FONT_GERMAN);
    }
    const OPtr<OTexture> digits(LoadTexture(FONT_DIGITS.path, 2, true));
    OGlyph::SetupSheet(glyphs, digits, FONT_DIGITS);
    return glyphs;
}

void GInterface::HideNode(const char* name)
{
    if (const OPtr<OModel> node = screenModel.FindModel(name)) {
        node->active = 0;
    }
}
