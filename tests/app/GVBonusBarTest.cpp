/*
 * Checks the row of bonus icons and the hint text that belongs to it. Adding a bonus creates a
 * bubble visual that sits both in the bar's list and in the scene's list; removing it only starts
 * its end, and later updates take it out of both. The tests therefore drive time by hand with
 * RunFor between a removal and the check of its result. The hint tests look at the text chosen for
 * a kind and colour, and at how long it stays.
 */
#include "app/visuals/GVBonusBar.h"

#include "BubbleVisualFixture.h"
#include "game/GBonusID.h"
#include "scene/OGroupModel.h"

#include <algorithm>

namespace {
// Steps in units of 10 ms and rounds up to a whole step, so 2000 gives 200 updates.
void RunFor(GVBonusBar& bar, double ms)
{
    for (double t = 0; t < ms; t += 10.0) {
        bar.Update(10.0);
    }
}
} // namespace

using BonusBarTest = BubbleVisualTest;

TEST_F(BonusBarTest, RepeatedKindMakesOneIconAndOneRemoveTakesIt)
{
    GVBonusBar bar;
    bar.SetPosition(10.0, 30.0);
    bar.AddBonus(BONUS_TURTLE, 0);
    bar.AddBonus(BONUS_TURTLE, 0);
    ASSERT_EQ(bar.icons.size(), 1u);
    // A plain pointer to an icon the bar owns: it must not be used once the updates below have
    // removed the icon.
    GVBubble* icon = bar.icons[0].get();
    EXPECT_EQ(icon->iconMark, 1);
    EXPECT_EQ(icon->kind, BONUS_TURTLE);
    EXPECT_DOUBLE_EQ(icon->baseSize, 0.7);
    EXPECT_EQ(icon->state, GVB_RISE);
    EXPECT_EQ(std::count(scene->bubbleVisuals.begin(), scene->bubbleVisuals.end(), icon), 1);
    EXPECT_EQ(Played(), std::vector<int>{BONUS_TURTLE});

    bar.RemoveBonus(BONUS_TURTLE);
    // RemoveBonus only marks the icon, which stays in the list until its burst has ended.
    EXPECT_EQ(icon->iconMark, -1);
    RunFor(bar, 2000.0);
    EXPECT_TRUE(bar.icons.empty());
    EXPECT_TRUE(scene->bubbleVisuals.empty());
}

TEST_F(BonusBarTest, BurstingIconsKeepTheirSlots)
{
    GVBonusBar bar;
    bar.SetPosition(10.0, 30.0);
    bar.AddBonus(BONUS_TURTLE, 0);
    bar.AddBonus(BONUS_REPAINT, 2);
    bar.RemoveBonus(BONUS_TURTLE);
    bar.AddBonus(BONUS_SHOW_PATH, 1);
    ASSERT_EQ(bar.icons.size(), 3u);
    // The removed turtle still holds slot 0 and the repaint icon slot 1, so the new one lands in
    // slot 2, at 10 + 2 * 1.47 = 12.94.
    EXPECT_FLOAT_EQ(bar.icons[2]->body->GetPosition().x, static_cast<float>(10.0 + 2 * 1.47));

    bar.VanishAll();
    RunFor(bar, 2000.0);
    ASSERT_EQ(bar.icons.size(), 2u) << "the removed one goes, the vanished stay";
    bar.AddBonus(BONUS_REPAINT, 2);
    EXPECT_EQ(bar.icons.size(), 2u) << "a vanished icon only counts the repeat";
    bar.AddBonus(BONUS_TURTLE, 0);
    ASSERT_EQ(bar.icons.size(), 3u);
    // The turtle is gone and two vanished icons remain, so the new icon again gets slot 2.
    EXPECT_FLOAT_EQ(bar.icons[2]->body->GetPosition().x, static_cast<float>(10.0 + 2 * 1.47));

    bar.Clear();
    EXPECT_TRUE(bar.icons.empty());
    EXPECT_TRUE(scene->bubbleVisuals.empty());
}

TEST_F(BonusBarTest, HintTextTable)
{
    // Colour can override the kind: 14 wins even over kind 10, while 13 replaces the text of kind
    // 1 but not that of kind 10. The literal is split after \xF3 because the b that follows is a
    // hex digit and would be read as part of the escape.
    const struct {
        int kind, colour;
        const char* text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "Entfernt eine Blasenlinie\n"},
        {3, 2, "Aktuelles Level \xF3" "berspringen\n"},
        {8, 2, "Ver\xE0" "ndert die Farbe der Blasen\n"},
        {10, 0, "Superstar \x96 Zerst\xEE" "rt alle Blasen im Schussfeld\n"},
        {11, 0, "Dies ist ein einfacher Schwimmer einer Angel\n"},
        {12, 0, ""},
        {-3, 0, ""},
        {1, 13, "Kann wie eine Blase beliebiger Farbe verwendet werden"},
        {10, 13, "Superstar \x96 Zerst\xEE" "rt alle Blasen im Schussfeld\n"},
        {0, 14, "Diese Blase wird nie zerplatzen"},
        {10, 14, "Diese Blase wird nie zerplatzen"},
        {0, -1, "Anzeige f\xF3r die Anzahl der Versuche"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GVBonusBar::HintText(c.kind, c.colour), c.text) << c.kind << ", " << c.colour;
    }
}

TEST_F(BonusBarTest, HintGoesInTheFirstUpdatePastItsTime)
{
    GVBonusBar bar;
    bar.CreateFont();
    ASSERT_TRUE(bar.hint.glyphs);
    EXPECT_TRUE(bar.hint.glyphs['0'].texture);
    bar.SetPosition(0.0, 0.0);
    EXPECT_FLOAT_EQ(bar.hint.GetPosition().x, 500.0f);
    EXPECT_FLOAT_EQ(bar.hint.GetPosition().y, 10.0f);

    bar.ShowHint(5, 1);
    EXPECT_EQ(bar.hint.GetText(), "Dies ist eine Bombe\n");
    RunFor(bar, 3000.0);
    bar.ShowHint(5, 1); // restarts the time
    // The second ShowHint came at 3000 ms, so without a restart the hint would be gone by now.
    // Exactly 6000 ms is not yet past its time; the 0.5 adds nothing and the next whole
    // millisecond ends it.
    RunFor(bar, 6000.0);
    EXPECT_EQ(bar.hint.active, 1);
    bar.Update(0.5);
    EXPECT_EQ(bar.hint.active, 1) << "0.5 truncates away";
    bar.Update(1.0);
    EXPECT_EQ(bar.hint.active, 0);
}
