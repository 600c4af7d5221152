/*
 * Checks a counter of tries that runs down to zero and then, on the next miss, refills to a
 * maximum one smaller; once the maximum itself is used up, the original one returns. A headless
 * visual mirrors the counters, so the tests compare both sides. Stored values are written by hand
 * as well as through Save, which reaches exhausted, incomplete and out-of-range states directly.
 */
#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GTryLeft.h"
#include "game/headless/GHeadlessTryLeftVisual.h"

#include <gtest/gtest.h>

namespace {

class GTryLeftTest : public ::testing::Test {
protected:
    GHeadlessTryLeftVisual& Visual() { return *static_cast<GHeadlessTryLeftVisual*>(tries.Visual()); }

    // Declared before tries, so it is built first and destroyed last and is in place for the
    // counter's whole life.
    HeadlessPresentation presentation;
    GTryLeft tries;
};

TEST_F(GTryLeftTest, MissesWrapToAShrinkingMaximumThenStartOver)
{
    ASSERT_TRUE(tries.Init(3));
    EXPECT_EQ(Visual().size, 3);
    // try left after each miss, and the result
    struct Step {
        bool left;
        int tryLeft, maxTryLeft;
    };
    // From 3 of 3, three misses reach 0 and return true; the fourth finds no try left, returns
    // false and refills to 2 of 2. The cycles shrink to 1 and then 0, and the miss at 0 of 0
    // brings back 3 of 3.
    const Step steps[] = {
        {true, 2, 3}, {true, 1, 3}, {true, 0, 3}, {false, 2, 2}, {true, 1, 2}, {true, 0, 2}, {false, 1, 1},
        {true, 0, 1}, {false, 0, 0}, {false, 3, 3},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(tries.UseTry(), s.left);
        EXPECT_EQ(tries.GetTryLeft(), s.tryLeft);
        EXPECT_EQ(tries.GetMaxTryLeft(), s.maxTryLeft);
        EXPECT_EQ(Visual().count, s.tryLeft);
        EXPECT_EQ(Visual().maximum, s.maxTryLeft);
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
    EXPECT_EQ(Visual().count, 5);
}

TEST_F(GTryLeftTest, SaveAndLoadRestoreTheCounters)
{
    ASSERT_TRUE(tries.Init(4));
    OKeyValueStore store;
    // No tries and a maximum of 0 is the end of the last cycle, reached here without playing
    // through it.
    store.SetInt("Game.TryLeft.TryLeft", 0, "");
    store.SetInt("Game.TryLeft.MaxTryLeft", 0, "");
    store.SetInt("Game.TryLeft.OriginalMaxTryLeft", 4, "");
    ASSERT_TRUE(tries.Load(store, "Game"));
    // From an exhausted cycle the maximum returns to the original.
    EXPECT_FALSE(tries.UseTry());
    EXPECT_EQ(tries.GetTryLeft(), 4);
    EXPECT_EQ(tries.GetMaxTryLeft(), 4);

    tries.UseTry();
    // A new original maximum leaves the running cycle alone: after one miss from 4 the store gets
    // 3 of 4, and 7 waits for the next full restart.
    tries.SetOriginalMaxTryLeft(7);
    OKeyValueStore saved;
    tries.Save(saved, "Game");
    GTryLeft loaded;
    // Starting from 1 means that the 3, 4 and 7 checked below can come only from the store.
    ASSERT_TRUE(loaded.Init(1));
    ASSERT_TRUE(loaded.Load(saved, "Game"));
    EXPECT_EQ(loaded.GetTryLeft(), 3);
    EXPECT_EQ(loaded.GetMaxTryLeft(), 4);
    EXPECT_EQ(loaded.GetOriginalMaxTryLeft(), 7);
    EXPECT_EQ(loaded.Visual()->count, 3);
    EXPECT_EQ(loaded.Visual()->maximum, 4);
}

TEST_F(GTryLeftTest, LoadStopsAtTheFirstMissingKey)
{
    ASSERT_TRUE(tries.Init(6));
    OKeyValueStore store;
    store.SetInt("Game.TryLeft.TryLeft", 2, "");
    // MaxTryLeft is absent, so the load stops before it gets to this key. The 2 has been taken by
    // then, the maximum ends at 0 and the original keeps the 6 from Init: a failed load leaves the
    // counters partly changed.
    store.SetInt("Game.TryLeft.OriginalMaxTryLeft", 3, "");
    EXPECT_FALSE(tries.Load(store, "Game"));
    EXPECT_EQ(tries.GetTryLeft(), 2);
    EXPECT_EQ(tries.GetMaxTryLeft(), 0);
    EXPECT_EQ(tries.GetOriginalMaxTryLeft(), 6);
    EXPECT_EQ(Visual().count, 6) << "the visual is left alone";
}

TEST_F(GTryLeftTest, CountsFromFilesAreKeptToWhatTheRowShows)
{
    struct Case {
        int given, kept;
    };
    // Counts are held to 0..9, so 10 and 2000000000 become 9 and -1 becomes 0. Init, Load and
    // SetOriginalMaxTryLeft each have to apply the limit.
    for (const Case& c : {Case{9, 9}, Case{10, 9}, Case{2000000000, 9}, Case{-1, 0}}) {
        ASSERT_TRUE(tries.Init(c.given));
        EXPECT_EQ(tries.GetMaxTryLeft(), c.kept) << c.given;
        EXPECT_EQ(Visual().size, c.kept) << c.given;
        OKeyValueStore store;
        store.SetInt("Game.TryLeft.TryLeft", c.given, "");
        store.SetInt("Game.TryLeft.MaxTryLeft", c.given, "");
        store.SetInt("Game.TryLeft.OriginalMaxTryLeft", c.given, "");
        ASSERT_TRUE(tries.Load(store, "Game"));
        EXPECT_EQ(tries.GetTryLeft(), c.kept) << c.given;
        EXPECT_EQ(tries.GetOriginalMaxTryLeft(), c.kept) << c.given;
        tries.SetOriginalMaxTryLeft(c.given);
        EXPECT_EQ(tries.GetOriginalMaxTryLeft(), c.kept) << c.given << " from the level on a vanished colour";
    }
}

} // namespace
