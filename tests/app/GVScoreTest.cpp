/*
 * Checks the score text: it has no glyphs until CreateFont builds its table, then turns an integer
 * into text and quads, and enters the scene's list once even if added twice.
 */
#include "app/visuals/GVScore.h"

#include "BubbleVisualFixture.h"

#include <algorithm>

using ScoreTest = BubbleVisualTest;

TEST_F(ScoreTest, PrintsTheValueWithItsOwnLargeFont)
{
    GVScore score;
    EXPECT_FALSE(score.glyphs) << "no table before CreateFont";
    score.CreateFont();
    ASSERT_TRUE(score.glyphs);
    EXPECT_EQ(score.glyphs.Get(), score.fontTable.Get());
    for (const unsigned char c : {'0', '5', '-'}) {
        EXPECT_TRUE(score.glyphs[c].texture) << c;
    }
    score.SetValue(0);
    EXPECT_EQ(score.GetText(), "0");
    score.SetValue(-5);
    EXPECT_EQ(score.GetText(), "-5");
    const std::vector<OTextQuad> quads = score.LayoutGlyphs();
    ASSERT_EQ(quads.size(), 2u);
    // The advance is the glyph width less a fifth of it: 40 - 8 = 32.
    EXPECT_FLOAT_EQ(quads[1].x - quads[0].x, 32.0f) << "40 wide, spaced -0.2";

    score.SetPosition(GVector2(700.5, 20.0));
    EXPECT_FLOAT_EQ(score.GetPosition().x, 700.5f);
    EXPECT_FLOAT_EQ(score.GetPosition().z, 0.0f);
    score.AddToScene();
    score.AddToScene();
    EXPECT_EQ(std::count(scene->scoreTexts.begin(), scene->scoreTexts.end(), &score), 1);
    // The score is a local and dies here, so the scene must not keep its pointer.
    scene->scoreTexts.clear();
}
