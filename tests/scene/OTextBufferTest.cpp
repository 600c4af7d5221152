/*
 * Drives OTextBuffer without a renderer: keys, characters, pastes and direct calls change the text
 * and cursor, and the layout methods hand back plain quads whose positions are compared with
 * worked-out numbers. The case tables build a new buffer for each row, so a row never sees the
 * state an earlier one left. Inside a row the order of calls matters, because SetText, SetEditing
 * and SetCursor share the cursor and the scroll position. Glyph tables come from MakeGlyphTable,
 * while modifiers and the clipboard come from a FakeTextInput.
 */
#include "scene/OTextBuffer.h"

#include "GlyphFixture.h"
#include "platform/PKeys.h"

#include "support/FakeTextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One key press: text and cursor before it, and what both must be after it. text may be null, but
// expected may not, since it is turned into a std::string.
struct EditCase {
    const char* name;
    const char* text;
    int cursor;
    int key;
    const char* expected;
    int expectedCursor;
};

TEST(OTextBuffer, EditingKeys)
{
    // Backspace takes the byte before the cursor and steps back with it: at 3 in "abcd" it removes
    // 'c' and ends at 2. Delete takes the byte at the cursor and stays: at 3 it removes 'd' and
    // remains at 3. At either end of the text the key has nothing to act on and changes nothing.
    const EditCase cases[] = {
        {"backspace at the start", "abcd", 0, VK_BACK, "abcd", 0},
        {"delete at the end", "abcd", 4, VK_DELETE, "abcd", 4},
        {"backspace inside", "abcd", 3, VK_BACK, "abd", 2},
        {"delete inside", "abcd", 3, VK_DELETE, "abc", 3},
        {"backspace at the end", "abcd", 4, VK_BACK, "abc", 3},
        {"delete at the start", "abcd", 0, VK_DELETE, "bcd", 0},
        {"left at the start", "abcd", 0, VK_LEFT, "abcd", 0},
        {"left", "abcd", 2, VK_LEFT, "abcd", 1},
        {"right at the end", "abcd", 4, VK_RIGHT, "abcd", 4},
        {"right", "abcd", 2, VK_RIGHT, "abcd", 3},
        {"home", "abcd", 3, VK_HOME, "abcd", 0},
        {"end", "abcd", 1, VK_END, "abcd", 4},
        {"another key", "abcd", 2, 'A', "abcd", 2},
        {"backspace in no text", nullptr, 0, VK_BACK, "", 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        OTextBuffer text;
        FakeTextInput input;
        text.input = &input;
        text.SetText(c.text);
        text.SetEditing(true);
        // The cursor is placed last because it stands at the end of the text once editing has been
        // turned on.
        text.SetCursor(c.cursor);
        text.OnKeyDown(c.key, 0);
        EXPECT_EQ(text.GetText(), c.expected);
        EXPECT_EQ(text.GetLength(), std::string(c.expected).size());
        EXPECT_EQ(text.GetCursor(), c.expectedCursor);
        // A buffer without text has null bytes, as in the last row. Otherwise a zero must follow
        // the last byte, also after a deletion has shortened the text.
        if (text.GetBytes() != nullptr) {
            EXPECT_EQ(text.GetBytes()[text.GetLength()], 0);
        }
    }
}

TEST(OTextBuffer, PastesUnfilteredWithShiftInsertOrCtrlVOnly)
{
    // One paste attempt at cursor 2 of "abcd". A clipboard of nullopt stands for no text to paste,
    // which must leave the buffer unchanged.
    struct PasteCase {
        int key;
        int modifiers;
        std::optional<std::string> clipboard;
        const char* expected;
    };
    const PasteCase cases[] = {
        {VK_INSERT, PTextInput::SHIFT, "\xE4x!", "ab\xE4x!cd"},
        {'V', PTextInput::CONTROL, "zz", "abzzcd"},
        {'V', PTextInput::CONTROL | PTextInput::SHIFT, "zz", "abzzcd"},
        {VK_INSERT, 0, "zz", "abcd"},
        {VK_INSERT, PTextInput::CONTROL, "zz", "abcd"},
        {'V', PTextInput::SHIFT, "zz", "abcd"},
        {'V', 0, "zz", "abcd"},
        {'V', PTextInput::CONTROL, std::nullopt, "abcd"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " / " + std::to_string(c.key) + " " + std::to_string(c.modifiers));
        FakeTextInput input;
        // The buffer asks the input object for the modifiers held down, so each row sets them
        // here.
        input.modifiers = c.modifiers;
        input.clipboard = c.clipboard;
        OTextBuffer text;
        text.input = &input;
        text.glyphs = MakeGlyphTable("abcd"); // pasting does not ask the glyphs
        text.SetText("abcd");
        text.SetEditing(true);
        text.SetCursor(2);
        // The modifiers passed along are not what counts.
        text.OnKeyDown(c.key, PTextInput::SHIFT | PTextInput::CONTROL);
        EXPECT_EQ(text.GetText(), c.expected);
        // The cursor lands behind the pasted bytes, with "cd" still after it: "abzzcd" gives 6 - 2
        // = 4. Without a paste "abcd" gives 4 - 2 = 2, the place where it started.
        EXPECT_EQ(text.GetCursor(), static_cast<int>(std::string(c.expected).size()) - 2);
    }
}

TEST(OTextBuffer, TypingNeedsAGlyphWithATexture)
{
    OTextBuffer text;
    text.SetEditing(true);
    // With no table there is no glyph for any character, so typing is dropped instead of reading
    // through a null table.
    text.OnChar('a'); // no glyph table
    EXPECT_EQ(text.GetText(), "");

    text.glyphs = MakeGlyphTable("a\xF3");
    text.glyphs['t'].texture = OPtr<OTexture>(new OTexture(3, 1)); // a texture without an image still types
    // Of the five characters 'b' and the zero byte have no textured glyph and are dropped, which
    // leaves three bytes and the cursor at 3. The loop variable is unsigned so that 0xF3 is passed
    // as 243 even where char is signed.
    for (unsigned char ch : {'a', 'b', '\0', '\xF3', 't'}) {
        text.OnChar(ch);
    }
    EXPECT_EQ(text.GetText(), "a\xF3t");
    EXPECT_EQ(text.GetCursor(), 3);
}

TEST(OTextBuffer, TextsAreCutAtTheMaximumLengthAndTheCursorStaysInside)
{
    OTextBuffer text;
    // Five bytes too many, so the cut has something to remove.
    const std::string huge(OTextBuffer::MAX_LENGTH + 5, 'x');
    text.SetText(huge.c_str());
    EXPECT_EQ(text.GetLength(), OTextBuffer::MAX_LENGTH);
    EXPECT_EQ(text.GetText(), huge.substr(0, OTextBuffer::MAX_LENGTH));

    text.SetEditing(true);
    text.SetCursor(10);
    // The buffer is already full, so the inserted bytes push the last three off the end and the
    // length stays the same. The cursor moves from 10 to 13.
    text.InsertAtCursor("abc");
    EXPECT_EQ(text.GetLength(), OTextBuffer::MAX_LENGTH);
    // Bytes 8 and 9 are old, 10 to 12 are the insertion, and 13 and 14 are old bytes that were
    // shifted right.
    EXPECT_EQ(text.GetText().substr(8, 7), "xxabcxx");
    EXPECT_EQ(text.GetCursor(), 13);
    text.SetCursor(static_cast<int>(OTextBuffer::MAX_LENGTH));
    text.InsertAtCursor("abc"); // nothing of it fits
    EXPECT_EQ(text.GetCursor(), static_cast<int>(OTextBuffer::MAX_LENGTH));

    // A text cut while not editing leaves the cursor behind; inserting starts at the end.
    OTextBuffer shorter;
    shorter.SetText("abcdef");
    shorter.SetCursor(6);
    shorter.SetText("ab");
    // The cursor still stands at 6 while the text has 2 bytes. It is pulled back to 2 before the
    // insertion, so 'X' goes to index 2 and the cursor ends at 3.
    shorter.InsertAtCursor("X");
    EXPECT_EQ(shorter.GetText(), "abX");
    EXPECT_EQ(shorter.GetCursor(), 3);
    shorter.InsertAtCursor(nullptr);
    EXPECT_EQ(shorter.GetText(), "abX");
}

TEST(OTextBuffer, SetTextPrintfAndGetText)
{
    OTextBuffer text;
    EXPECT_EQ(text.GetText(), "");
    EXPECT_EQ(text.GetBytes(), nullptr);
    // The literal is split after \xF3 because a hex escape takes as many hex digits as follow, and
    // the 'b' of "brig" is one.
    text.Printf("%d Farben \xF3" "brig!", 3);
    EXPECT_EQ(text.GetText(), "3 Farben \xF3" "brig!");
    const std::string wide(5000, 'w');
    text.Printf("%s", wide.c_str());
    // One byte of PRINTF_SIZE is kept for the terminating zero, so a longer result is cut to
    // PRINTF_SIZE - 1 characters.
    EXPECT_EQ(text.GetText(), wide.substr(0, OTextBuffer::PRINTF_SIZE - 1));

    text.SetEditing(true);
    EXPECT_EQ(text.GetCursor(), static_cast<int>(OTextBuffer::PRINTF_SIZE - 1));
    // A null text while editing also brings the cursor back to 0, and the bytes are null again as
    // in a new buffer.
    text.SetText(nullptr);
    EXPECT_EQ(text.GetLength(), 0u);
    EXPECT_EQ(text.GetCursor(), 0);
    EXPECT_EQ(text.GetBytes(), nullptr);
}

TEST(OTextBuffer, TheCursorScrollsTheVisibleColumns)
{
    struct ScrollCase {
        const char* name;
        unsigned columns;
        int endCursor; // first moved here, from the start
        const char* shortened; // then the text is replaced (not editing), or null
        int cursor;
        int expectedFirst;
    };
    // The window moves just when the cursor leaves it. With 4 columns, cursor 16 needs first
    // column 16 - 4 = 12; going back to 13 keeps 12, and going to 5 pulls the window to 5. With 9
    // columns and the text cut to 3 bytes, 3 - 9 would be negative, so the first column is held at
    // 0.
    const ScrollCase cases[] = {
        {"to the end", 4, 16, nullptr, 16, 12},
        {"back inside the window", 4, 16, nullptr, 13, 12},
        {"back left of it", 4, 16, nullptr, 5, 5},
        {"back to the last full window", 4, 16, nullptr, 14, 12},
        {"left of it near the end", 4, 10, nullptr, 9, 6},
        {"to the start", 4, 16, nullptr, 0, 0},
        // A text now shorter than the window: the start would be negative.
        {"shorter than the window", 4, 16, "abc", 0, 0},
        {"shorter, cursor at its end", 9, 16, "abc", 3, 0},
        {"no limit follows the cursor", 0, 16, nullptr, 7, 7},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        OTextBuffer text;
        text.SetText("abcdefghijklmnop");
        text.SetVisibleSize(c.columns, 1);
        // The first visible column survives between calls, so this move scrolls the window before
        // the move under test.
        text.SetCursor(c.endCursor);
        if (c.shortened != nullptr) {
            text.SetText(c.shortened);
        }
        text.SetCursor(c.cursor);
        EXPECT_EQ(text.GetFirstVisible(), c.expectedFirst);
    }
}

// Replaces the text and lays it out. Glyphs, alignment and metrics stay as the test last set them.
std::vector<OTextQuad> Layout(OTextBuffer& text, const char* s)
{
    text.SetText(s);
    return text.LayoutGlyphs();
}

void ExpectQuads(const std::vector<OTextQuad>& quads, const std::vector<OTextQuad>& expected)
{
    // Stops this helper before the loop could index past the shorter list; the calling test itself
    // goes on.
    ASSERT_EQ(quads.size(), expected.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(quads[i].y, expected[i].y);
        EXPECT_EQ(quads[i].code, expected[i].code);
    }
}

TEST(OTextBuffer, LayoutAlignsByTheWholeLengthAndBreaksLines)
{
    OTextBuffer text;
    EXPECT_TRUE(text.LayoutGlyphs().empty()); // no table
    text.glyphs = MakeGlyphTable("ABcdefgh?");
    ExpectQuads(Layout(text, "AB"), {{0, 0, 'A'}, {20, 0, 'B'}});
    text.alignment = 1;
    // Two characters of 20 make the text 40 wide. Alignment 1 shifts it left by half of that,
    // alignment 2 by the whole.
    ExpectQuads(Layout(text, "AB"), {{-20, 0, 'A'}, {0, 0, 'B'}});
    text.alignment = 2;
    ExpectQuads(Layout(text, "AB"), {{-40, 0, 'A'}, {-20, 0, 'B'}});

    // The line feed has no glyph: not drawn, not replaced, but counted.
    text.alignment = 0;
    ExpectQuads(Layout(text, "A\nB"), {{0, 0, 'A'}, {0, -20, 'B'}});
    text.alignment = 1;
    // The shift comes from the whole text and not from each line: three bytes count as 60, half is
    // 30, and both lines start at -30.
    ExpectQuads(Layout(text, "A\nB"), {{-30, 0, 'A'}, {-30, -20, 'B'}});
    EXPECT_FALSE(text.glyphs['\n'].texture);

    // Spacing: the advance and the line step grow, the pen starts raised.
    text.alignment = 0;
    // The advance becomes 30 × (1 - 0.4) = 18 and the line step 20 × (1 + 0.5) = 30. The pen
    // starts at 20 × 0.5 = 10, so the second line lies at 10 - 30 = -20.
    text.SetCharMetrics(30, 20, -0.4f, 0.5f);
    ExpectQuads(Layout(text, "A\nB"), {{0, 10, 'A'}, {0, -20, 'B'}});
    // A line feed with a glyph is drawn like any byte.
    text.glyphs['\n'] = text.glyphs['A'];
    ExpectQuads(Layout(text, "A\nB"), {{0, 10, 'A'}, {18, 10, '\n'}, {0, -20, 'B'}});
}

TEST(OTextBuffer, LayoutDrawsTheVisibleWindowOnly)
{
    OTextBuffer text;
    text.glyphs = MakeGlyphTable("abcdefgh?");
    text.SetText("abcdefgh");
    text.SetVisibleSize(4, 1);
    // Cursor 8 scrolls the window to column 4; cursor 2 then lies left of it and pulls it to 2.
    // Drawing starts with 'c' at x 0, because the pen does not count the hidden columns.
    text.SetCursor(8);
    text.SetCursor(2);
    ASSERT_EQ(text.GetFirstVisible(), 2);
    ExpectQuads(text.LayoutGlyphs(), {{0, 0, 'c'}, {20, 0, 'd'}, {40, 0, 'e'}, {60, 0, 'f'}});
}

TEST(OTextBuffer, AByteWithoutAGlyphBecomesAQuestionMarkInTheSharedTable)
{
    OTextBuffer text;
    text.glyphs = MakeGlyphTable("a?");
    // A second handle to the same table, through which the glyph written during layout must be
    // visible.
    const OArrayPtr<OGlyph> shared = text.glyphs;
    // The quad keeps the byte 0xE4 as its code, although the glyph it uses is now that of '?'.
    ExpectQuads(Layout(text, "a\xE4"), {{0, 0, 'a'}, {20, 0, 0xE4}});
    EXPECT_EQ(shared[0xE4].texture.Get(), shared['?'].texture.Get());
    EXPECT_EQ(shared[0xE4].corners[0], shared['?'].corners[0]);
    EXPECT_EQ(shared[0xE4].corners[2], shared['?'].corners[2]);

    // Without a '?' glyph nothing is drawn, but the pen still advances.
    text.glyphs = MakeGlyphTable("a");
    // Split again because 'a' is a hex digit. The byte without a glyph takes up 20, so 'a' lands
    // at 20.
    ExpectQuads(Layout(text, "\xE4" "a"), {{20, 0, 'a'}});
}

TEST(OTextBuffer, TheCursorQuadFollowsNeitherAlignmentNorLines)
{
    OTextBuffer text;
    text.SetText("a\nbcd");
    text.SetVisibleSize(10, 1);
    text.alignment = 1;
    EXPECT_FALSE(text.LayoutCursor().has_value()); // not editing
    text.SetEditing(true);
    text.SetCursor(3);
    std::optional<OTextCursorQuad> quad = text.LayoutCursor();
    ASSERT_TRUE(quad.has_value());
    // Three columns of 20. The line feed counts as a column, and neither the centring nor the line
    // break moves the cursor quad.
    EXPECT_FLOAT_EQ(quad->x, 60);
    EXPECT_FLOAT_EQ(quad->y, 0);
    EXPECT_FLOAT_EQ(quad->z, 1);
    EXPECT_FLOAT_EQ(quad->width, 4);
    EXPECT_FLOAT_EQ(quad->height, 20);
    text.SetCursorRect(2, -3, 3, 18);
    // The window must shrink before the cursor moves: with 2 columns, cursor 5 scrolls to column
    // 3. The quad then lies 5 - 3 = 2 columns in, plus the rectangle's own offset of 2, at x 42.
    text.SetVisibleSize(2, 1);
    text.SetCursor(5);
    quad = text.LayoutCursor();
    ASSERT_TRUE(quad.has_value());
    EXPECT_FLOAT_EQ(quad->x, 2 + (5 - 3) * 20);
    EXPECT_FLOAT_EQ(quad->y, -3);
    EXPECT_FLOAT_EQ(quad->width, 3);
    EXPECT_FLOAT_EQ(quad->height, 18);
}
} // namespace
