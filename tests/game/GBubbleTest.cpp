#include "GridFixture.h"

#include "core/OKeyValueStore.h"
#include "game/GBubble.h"
#include "game/GMultiplyScoreBonus.h"
#include "game/GPBubble.h"
#include "game/GRandomInt.h"
#include "game/GRemoveLineBonus.h"
#include "game/GShowPathBonus.h"
#include "game/GSoundId.h"
#include "game/GTimerBomb.h"
#include "game/headless/GHeadlessBubbleVisual.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The cast is unchecked: it holds only as long as the bubbles of these tests are given headless
// visuals.
GHeadlessBubbleVisual& VisualOf(const GBubble& b) { return *static_cast<GHeadlessBubbleVisual*>(b.Visual()); }

class GBubbleTest : public ::testing::Test {
protected:
    // Must stay above sounds, which binds to a part of it; members are initialised in the order
    // they are declared.
    HeadlessPresentation presentation;
    // A reference, not a copy: clearing it empties the recorder itself.
    std::vector<int>& sounds = presentation.shell.sounds;
};

TEST_F(GBubbleTest, ConstructedWithColourHasItsPartsAtTheOrigin)
{
    GBubble b(3);
    ASSERT_NE(b.Visual(), nullptr);
    ASSERT_NE(b.Model(), nullptr);
    EXPECT_EQ(b.GetColor(), 3);
    EXPECT_EQ(b.GetState(), BUBBLE_APPEAR_NEW_ROW);
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(b.GetPosition(), GVector2(0, 0));
    EXPECT_EQ(b.Visual()->kind, 0);
    EXPECT_EQ(VisualOf(b).colour, 3);
    // The visual reads the model's scale through the pointer it was given.
    EXPECT_EQ(VisualOf(b).scale, &b.Model()->scale.x);
}

// Each kind's visual plays its own appearance sound: the kind number, 22 for
// white and 16 for black, except for the superman.
TEST_F(GBubbleTest, EveryKindsVisualHasItsKindAndAppearanceSound)
{
    // The grid serves here only as the maker of bubbles of each kind.
    GGrid grid;
    RecordingGame game;
    grid.Create(&game, nullptr, 2, 2, 9);
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind) {
        std::unique_ptr<GBubble> b(grid.MakeBubbleOfKind(kind));
        b->SetColor(kind == BONUS_SUPERMAN ? COLOUR_JOKER : 3, true);
        // Drops whatever making and colouring the bubble has recorded, so the list holds the
        // appearance sound alone.
        sounds.clear();
        b->SetState(BUBBLE_APPEAR_LEVEL);
        // Only the rock has a number of its own here; a plain bubble, kind 0, expects sound 0, the
        // superman its kind number.
        const int expected = kind == BONUS_ROCK ? 16 : kind;
        EXPECT_EQ(b->Visual()->kind, kind);
        EXPECT_EQ(sounds, std::vector<int>{expected}) << "kind " << kind;
    }
}

// Runs seven states with the flag on and off. State and visual state must change either way; only
// the sounds depend on the flag.
TEST_F(GBubbleTest, StateSetsVisualStateAndSoundOnlyWhenActive)
{
    struct Case {
        int state;
        int visualState;
        // The sound of the bubble itself, apart from the one its visual adds.
        int sound; // -1 none
    };
    const Case cases[] = {
        {BUBBLE_APPEAR_NEW_ROW, 1, -1}, {BUBBLE_APPEAR_LEVEL, 2, -1}, {BUBBLE_BURST, 5, 32},
        {BUBBLE_RECOLOUR, 3, -1},       {BUBBLE_NORMAL, 0, -1},       {BUBBLE_FALL, 6, 18},
        {BUBBLE_REPAINT, 9, -1},
    };
    for (bool active : {true, false}) {
        for (const Case& c : cases) {
            GBubble b(2);
            b.SetActive(active);
            // A new bubble already stands in BUBBLE_APPEAR_NEW_ROW, so without this step the first
            // case would set a state the bubble is in.
            b.SetState(BUBBLE_NORMAL);
            sounds.clear();
            b.SetState(c.state);
            SCOPED_TRACE(testing::Message() << "state " << c.state << " active " << active);
            EXPECT_EQ(b.GetState(), c.state);
            EXPECT_EQ(b.Visual()->state, c.visualState);
            // Appearance sounds are the visual's own; with the flag off the visual is silent too.
            std::vector<int> expected;
            if (c.sound >= 0 && active) {
                expected.push_back(c.sound);
            }
            // Visual states 1, 2 and 3 play the visual's sound, 0 for a plain bubble.
            // BUBBLE_APPEAR_LEVEL has no sound of its own but shows state 2, so {0} is expected;
            // BUBBLE_BURST shows 5 and expects {32}; with the flag off both expect an empty list.
            if ((c.visualState == 1 || c.visualState == 2 || c.visualState == 3) && active) {
                expected.push_back(0);
            }
            EXPECT_EQ(sounds, expected);
        }
    }
}

