/*
 * Checks that a check box swaps whole sets of models as its index goes between 0 and 1, while
 * hovering still picks the look within the set. Clicks pass through the interface at a point
 * inside the box, and the tests read back the index, the shown model and the active flags.
 */
#include "ui/O3DCheckbox.h"

#include "Events.h"
#include "ScreenFixture.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

namespace {
class O3DCheckboxTest : public ScreenTest {
protected:
    O3DCheckboxTest()
        : offNormal(Find("off_n"))
        , offActive(Find("off_a"))
        , onNormal(Find("on_n"))
        , onActive(Find("on_a"))
    {
        box = new O3DCheckbox(&scene, "off_n", "off_a", nullptr, "on_n", "on_a", nullptr);
        ui.AddChild(box);
    }
    void Click()
    {
        MoveTo(ui, 420, 120);
        Press(ui, 1);
    }

    OPtr<OModel> offNormal, offActive, onNormal, onActive;
    O3DInterface ui;
    O3DCheckbox* box;
};

TEST_F(O3DCheckboxTest, ShowsTheSelectedStateWithItsOwnLook)
{
    EXPECT_EQ(box->GetIndex(), 0);
    EXPECT_EQ(box->GetShownModel(), offNormal.Get());
    EXPECT_EQ(box->x0, 400.0f);
    Click();
    EXPECT_EQ(box->GetIndex(), 1);
    EXPECT_EQ(box->GetShownModel(), onActive.Get()); // hovered
    EXPECT_EQ(onActive->active, 1);
    // The flags are summed so that one line proves the other models hidden; two sets drawn at once
    // would overlap.
    EXPECT_EQ(offNormal->active + offActive->active + onNormal->active, 0);
    Click();
    EXPECT_EQ(box->GetIndex(), 0);
    EXPECT_EQ(box->GetShownModel(), offActive.Get());
    EXPECT_EQ(onActive->active + onNormal->active, 0);

    // Index 5 has no state; selecting it must not stop a later valid choice from working.
    box->Select(5);
    box->Select(0);
    EXPECT_EQ(box->GetIndex(), 0);
    EXPECT_EQ(box->GetShownModel(), offActive.Get());
}

TEST_F(O3DCheckboxTest, WithoutASceneThereAreNoStates)
{
    O3DCheckbox bare(nullptr, "off_n", "off_a", nullptr, "on_n", "on_a", nullptr);
    EXPECT_TRUE(bare.GetStates().empty());
    // With no states the index stays -1, and a click must not try to advance it.
    bare.SetState(CTRL_CLICK, true);
    EXPECT_EQ(bare.GetIndex(), -1);
    EXPECT_EQ(bare.GetShownModel(), nullptr);
}
}
