/*
 * Checks how a 3D button chooses which of its three models to show, and how its rectangle, depth
 * and label follow from models in the scene. The fixture looks the models up by name, and the
 * tests compare them with what the button reports. Input arrives either as window events through
 * the interface, which does the hit testing, or directly through SetState. After a label's
 * alignment is changed, Refresh has to be called before its position is read.
 */
#include "ui/O3DButton.h"

#include "Events.h"
#include "ScreenFixture.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
class O3DButtonTest : public ScreenTest {
protected:
    O3DButtonTest()
        : normal(Find("ok_normal"))
        , active(Find("ok_active"))
        , pressed(Find("ok_pressed"))
        , anchor(Find("ok_text"))
        , labelGroup(dynamic_cast<OGroupModel*>(Find("label_group").Get()))
    {
    }
    void Move(int x, int y) { MoveTo(ui, x, y); }
    void Mouse(bool down) { down ? KeyDown(ui, 1) : KeyUp(ui, 1); }
    // A null name leaves that look out, while an unknown name is looked up and not found; the
    // tests use both. The button is handed to the interface and the tests never delete it.
    O3DButton* Add(const char* n, const char* a, const char* p, const char* anchorName = nullptr)
    {
        auto* button = new O3DButton(&scene, n, a, p, anchorName);
        ui.AddChild(button);
        return button;
    }
    static bool Rect(const O3DButton& b, float x0, float y0, float x1, float y1)
    {
        return b.x0 == x0 && b.y0 == y0 && b.x1 == x1 && b.y1 == y1;
    }

    OPtr<OModel> normal, active, pressed, anchor;
    OGroupModel* labelGroup;
    O3DInterface ui;
};

TEST_F(O3DButtonTest, LooksShowTheirModelAndTheirRectangle)
{
    O3DButton* button = Add("ok_normal", "ok_active", "ok_pressed");
    struct Step {
        const char* what;
        int x;
        int mouse; // -1 nothing, 0 up, 1 down
        OModel* shown;
        float x0, y0, x1, y1;
    };
    // The steps run in order, each from the state the last one left. The point (150, 230) lies
    // inside all three rectangles, even the small pressed one (110 to 290, 210 to 250), so a
    // change of look can't lose the hit; x = 600 is outside them all. The last step shows the
    // normal look although the click left the focus on the button.
    const Step steps[] = {
        {"hover", 150, -1, active.Get(), 90, 190, 310, 270},
        {"press", 150, 1, pressed.Get(), 110, 210, 290, 250},
        {"release over it", 150, 0, active.Get(), 90, 190, 310, 270},
        {"move off, focused", 600, -1, normal.Get(), 100, 200, 300, 260},
    };
    EXPECT_EQ(button->GetShownModel(), normal.Get());
    EXPECT_TRUE(Rect(*button, 100, 200, 300, 260));
    for (const Step& step : steps) {
        Move(step.x, 230);
        if (step.mouse >= 0) {
            Mouse(step.mouse == 1);
        }
        EXPECT_EQ(button->GetShownModel(), step.shown) << step.what;
        EXPECT_TRUE(Rect(*button, step.x0, step.y0, step.x1, step.y1)) << step.what;
        for (OModel* look : {normal.Get(), active.Get(), pressed.Get()}) {
            EXPECT_EQ(look->active, look == step.shown ? 1 : 0) << step.what;
        }
    }
    EXPECT_EQ(ui.GetFocusedControl(), button);
}

TEST_F(O3DButtonTest, MissingLooksFallBack)
{
    // Without an active model the hover shows the pressed one, and with neither it shows the
    // normal one. The state bits still say BTN_ACTIVE in that case: only the model falls back, not
    // the look. With no model at all the rectangle is empty.
    O3DButton* noActive = Add("ok_normal", "missing", "ok_pressed");
    noActive->SetState(CTRL_HOVER, true);
    EXPECT_EQ(noActive->GetShownModel(), pressed.Get());
    O3DButton* onlyNormal = Add("ok_normal", nullptr, nullptr);
    onlyNormal->SetState(CTRL_FOCUS, true);
    EXPECT_EQ(onlyNormal->GetState() & O3DButton::LOOKS, BTN_ACTIVE);
    EXPECT_EQ(onlyNormal->GetShownModel(), normal.Get());
    O3DButton* none = Add(nullptr, nullptr, nullptr);
    EXPECT_EQ(none->GetShownModel(), nullptr);
    EXPECT_TRUE(Rect(*none, 0, 0, 0, 0));
}