TEST_F(GBubbleTest, AnimationEndMovesTheStateOn)
{
    struct Case {
        int state;
        int after;
    };
    // BUBBLE_NORMAL is the control: it has no follow-up state, so the same time must leave it as
    // it was.
    for (const Case& c : {Case{BUBBLE_APPEAR_LEVEL, BUBBLE_NORMAL}, Case{BUBBLE_APPEAR_NEW_ROW, BUBBLE_NORMAL},
                          Case{BUBBLE_BURST, BUBBLE_DEAD}, Case{BUBBLE_FALL, BUBBLE_DEAD},
                          Case{BUBBLE_RECOLOUR, BUBBLE_NORMAL}, Case{BUBBLE_NORMAL, BUBBLE_NORMAL}}) {
        GBubble b(1);
        b.SetState(c.state);
        // Stops one millisecond short, so that the next update of 1 lands exactly on the duration.
        // That pins the limit from both sides: not before it, and no later than on it.
        b.Update(GHeadlessBubbleVisual::ANIMATION_MS - 1);
        EXPECT_EQ(b.GetState(), c.state) << "ended early";
        b.Update(1);
        EXPECT_EQ(b.GetState(), c.after) << "from " << c.state;
    }
}

TEST_F(GBubbleTest, RepaintTakesTheColourAtOnceAndTellsTheVisualAtTheEnd)
{
    GBubble b(1);
    b.SetState(BUBBLE_NORMAL);
    b.RepaintTo(4);
    EXPECT_EQ(b.GetColor(), 4);
    // While the animation runs the two colours differ on purpose: game logic already sees 4, the
    // picture still shows 1 and holds 4 as its target.
    EXPECT_EQ(VisualOf(b).colour, 1);
    EXPECT_EQ(VisualOf(b).repaintColour, 4);
    b.Update(GHeadlessBubbleVisual::ANIMATION_MS);
    EXPECT_EQ(VisualOf(b).colour, 4);
    EXPECT_EQ(b.GetState(), BUBBLE_NORMAL);
}

TEST_F(GBubbleTest, RestoreColorLeavesTheVisualAlone)
{
    GBubble b(1);
    b.SaveColor();
    // The true here carries the colour on to the visual. RestoreColor does not, so the model goes
    // back to 1 while the picture stays at 2.
    b.SetColor(2, true);
    b.RestoreColor();
    EXPECT_EQ(b.GetColor(), 1);
    EXPECT_EQ(VisualOf(b).colour, 2);
}

TEST_F(GBubbleTest, UpdateKeepsAnimatingBubblesOnThePlane)
{
    for (int state : {BUBBLE_FALL, BUBBLE_BURST, BUBBLE_APPEAR_NEW_ROW, BUBBLE_APPEAR_LEVEL, BUBBLE_NORMAL}) {
        GBubble b(0);
        b.SetState(state);
        // Starts off the plane, at a depth of -3, so that a reset to 0 can be seen.
        b.Model()->position = OVector3(1.0f, 2.0f, -3.0f);
        b.Update(1);
        EXPECT_EQ(b.GetPosition(), GVector2(1, 2));
        EXPECT_EQ(VisualOf(b).dx, 1.0);
        EXPECT_EQ(VisualOf(b).dy, 2.0);
        // The four animated states are put back to depth 0 by Update; only a bubble at rest keeps
        // the depth it was given.
        const double expectedZ = state == BUBBLE_NORMAL ? -3.0 : 0.0;
        EXPECT_EQ(b.Model()->position.z, float(expectedZ)) << "state " << state;
        EXPECT_EQ(b.GetZ(), expectedZ);
    }
}

TEST_F(GBubbleTest, LoadOfABurstingStatePlaysTheBurstSound)
{
    OKeyValueStore store;
    GBubble saved(2);
    saved.SetPosition(1.5, -2.25);
    // The saved bubble is silent, but the loaded one starts active and must play its burst exactly
    // once: the sound comes from loading the state, not from the saved flag.
    saved.SetActive(false);
    saved.SetState(BUBBLE_BURST);
    saved.Save(store, "Game.FlyBubble", 0);
    sounds.clear();
    GBubble loaded(0);
    ASSERT_TRUE(loaded.Load(store, "Game.FlyBubble", 0));
    EXPECT_EQ(presentation.shell.CountSound(SOUND_BURST), 1);
    EXPECT_EQ(loaded.GetState(), BUBBLE_BURST);
    EXPECT_EQ(loaded.GetColor(), 2);
    // Both numbers are exact in binary, so plain equality holds after the trip through the store.
    EXPECT_EQ(loaded.GetPosition(), GVector2(1.5, -2.25));
}

