/*
 * Drives an OSlider through an OInterface with simulated mouse moves and keys, and checks the
 * slider's value against where its thumb stands. The thumb's pose is one number that PosedThumb
 * turns into a rectangle; TestSlider measures the path from that rectangle, and every later
 * SetValue writes the clamped value back to the pose. The path must be measured before a value can
 * move the thumb, so the constructor refreshes first and sets the value second.
 */
#include "ui/OSlider.h"

#include "Events.h"
#include "RecordingControl.h"
#include "ui/OButton.h"
#include "ui/OInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using Button = OButton<RecordingControl>;

// A thumb whose pose t puts its 20 x 20 rectangle centred at x 100 + 200 t,
// y 50: the path runs from x 100 to 300 at equal y.
class PosedThumb : public Button {
public:
    void Refresh() override
    {
        // At the default pose of 0.5 the rectangle runs from x 190 to 210, centred at 200, halfway
        // along the path.
        x0 = 90 + 200 * pose;
        x1 = x0 + 20;
        y0 = 40;
        y1 = 60;
    }
    float pose = 0.5f;
};

// Measures and poses the thumb the way the 3D slider does with its models.
class TestSlider : public OSlider<Button> {
public:
    explicit TestSlider(bool withButtons = true)
    {
        if (withButtons) {
            posed = new PosedThumb;
            auto* track = new Button;
            track->x0 = 100;
            track->x1 = 300;
            track->y0 = 45;
            track->y1 = 55;
            track->depth = 1; // behind the thumb
            SetButtons(track, posed);
            // The track's depth of 1 puts it ahead of the thumb in the child list, the order the
            // first test expects.
            SortChildren();
        }
        Refresh();
        SetValue(0);
    }
    void Refresh() override
    {
        OGroupControl::Refresh();
        // Measuring stops once the path is long enough, so the Refresh that SetValue calls does
        // not probe the poses again and lose the one just set.
        if (GetThumb() != nullptr && GetSquaredLength() < MIN_SQUARED_LENGTH) {
            MeasurePath([this](float t) { posed->pose = t; });
        }
        // SetValue refreshes in turn, but the value is 0 by then, so the nested call skips this
        // branch and the recursion ends.
        if (GetValue() < 0) {
            SetValue(0);
        }
    }
    void SetValue(float v) override
    {
        OSlider::SetValue(v);
        if (GetThumb() != nullptr && GetSquaredLength() >= MIN_SQUARED_LENGTH) {
            // The pose comes from GetValue and not from v, because the base class has clamped it:
            // SetValue(7) poses the thumb at 1.
            posed->pose = GetValue();
            Refresh();
        }
    }

    PosedThumb* posed = nullptr;
};

class OSliderTest : public ::testing::Test {
protected:
    OSliderTest()
    {
        slider = new TestSlider;
        ui.AddChild(slider);
    }
    void Move(int x) { MoveTo(ui, x, 50); }
    void Key(int key, bool down) { down ? KeyDown(ui, key) : KeyUp(ui, key); }

    OInterface ui;
    TestSlider* slider;
};

TEST_F(OSliderTest, MeasuresThePathAndStartsAtZero)
{
    EXPECT_FLOAT_EQ(slider->GetStart().x, 100.0f);
    EXPECT_FLOAT_EQ(slider->GetEnd().x, 300.0f);
    EXPECT_FLOAT_EQ(slider->GetStart().y, 50.0f);
    // The path is 200 long and level, so its square is 200 * 200 = 40000.
    EXPECT_FLOAT_EQ(slider->GetSquaredLength(), 40000.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->posed->x0, 90.0f);
    EXPECT_EQ(slider->GetChildren(), (std::vector<OControl*>{slider->GetTrack(), slider->GetThumb()}));

    TestSlider bare(false); // no thumb: unmeasured, the value still set
    EXPECT_FLOAT_EQ(bare.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(bare.GetSquaredLength(), 0.0f);
}

TEST_F(OSliderTest, DraggingTheThumbProjectsOntoThePath)
{
    Move(100);
    ASSERT_EQ(ui.GetMouseOverControl(), slider->GetThumb());
    Key(1, true);
    struct Drag {
        int x;
        float value;
    };
    // x 150 is 50 of the path's 200, hence 0.25; 50 and 400 lie beyond the ends and give 0 and 1.
    for (const Drag& drag : {Drag{150, 0.25f}, Drag{50, 0.0f}, Drag{400, 1.0f}, Drag{200, 0.5f}}) {
        Move(drag.x);
        EXPECT_FLOAT_EQ(slider->GetValue(), drag.value) << drag.x;
        EXPECT_FLOAT_EQ(slider->posed->x0, 90 + 200 * drag.value) << drag.x;
    }
    Key(1, false);
    Move(250); // no capture any more
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);

    // The track, even captured, does not drag.
    Move(120);
    // The thumb at 0.5 covers only x 190 to 210, so the pointer at 120 meets the track.
    ASSERT_EQ(ui.GetMouseOverControl(), slider->GetTrack());
    Key(1, true);
    Move(280);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
}

TEST_F(OSliderTest, LeftAndRightStepAndKeepTheFocus)
{
    slider->GetThumb()->SetState(CTRL_FOCUS, true);
    struct Step {
        float from;
        int key;
        float to;
    };
    // A step is 0.1, cut off at the ends: 0.95 + 0.1 stops at 1. Key 65 is the control case, which
    // presses the thumb and leaves the value alone.
    for (const Step& step : {Step{0.95f, 39, 1.0f}, Step{0.05f, 37, 0.0f}, Step{0.5f, 39, 0.6f}, Step{0.5f, 37, 0.4f},
             Step{0.5f, 65, 0.5f}}) {
        slider->SetValue(step.from);
        Key(step.key, true);
        // The root neither presses for Left and Right nor moves the focus.
        EXPECT_EQ(slider->GetThumb()->GetState() & CTRL_PRESSED, step.key == 65 ? CTRL_PRESSED : 0u);
        Key(step.key, false);
        EXPECT_NEAR(slider->GetValue(), step.to, 1e-6f) << step.from << " " << step.key;
        EXPECT_EQ(ui.GetFocusedControl(), slider->GetThumb());
    }
    // Up and Down still move the focus on (to the track, which takes it here).
    Key(40, true);
    Key(40, false);
    EXPECT_EQ(ui.GetFocusedControl(), slider->GetTrack());
}

TEST(OSlider, SetValueClamps)
{
    TestSlider slider(false);
    struct Case {
        float in, out;
    };
    // NaN compares false with every number, so it needs a case of its own; it has to end as 0.
    for (const Case& c : {Case{-3, 0}, Case{7, 1}, Case{0.3f, 0.3f}, Case{std::nanf(""), 0}}) {
        slider.SetValue(c.in);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.out) << c.in;
    }
}

TEST(OSlider, ForgetsARemovedThumb)
{
    TestSlider slider;
    OControl* thumb = slider.GetThumb();
    slider.RemoveChild(thumb);
    delete thumb;
    EXPECT_EQ(slider.GetThumb(), nullptr);
    // The test's own pointer still names the deleted thumb, so it is cleared as well.
    slider.posed = nullptr;
    slider.SetValue(0.7f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.7f);
}
}
