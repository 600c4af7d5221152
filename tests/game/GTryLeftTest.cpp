#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GTryLeft.h"
#include "game/headless/GHeadlessTryLeftVisual.h"

#include <gtest/gtest.h>

namespace {

class GTryLeftTest : public ::testing::Test {
protected:
    HeadlessPresentation presentation;
    GTryLeft tries;
};

TEST_F(GTryLeftTest, TriesRunOutThenWrapToAShrinkingMaximum)
{
    ASSERT_TRUE(tries.Init(3));
    struct Step {
        bool left;
        int tryLeft, max;
    };
    const Step steps[] = {{true, 2, 3}, {true, 1, 3}, {true, 0, 3}, {false, 2, 2}, {true, 1, 2},
                          {true, 0, 2}, {false, 1, 1}, {true, 0, 1}, {false, 0, 0}, {false, 3, 3}};
    for (const Step& s : steps) {
        EXPECT_EQ(tries.UseTry(), s.left);
        EXPECT_EQ(tries.GetTryLeft(), s.tryLeft);
        EXPECT_EQ(tries.GetMaxTryLeft(), s.max);
        EXPECT_EQ(tries.Visual()->count, s.tryLeft);
        EXPECT_EQ(tries.Visual()->maximum, s.max);
    }
}

TEST_F(GTryLeftTest, ResetTriesRefillsToTheMaximum)
{
    ASSERT_TRUE(tries.Init(5));
    tries.UseTry();
    tries.UseTry();
    tries.ResetTries();
    EXPECT_EQ(tries.GetTryLeft(), 5);
    EXPECT_EQ(tries.GetMaxTryLeft(), 5);
}

TEST_F(GTryLeftTest, SaveLoadAndPartialLoad)
{
    ASSERT_TRUE(tries.Init(4));
    tries.UseTry();
    tries.SetOriginalMaxTryLeft(6);
    OKeyValueStore store;
    tries.Save(store, "Game");
    GTryLeft loaded;
    ASSERT_TRUE(loaded.Init(1));
    ASSERT_TRUE(loaded.Load(store, "Game"));
    EXPECT_EQ(loaded.GetTryLeft(), 3);
    EXPECT_EQ(loaded.GetMaxTryLeft(), 4);
    EXPECT_EQ(loaded.GetOriginalMaxTryLeft(), 6);
    EXPECT_EQ(loaded.Visual()->count, 3);

    OKeyValueStore partial;
    partial.SetInt("Game.TryLeft.TryLeft", 2, "");
    EXPECT_FALSE(loaded.Load(partial, "Game"));
    EXPECT_EQ(loaded.GetTryLeft(), 2);
    EXPECT_EQ(loaded.GetMaxTryLeft(), 0);
}

TEST_F(GTryLeftTest, CountsFromFilesAreClampedToNine)
{
    ASSERT_TRUE(tries.Init(1000000));
    EXPECT_EQ(tries.GetTryLeft(), 9);
    EXPECT_EQ(static_cast<GHeadlessTryLeftVisual*>(tries.Visual())->size, 9);
    OKeyValueStore store;
    store.SetInt("Game.TryLeft.TryLeft", 1 << 30, "");
    store.SetInt("Game.TryLeft.MaxTryLeft", -5, "");
    store.SetInt("Game.TryLeft.OriginalMaxTryLeft", 7, "");
    ASSERT_TRUE(tries.Load(store, "Game"));
    EXPECT_EQ(tries.GetTryLeft(), 9);
    EXPECT_EQ(tries.GetMaxTryLeft(), 0);
    EXPECT_EQ(tries.GetOriginalMaxTryLeft(), 7);
}

} // namespace
