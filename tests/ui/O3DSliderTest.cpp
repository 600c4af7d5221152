/*
 * Checks that a slider turns its thumb's animated path into a value from 0 to 1, and back into a
 * pose. The path runs from x 100 to 300 in the window, so a value v puts the thumb's centre at 100
 * + 200 * v. Mouse and key events go through the interface to the thumb.
 */
#include "ui/O3DSlider.h"

#include "Events.h"
#include "ScreenFixture.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

namespace {
class O3DSliderTest : public ScreenTest {
protected:
    O3DSliderTest()
    {
        slider = new O3DSlider(&scene, "track", nullptr, nullptr, "thumb", "thumb_lit", nullptr);
        ui.AddChild(slider);
        slider->SortChildren();
    }
    void Move(int x) { MoveTo(ui, x, 50); }
    void Key(int key, bool down) { down ? KeyDown(ui, key) : KeyUp(ui, key); }

    O3DInterface ui;
    O3DSlider* slider;
};

TEST_F(O3DSliderTest, MeasuresThePathByPosingTheThumbsGroup)
{
    EXPECT_FLOAT_EQ(slider->GetStart().x, 100.0f);
    EXPECT_FLOAT_EQ(slider->GetStart().y, 50.0f);
    EXPECT_FLOAT_EQ(slider->GetEnd().x, 300.0f);
    EXPECT_FLOAT_EQ(slider->GetEnd().y, 50.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->x0, 90.0f);
    // Only the thumb can show the focus.
    EXPECT_EQ(slider->GetTrack()->GetLockedState() & CTRL_FOCUS, CTRL_FOCUS);
    EXPECT_EQ(slider->GetThumb()->GetLockedState() & CTRL_FOCUS, 0u);

    slider->SetValue(0.5f);
    // The centre is at 200 and the normal thumb is 20 wide, so its left edge is at 190.
    EXPECT_FLOAT_EQ(slider->GetThumb()->x0, 190.0f); // the rectangle follows the posed model
    // Values beyond the end are clamped to 1.
    slider->SetValue(7.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);

    O3DSlider bare(nullptr, "track", nullptr, nullptr, "thumb", nullptr, nullptr);
    EXPECT_EQ(bare.GetThumb(), nullptr);
    EXPECT_FLOAT_EQ(bare.GetValue(), 0.0f);
}

TEST_F(O3DSliderTest, DraggingPosesTheThumb)
{
    Move(100);
    ASSERT_EQ(ui.GetMouseOverControl(), slider->GetThumb());
    Key(1, true);
    Move(150);
    // The mouse went 50 of the 200 pixels, giving 0.25.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    // Posed at the value; the mouse left its old place, so the look is normal.
    EXPECT_FLOAT_EQ(slider->GetThumb()->x0, 140.0f);
    Key(1, false);

    slider->GetThumb()->SetState(CTRL_FOCUS, true);
    Key(39, true);
    // The Right key adds 0.1, moving the centre to 170; half the lit thumb's width, 12, leaves
    // 158.
    EXPECT_NEAR(slider->GetValue(), 0.35f, 1e-6f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->x0, 158.0f); // focused: the lit thumb, 24 wide
}
}