TEST_F(O3DButtonTest, ALookChangeRestartsTheShownAnimation)
{
    O3DButton* button = Add("ok_normal", "ok_active", "ok_pressed");
    // The 5 is a marker: it survives only if the button leaves the animation alone.
    active->countdown = 5.0f;
    button->SetState(CTRL_HOVER, true);
    EXPECT_FLOAT_EQ(active->countdown, 1e12f); // played from the start without end
    active->countdown = 5.0f;
    button->SetState(CTRL_CLICK, true); // no new look
    EXPECT_FLOAT_EQ(active->countdown, 5.0f);
}

TEST_F(O3DButtonTest, DisabledHidesTheLooksButNotTheLabel)
{
    O3DButton* button = Add("ok_normal", "ok_active", "ok_pressed", "ok_text");
    button->SetState(CTRL_ENABLED, false);
    for (OModel* look : {normal.Get(), active.Get(), pressed.Get()}) {
        EXPECT_EQ(look->active, 0);
    }
    // The label stays visible when the button is disabled. The anchor is hidden from the start, as
    // it only marks the place for the text.
    EXPECT_EQ(button->GetLabel()->active, 1);
    EXPECT_EQ(anchor->active, 0);
    button->SetState(CTRL_ENABLED, true);
    EXPECT_EQ(normal->active, 1);
}

TEST_F(O3DButtonTest, TheDepthIsTheNearerCorner)
{
    O3DButton* button = Add("slanted", nullptr, nullptr);
    const OMatrix4& window = g_UICamera.ComputeWindowMatrix();
    // The two corners of the slanted model differ in z, 5 against 0, and the smaller window z is
    // the nearer one, which the button must report.
    const float nearer = window.TransformPoint({30, 40, 5}).z;
    EXPECT_LT(nearer, window.TransformPoint({10, 20, 0}).z);
    EXPECT_FLOAT_EQ(button->GetDepth(), nearer);
    EXPECT_TRUE(Rect(*button, 10, 20, 30, 40));

    // A moved parent group moves the rectangle.
    labelGroup->SetPosition({5, -5, 0});
    O3DButton* grouped = Add("grouped", nullptr, nullptr);
    EXPECT_TRUE(Rect(*grouped, 15, 15, 35, 35));
}

TEST_F(O3DButtonTest, TheLabelStandsAtTheAnchor)
{
    O3DButton* button = Add("ok_normal", nullptr, nullptr, "ok_text");
    OText* label = button->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent, labelGroup); // the anchor's group draws it
    EXPECT_EQ(label->screenSpace, 0);
    EXPECT_EQ(label->textMaterial.flags & (OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK),
        OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK);
    EXPECT_EQ(anchor->active, 0);
    struct Case {
        int alignment;
        float x;
    };
    // Alignments 0, 1 and 2 put the label at the left edge, the centre and the right edge of the
    // anchor: 120, (120 + 280) / 2 = 200, and 280.
    for (const Case& c : {Case{0, 120}, Case{1, 200}, Case{2, 280}}) {
        label->alignment = c.alignment;
        button->Refresh();
        EXPECT_FLOAT_EQ(label->GetPosition().x, c.x) << c.alignment;
        EXPECT_FLOAT_EQ(label->GetPosition().y, 220.0f);
        EXPECT_FLOAT_EQ(label->GetPosition().z, 2.0f);
        // Turned a quarter about its own x axis: its y axis now runs along z.
        EXPECT_NEAR(std::fabs(label->GetAxis(1).z), 1.0f, 1e-6f);
    }
    // Refresh has now run several times; a label attached again on each call would raise the count
    // above 3.
    button->Refresh();
    EXPECT_EQ(labelGroup->GetChildCount(), 3u); // the anchor, "grouped" and the label, added once

    // The percent signs must come through unchanged: the text is not treated as a format string.
    button->SetText("%d of 100%");
    EXPECT_EQ(label->GetText(), "%d of 100%");
}

TEST_F(O3DButtonTest, ARotatedAnchorShiftsARightAlignedLabel)
{
    anchor->RotateY(0.5f);
    O3DButton* button = Add("ok_normal", nullptr, nullptr, "ok_text");
    button->GetLabel()->alignment = 2;
    button->Refresh();
    // The shift is computed from the anchor's own matrix, so the test does not fix the sign of the
    // rotation. Without rotation m[8] is 0 and the result is the plain 280 of the test above.
    EXPECT_FLOAT_EQ(button->GetLabel()->GetPosition().x, 280.0f + 25.0f * anchor->frame.m[8]);
}
}
