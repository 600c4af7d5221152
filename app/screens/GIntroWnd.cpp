/*
 * Plays the title scene for a fixed time, fades out its first model and hands the screen to the
 * owner. Init does its own setup instead of calling Setup, so there is no opening scale. Update
 * counts remaining down, then drives alpha from 1 to 0 while the state is SCREEN_CLOSING, and ends
 * in SCREEN_FINISHED.
 */
#include "app/screens/GIntroWnd.h"

#include "app/screens/GIScreenOwner.h"
#include "render/OCamera.h"
#include "render/OMaterial.h"
#include "render/OTextureLoader.h"
#include "scene/OFontSheet.h"
#include "scene/OGlyph.h"
#include "ui/OButton.h"

GIntroWnd::GIntroWnd() = default;

GIntroWnd::~GIntroWnd() = default;

void GIntroWnd::SetupCamera(int width, int height)
{
    AimCamera();
    g_UICamera.SetViewport(0, 0, width, height);
    // The view is 1024 x 768 units whatever the client size; only the viewport follows the window.
    g_UICamera.SetProjection(VIEW_WIDTH, VIEW_HEIGHT, 0.1f, 1000.0f, 0);
    g_UICamera.SetClearFlags(CLEAR_FLAGS);
}

bool GIntroWnd::Init(GIScreenOwner* newOwner, int keep, int command)
{
    owner = newOwner;
    result = {keep, command};
    const int width = owner != nullptr ? owner->GetClientWidth() : static_cast<int>(VIEW_WIDTH);
    const int height = owner != nullptr ? owner->GetClientHeight() : static_cast<int>(VIEW_HEIGHT);
    SetupCamera(width, height);
    if (!ReadScreenModel(FILE_NAME, "GIntroWnd::Init")) {
        return false;
    }
    AttachBlend();
    screenModel.PlayRange(0.0f, 1000.0f, -1.0f);
    AttachAmbientLight();
    remaining = SHOW_MS;
    alpha = 1.0f;
    Refresh();

    // The rectangle is centred on the origin: a client width of 1024 gives x from -512 to 512.
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    shape = SHAPE_RECTANGLE;
    x0 = -halfWidth;
    y0 = -halfHeight;
    x1 = halfWidth;
    y1 = halfHeight;
    // Only for the click sound: the area lies over the lower-left quarter.
    auto* area = new OButton<OControl>();
    area->shape = SHAPE_RECTANGLE;
    area->x0 = x0;
    area->y0 = y0;
    area->x1 = x1;
    area->y1 = y1;
    AddChild(area);

    text.glyphs = MakeScreenFont();
    text.SetVisibleSize(0, 0);
    text.SetCharMetrics(20.0f, 20.0f, -0.4f, 0.0f);
    text.SetPosition(OVector3(0.0f, 30.0f, 0.0f));
    text.active = 1;
    text.SetText(" ");
    return true;
}

void GIntroWnd::FadeFirstModel(float value)
{
    if (screenModel.GetChildCount() == 0) {
        return;
    }
    const OPtr<OModel> first = screenModel.GetChild(0);
    // A scene without children, or a first model without a material, is passed over, and the fade
    // then only runs down its time.
    if (OMaterial* material = first ? first->GetMaterial(0) : nullptr) {
        material->SetAlpha(value);
    }
}

void GIntroWnd::Update(float dt)
{
    // The group's Update is called directly because GInterface::Update would shrink the scene
    // while closing, where this screen fades instead.
    OGroupControl::Update(dt);
    screenModel.Update(dt * 0.5f);
    remaining -= dt;
    // remaining stays below 0 from here on, so the alpha test is what keeps a fading or finished
    // intro from being put back to SCREEN_CLOSING.
    if (remaining < 0.0f && alpha > 0.95f) {
        SetScreenState(SCREEN_CLOSING);
    }
    if (screenState == SCREEN_CLOSING) {
        // A 16 ms frame takes off 0.088, so the fade lasts about 180 ms.
        alpha -= dt * FADE_PER_MS;
        if (alpha > 0.005f) {
            FadeFirstModel(alpha);
        } else {
            alpha = 0.0f;
            SetScreenState(SCREEN_FINISHED);
            FadeFirstModel(0.0f);
        }
    }
    // Stands in for the finished case of the base's Update, repeating the report each frame.
    if (screenState == SCREEN_FINISHED) {
        HandOver();
    }
}

void GIntroWnd::Draw()
{
    g_UICamera.SetClearFlags(CLEAR_FLAGS);
    g_UICamera.Enable();
    DisableLights();
    screenModel.Draw();
    text.Draw();
}
