/*
 * Turns focus into editing and routes typed input to the label. Gaining the focus adds
 * EDIT_EDITING to the same state change, and OnStateChanged then switches the label's editing on
 * or off. Keys and characters run through the parent handlers first and reach the label only if
 * those leave them.
 */
#include "ui/O3DEdit.h"

#include "scene/OText.h"

namespace {
constexpr int KEY_CODE_MASK = 0xFFFF;
constexpr int CHAR_MASK = 0xFF;

// The keys the field claims from the root.
bool IsFieldKey(int key)
{
    constexpr int BACKSPACE = 8;
    constexpr int SPACE = 32;
    constexpr int LEFT = 37;
    constexpr int RIGHT = 39;
    constexpr int DELETE = 46;
    return key == LEFT || key == RIGHT || key == DELETE || key == BACKSPACE || key == SPACE;
}
}

O3DEdit::O3DEdit(OGroupModel* scene, const char* normal, const char* active, const char* pressed, const char* anchor)
    : O3DButton(scene, normal, active, pressed, anchor)
{
    SetState(EDIT_EDITABLE, true);
}

void O3DEdit::OnStateChanging(unsigned* set, unsigned* clear)
{
    O3DButton::OnStateChanging(set, clear);
    // Added before the change is applied, so focus and editing arrive in one notification.
    if ((*set & CTRL_FOCUS) != 0 && (GetState() & EDIT_EDITABLE) != 0) {
        *set |= EDIT_EDITING;
    }
    if ((*clear & CTRL_FOCUS) != 0) {
        *clear |= EDIT_EDITING;
    }
}

void O3DEdit::OnStateChanged(unsigned set, unsigned clear)
{
    O3DButton::OnStateChanged(set, clear);
    if (GetLabel() == nullptr) {
        return;
    }
    if ((set & EDIT_EDITING) != 0) {
        GetLabel()->SetEditing(true);
    } else if ((clear & EDIT_EDITING) != 0) {
        GetLabel()->SetEditing(false);
    }
}

void O3DEdit::OnKeyDown(int key, bool* allow)
{
    if (IsFieldKey(key)) {
        *allow = false;
    }
    // A flag of its own keeps a parent's refusal apart from the field's claim: for Left, *allow is
    // already false, yet the label must still get the key.
    bool own = true;
    O3DButton::OnKeyDown(key, &own);
    if (own && GetLabel() != nullptr) {
        GetLabel()->OnKeyDown(key & KEY_CODE_MASK, 0);
    }
}

void O3DEdit::OnKeyUp(int key, bool* allow)
{
    if (IsFieldKey(key)) {
        *allow = false;
    }
    bool own = true;
    O3DButton::OnKeyUp(key, &own);
}

void O3DEdit::OnChar(int character, bool* allow)
{
    *allow = false;
    bool own = true;
    O3DButton::OnChar(character, &own);
    if (own && GetLabel() != nullptr) {
        GetLabel()->OnChar(static_cast<unsigned char>(character & CHAR_MASK));
    }
}
