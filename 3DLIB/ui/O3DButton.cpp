#include "ui/O3DButton.h"

#include "render/OCamera.h"
#include "render/OMaterial.h"
#include "scene/OGroupModel.h"
#include "scene/OModel.h"
#include "scene/OText.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float LABEL_TURN = -1.5707964f;
// A right-aligned label ends this far along the anchor's z axis past its box.
constexpr float RIGHT_ALIGN_OFFSET = 25.0f;

// The window position of a model-space point: x and y in pixels (y up from
// the bottom), z the depth 0..1.
OVector3 ToWindow(const OMatrix4& world, const OMatrix4& window, const OVector3& p)
{
    const OVector3 w = world.TransformPoint(p);
    const OVector3 q = window.TransformPoint(w);
    const float h = window.m[3] * w.x + window.m[7] * w.y + window.m[11] * w.z + window.m[15];
    if (h != 1.0f && h != 0.0f) {
        return q / h;
    }
    return q;
}

void SetActive(const OPtr<OModel>& model, bool on)
{
    if (model) {
        model->active = on ? 1 : 0;
    }
}
}

O3DButton::O3DButton()
    : label(new OText)
{
    // The label stands in the scene's 3D space, not on the screen.
    label->screenSpace = 0;
}

O3DButton::O3DButton(OGroupModel* scene, const char* normal, const char* active, const char* pressed,
    const char* anchor)
    : O3DButton()
{
    if (scene != nullptr) {
        SetModelsByName(scene, normal, active, pressed, anchor);
    }
}

O3DButton::~O3DButton() = default;

void O3DButton::SetModelsByName(OGroupModel* scene, const char* normal, const char* active, const char* pressed,
    const char* anchor)
{
    if (scene == nullptr) {
        return;
    }
    auto find = [scene](const char* name) { return name != nullptr ? scene->FindModel(name) : OPtr<OModel>(); };
    normalModel = find(normal);
    activeModel = find(active);
    pressedModel = find(pressed);
    anchorModel = find(anchor);
    Refresh();
}

void O3DButton::SetStateModels(const OPtr<OModel>& normal, const OPtr<OModel>& active, const OPtr<OModel>& pressed,
    const OPtr<OModel>& anchor)
{
    normalModel = normal;
    activeModel = active;
    pressedModel = pressed;
    anchorModel = anchor;
    Refresh();
}

void O3DButton::GetStateModels(OPtr<OModel>& normal, OPtr<OModel>& active, OPtr<OModel>& pressed,
    OPtr<OModel>& anchor) const
{
    normal = normalModel;
    active = activeModel;
    pressed = pressedModel;
    anchor = anchorModel;
}

void O3DButton::SetText(const char* text)
{
    if (label) {
        label->SetText(text);
    }
}

void O3DButton::OnStateChanged(unsigned set, unsigned clear)
{
    OButton<O3DControl>::OnStateChanged(set, clear);
    if (((set | clear) & REFRESH_BITS) != 0) {
        Refresh();
    }
    if ((set & LOOKS) != 0 && shownModel) {
        shownModel->PlayRange(0.0f, -1.0f, -1.0f);
    }
}

void O3DButton::Refresh()
{
    SelectShownModel();
    TakeHitArea();
    PlaceLabel();
}

void O3DButton::SelectShownModel()
{
    shownModel = OPtr<OModel>();
    const unsigned state = GetState();
    if ((state & CTRL_ENABLED) == 0) {
        SetActive(normalModel, false);
        SetActive(activeModel, false);
        SetActive(pressedModel, false);
        if (label) {
            label->active = 0;
        }
        return;
    }
    // Each look falls back on the others when its own model is missing.
    const OPtr<OModel>* order[3] = {&normalModel, &activeModel, &pressedModel};
    if ((state & BTN_ACTIVE) != 0) {
        order[0] = &activeModel;
        order[1] = &pressedModel;
        order[2] = &normalModel;
    } else if ((state & BTN_PRESSED) != 0) {
        order[0] = &pressedModel;
        order[1] = &activeModel;
        order[2] = &normalModel;
    }
    for (const OPtr<OModel>* candidate : order) {
        if (*candidate) {
            shownModel = *candidate;
            break;
        }
    }
    for (const OPtr<OModel>* look : {&normalModel, &activeModel, &pressedModel}) {
        SetActive(*look, look->Get() == shownModel.Get());
    }
    if (label) {
        label->active = 1;
    }
}

// Only the box's two corners are projected, not all eight.
void O3DButton::TakeHitArea()
{
    if (!shownModel) {
        shownModel = normalModel;
    }
    if (!shownModel || GetCamera() == nullptr) {
        return;
    }
    OVector3 min, max;
    shownModel->GetBoundingBox(min, max);
    OMatrix4 world;
    shownModel->GetWorldMatrix(world);
    const OMatrix4& window = GetCamera()->ComputeWindowMatrix();
    const OVector3 a = ToWindow(world, window, min);
    const OVector3 b = ToWindow(world, window, max);
    if (shape == SHAPE_CIRCLE) {
        // The circle through the projected box: centre between the corners,
        // radius half the larger extent.
        x0 = (a.x + b.x) * 0.5f;
        y0 = (a.y + b.y) * 0.5f;
        x1 = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f;
        y1 = 0.0f;
    } else {
        x0 = std::min(a.x, b.x);
        x1 = std::max(a.x, b.x);
        y0 = std::min(a.y, b.y);
        y1 = std::max(a.y, b.y);
    }
    depth = std::min(a.z, b.z);
}

void O3DButton::PlaceLabel()
{
    if (!label || !anchorModel) {
        return;
    }
    if (label->parent == nullptr) {
        if (auto* group = dynamic_cast<OGroupModel*>(anchorModel->parent)) {
            group->AddChild(OPtr<OModel>(label));
        }
    }
    OVector3 min, max;
    anchorModel->GetBoundingBox(min, max);
    // The anchor only marks the place.
    anchorModel->active = 0;
    label->active = 1;
    label->textMaterial.flags |= OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK;
    // The label's frame is the anchor's own frame (O3D), then moved to the
    // box's lower left front corner.
    label->frame = anchorModel->frame;
    OVector3 position(std::min(min.x, max.x), min.y, std::max(min.z, max.z));
    if (label->alignment == OTextBuffer::ALIGN_CENTRE) {
        position.x = min.x + (max.x - min.x) * 0.5f;
    } else if (label->alignment == OTextBuffer::ALIGN_RIGHT) {
        position.x = max.x + RIGHT_ALIGN_OFFSET * anchorModel->frame.m[8];
    }
    label->SetPosition(position);
    label->RotateX(LABEL_TURN);
}