TEST_F(GBubbleTest, LoadStopsAtTheFirstMissingKeyKeepingWhatItSet)
{
    OKeyValueStore store;
    // The index 3 becomes part of the key, Bubble3. The x is left out, while keys that are read
    // later are there.
    store.SetInt("P.Bubble3.Color", 4, "");
    store.SetFloat("P.Bubble3.y", 1.0f, "");
    store.SetInt("P.Bubble3.state", 6, "");
    GBubble b(0);
    b.SetState(BUBBLE_NORMAL);
    EXPECT_FALSE(b.Load(store, "P", 3));
    // A false result does not mean an untouched bubble: the colour was read before the gap and
    // stays, the state comes after it and is not taken. A caller has to throw the bubble away or
    // set it anew.
    EXPECT_EQ(b.GetColor(), 4);
    EXPECT_EQ(b.GetState(), BUBBLE_NORMAL);
}

// Every kind through save and load as the loaders make it (colour 0, then Load).
TEST_F(GBubbleTest, EveryKindRoundTripsEverySavedField)
{
    GGrid grid;
    RecordingGame game;
    grid.Create(&game, nullptr, 4, 4, 9);
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        std::unique_ptr<GBubble> original(grid.MakeBubbleOfKind(kind));
        ASSERT_NE(original, nullptr);
        const int colour = kind == BONUS_SUPERMAN ? COLOUR_JOKER : 3;
        original->SetColor(colour, true);
        original->SetPosition(2.5, -1.25);
        original->SetState(BUBBLE_FALL);
        if (auto* bomb = dynamic_cast<GTimerBomb*>(original.get())) {
            // A fixed draw makes the bomb's timer predictable; it gives the 2500 checked below.
            GSetRandomSource([] { return 32767; });
            bomb->Activate();
            // The source is global, so the fixed draw is taken away before the next kind is made.
            GSetRandomSource(nullptr);
        }
        OKeyValueStore store;
        original->Save(store, "Game.Grid.bubbles", 7);
        EXPECT_EQ(store.GetInt("Game.Grid.bubbles.Bubble7.BonusID", -1), kind);

        // Load fills a bubble but does not choose its class, so the caller must make the right
        // kind first; that is why the kind has to be in the store.
        std::unique_ptr<GBubble> loaded(grid.MakeBubbleOfKind(kind));
        ASSERT_TRUE(loaded->Load(store, "Game.Grid.bubbles", 7));
        EXPECT_EQ(loaded->GetBonusID(), kind);
        EXPECT_EQ(loaded->GetColor(), original->GetColor());
        EXPECT_EQ(loaded->GetPosition(), original->GetPosition());
        EXPECT_EQ(loaded->GetState(), BUBBLE_FALL);
        EXPECT_EQ(loaded->GetZ(), 0.0);
        if (auto* m = dynamic_cast<GMultiplyScoreBonus*>(loaded.get())) {
            auto* o = static_cast<GMultiplyScoreBonus*>(original.get());
            // The number of turns is drawn at random, so it is compared with the original's and
            // not with a constant.
            EXPECT_EQ(m->GetNumTurns(), o->GetNumTurns());
            EXPECT_EQ(m->GetMultiplyCoeff(), 2);
        }
        if (auto* r = dynamic_cast<GRemoveLineBonus*>(loaded.get())) {
            EXPECT_EQ(r->GetNumLines(), 1);
        }
        if (auto* s = dynamic_cast<GShowPathBonus*>(loaded.get())) {
            EXPECT_EQ(s->GetNumTurns(), 5);
        }
        if (auto* t = dynamic_cast<GTimerBomb*>(loaded.get())) {
            EXPECT_TRUE(t->IsActivated());
            EXPECT_DOUBLE_EQ(t->GetTimer(), 2500.0);
            EXPECT_EQ(t->GetRadius(), 1);
            // The ticking is not only data: the loaded bomb must also have set its new visual
            // going.
            EXPECT_TRUE(t->Visual()->ticking);
        }
    }
}

TEST_F(GBubbleTest, ExtraKeysMissingFailTheLoad)
{
    GGrid grid;
    grid.Create(nullptr, nullptr, 2, 2, 9);
    for (int kind : {BONUS_REMOVE_LINE, BONUS_MULTIPLY_SCORE, BONUS_SHOW_PATH, BONUS_TIMER_BOMB}) {
        OKeyValueStore store;
        // A plain bubble writes just the common keys. Each of the four kinds needs further ones,
        // finds them missing and has to refuse, not fall back on defaults.
        GBubble plain(2);
        plain.Save(store, "G", 0);
        std::unique_ptr<GBubble> b(grid.MakeBubbleOfKind(kind));
        EXPECT_FALSE(b->Load(store, "G", 0)) << "kind " << kind;
    }
}

TEST_F(GBubbleTest, MultiplyScoreDrawsOneOrTwoTurns)
{
    // Has to be set before the bonus is built, for the turns are drawn in the constructor: 4 is
    // even and gives one turn, 5 is odd and gives two.
    GSetRandomSource([] { return 4; });
    GMultiplyScoreBonus even(0, nullptr, 2);
    GSetRandomSource([] { return 5; });
    GMultiplyScoreBonus odd(0, nullptr, 2);
    GSetRandomSource(nullptr);
    EXPECT_EQ(even.GetNumTurns(), 1);
    EXPECT_EQ(odd.GetNumTurns(), 2);
}

} // namespace
