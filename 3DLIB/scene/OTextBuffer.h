#pragma once

#include "core/OArrayPtr.h"
#include "platform/PTextInput.h"
#include "scene/OGlyph.h"

#include <optional>
#include <string>
#include <vector>

// One quad of a laid-out text: its lower-left corner relative to the text's
// origin (text units, y up) and the byte whose glyph table entry it shows.
struct OTextQuad {
    float x = 0.0f;
    float y = 0.0f;
    unsigned char code = 0;
};

// The cursor quad: lower-left corner, depth and size.
struct OTextCursorQuad {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The bytes of an 8-bit text, their editing and their layout over a glyph
// table: everything of a text but its drawing, which OText adds.
class OTextBuffer {
public:
    static constexpr unsigned MAX_LENGTH = 1000000;
    // Printf's output is cut to this many bytes less one.
    static constexpr size_t PRINTF_SIZE = 1024;
    // The alignment, computed from the whole length.
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTRE = 1;
    static constexpr int ALIGN_RIGHT = 2;

    OTextBuffer() = default;
    OTextBuffer(const OTextBuffer&) = delete;
    OTextBuffer& operator=(const OTextBuffer&) = delete;
    virtual ~OTextBuffer() = default;

    // Null clears the text. The text is cut at maxLength; while editing the
    // cursor goes to the end.
    void SetText(const char* s);
    // Formats without ever writing past its buffer, then SetText.
    [[gnu::format(printf, 2, 3)]] void Printf(const char* format, ...);
    // The bytes (empty without a text).
    std::string GetText() const;
    unsigned GetLength() const { return length; }
    // The bytes with a terminating zero, or null without a text.
    const char* GetBytes() const { return text.Get(); }

    // Columns 0: no limit. Rows are only stored.
    void SetVisibleSize(unsigned columns, unsigned rows);
    unsigned GetVisibleColumns() const { return visibleColumns; }
    unsigned GetVisibleRows() const { return visibleRows; }
    void SetCharMetrics(float width, float height, float horizontal, float vertical);
    float GetCharWidth() const { return charWidth; }
    float GetLineHeight() const { return lineHeight; }
    void SetCursorRect(float x, float y, float width, float height);

    // On moves the cursor to the end.
    void SetEditing(bool on);
    bool IsEditing() const { return editing != 0; }
    // Clamps to 0..length and scrolls the window of visible columns to it.
    void SetCursor(int position);
    int GetCursor() const { return cursor; }
    int GetFirstVisible() const { return firstVisible; }
    // Null does nothing; the cursor ends after the inserted bytes, inside the text.
    void InsertAtCursor(const char* s);
    // Removes the bytes between min(a, b) and max(a, b); deleting backward
    // (a > b) moves the cursor back by the count removed.
    void DeleteRange(int a, int b);
    // Left, Right, End, Home, Backspace, Delete; Shift+Insert and Ctrl+V
    // paste. The modifiers argument is not read: Shift and Ctrl come from the
    // text input source at the moment of the call.
    virtual void OnKeyDown(int key, int modifiers);
    // Types ch when the glyph table has a glyph with a texture for it.
    virtual void OnChar(unsigned char ch);
    // Inserts the clipboard's text unfiltered; nothing when it holds none.
    void Paste();

    // The quads of the visible characters that have a glyph with an image, in
    // drawing order. A byte without a glyph (other than a line feed) takes a
    // copy of the '?' entry into the shared table first.
    std::vector<OTextQuad> LayoutGlyphs();
    // While editing with the cursor inside the text: the cursor quad (it
    // follows neither the alignment nor line breaks).
    std::optional<OTextCursorQuad> LayoutCursor() const;

    // Set directly by owners.
    OArrayPtr<OGlyph> glyphs;
    int alignment = ALIGN_LEFT;
    // Where Shift, Ctrl and the clipboard come from; never null.
    const PTextInput* input = &PSystemTextInput();

private:
    int cursor = 0;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    float cursorWidth = 4.0f;
    float cursorHeight = 20.0f;
    int firstVisible = 0;
    unsigned char editing = 0;
    OArrayPtr<char> text;
    unsigned length = 0;
    unsigned maxLength = MAX_LENGTH;
    unsigned visibleRows = 1;
    unsigned visibleColumns = 0;
    float lineHeight = 20.0f;
    float charWidth = 20.0f;
    float horizontalSpacing = 0.0f;
    float verticalSpacing = 0.0f;

    // A window start that leaves fewer than visibleColumns characters is
    // moved back; below 1 it becomes 0.
    int ClampFirstVisible(int first) const;
};
