/*
 * Checks a row of small bubbles that shows a count. Init builds the row, SetCount bursts or raises
 * bubbles at its tail, and HideAll and ShowAll switch the whole row. Bursting and rising take
 * time, so the tests run many updates before they count what is visible.
 */
#include "app/visuals/GVTryLeft.h"

#include "BubbleVisualFixture.h"
#include "scene/OGroupModel.h"

#include <algorithm>

namespace {
// Bubbles whose body shows, after enough frames for every rise and burst.
int Showing(GVTryLeft& row)
{
    // 200 updates of 10 ms are two seconds of animation, so calling this also moves the row on.
    for (int i = 0; i < 200; ++i) {
        row.Update(10.0);
    }
    return static_cast<int>(std::count_if(row.bubbles.begin(), row.bubbles.end(),
        [](const std::unique_ptr<GVBubble>& b) { return b->body->active != 0; }));
}
} // namespace

using TryLeftTest = BubbleVisualTest;

TEST_F(TryLeftTest, InitBuildsASmallSpacedRowInTheScene)
{
    GVTryLeft row;
    row.Init(5);
    row.SetPosition(2.0, 30.0);
    ASSERT_EQ(row.bubbles.size(), 5u);
    EXPECT_EQ(row.maximum, 5);
    EXPECT_EQ(row.count, 5);
    for (size_t i = 0; i < row.bubbles.size(); ++i) {
        const GVBubble& b = *row.bubbles[i];
        EXPECT_DOUBLE_EQ(b.baseSize, 0.6);
        EXPECT_GE(b.colour, 0);
        EXPECT_LE(b.colour, 5);
        EXPECT_EQ(b.shine->active, 0);
        EXPECT_EQ(b.glow->active, 0);
        // The spacing is twice the bubble size, so bubble 4 stands at 2.0 + 4.8 = 6.8; the height
        // may be off by up to 0.09.
        EXPECT_FLOAT_EQ(b.body->GetPosition().x, static_cast<float>(2.0 + 1.2 * static_cast<double>(i)));
        EXPECT_NEAR(b.body->GetPosition().y, 30.0f, 0.09f + 1e-5f);
    }
    row.AddToScene();
    row.AddToScene();
    EXPECT_EQ(scene->tryLeft, &row);
    EXPECT_EQ(scene->bubbleVisuals.size(), 5u);
    EXPECT_EQ(Showing(row), 5);
    row.RemoveFromScene();
    EXPECT_EQ(scene->tryLeft, nullptr);
    EXPECT_TRUE(scene->bubbleVisuals.empty());
}

TEST_F(TryLeftTest, CountChangesBurstAndRaiseTheTail)
{
    // Of 12 only the last digit 2 is kept, and 10 becomes 0. 8 stays 8 although just five bubbles
    // can show. The cases build on each other, so going from 8 to 1 bursts four bubbles.
    const struct {
        int set, count, showing;
    } cases[] = {{3, 3, 3}, {12, 2, 2}, {10, 0, 0}, {4, 4, 4}, {8, 8, 5}, {1, 1, 1}};
    GVTryLeft row;
    row.Init(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        row.SetCount(c.set);
        EXPECT_EQ(row.count, c.count);
        EXPECT_EQ(Showing(row), c.showing);
    }
}

TEST_F(TryLeftTest, HideAllThenShowAll)
{
    GVTryLeft row;
    row.Init(4);
    row.SetCount(3);
    row.HideAll();
    EXPECT_EQ(row.count, -1);
    EXPECT_FALSE(row.shown);
    EXPECT_EQ(Showing(row), 0);
    row.ShowAll();
    EXPECT_TRUE(row.shown);
    EXPECT_EQ(Showing(row), 0) << "the count stays -1 until it is set";
    row.SetCount(3);
    EXPECT_EQ(Showing(row), 3);
}

TEST_F(TryLeftTest, InitWhileHiddenStartsBurst)
{
    GVTryLeft row;
    // There are no bubbles yet, but the hidden state has to last until Init builds them.
    row.HideAll();
    row.Init(3);
    for (const auto& b : row.bubbles) {
        EXPECT_EQ(b->state, GVB_BURST);
    }
    EXPECT_EQ(row.count, 3) << "Init sets the count again";
    EXPECT_EQ(Showing(row), 3);
}
