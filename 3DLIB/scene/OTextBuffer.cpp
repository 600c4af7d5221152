/*
 * Holds an editable 8-bit text with a cursor and a window of visible columns, and computes where
 * glyphs and cursor go. Keys and characters end in SetCursor, InsertAtCursor or DeleteRange;
 * insertion goes through SetText, which enforces the maximum length. SetCursor keeps the cursor
 * within the text and scrolls the window after it. The layout methods then turn the bytes from the
 * first visible one onwards into positions for drawing.
 */
#include "scene/OTextBuffer.h"

#include "platform/PKeys.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr unsigned char LINE_FEED = 10;
constexpr unsigned char QUESTION_MARK = '?';
constexpr int VK_V = 'V';
} // namespace

// Cuts the text at maxLength; null removes it. The bytes are copied before the old buffer is
// replaced, so s may point into the current text. While not editing, the cursor stays where it
// was, even past a shorter text's end.
void OTextBuffer::SetText(const char* s)
{
    if (s == nullptr) {
        text.Reset(nullptr);
        length = 0;
    } else {
        length = static_cast<unsigned>(std::min<size_t>(std::strlen(s), maxLength));
        // Two spare bytes, as every text buffer has them.
        char* bytes = new char[length + 2];
        std::memcpy(bytes, s, length);
        bytes[length] = 0;
        bytes[length + 1] = 0;
        text.Reset(bytes);
    }
    if (editing != 0) {
        SetCursor(static_cast<int>(length));
    }
}

void OTextBuffer::Printf(const char* format, ...)
{
    std::array<char, PRINTF_SIZE> buffer{};
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the result to PRINTF_SIZE - 1 characters and terminates it; SetText may then
    // cut it further.
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    SetText(buffer.data());
}

std::string OTextBuffer::GetText() const
{
    return text ? std::string(text.Get(), length) : std::string();
}

void OTextBuffer::SetVisibleSize(unsigned columns, unsigned rows)
{
    visibleColumns = columns;
    visibleRows = rows;
}

void OTextBuffer::SetCharMetrics(float width, float height, float horizontal, float vertical)
{
    charWidth = width;
    lineHeight = height;
    horizontalSpacing = horizontal;
    verticalSpacing = vertical;
}

void OTextBuffer::SetCursorRect(float x, float y, float width, float height)
{
    cursorX = x;
    cursorY = y;
    cursorWidth = width;
    cursorHeight = height;
}

void OTextBuffer::SetEditing(bool on)
{
    editing = on ? 1 : 0;
    if (on) {
        SetCursor(static_cast<int>(length));
    }
}

// Moves the window back so that it does not show empty columns behind the text. For length 10 and
// 4 columns, a first of 8 becomes 6; for length 3 it becomes 0.
int OTextBuffer::ClampFirstVisible(int first) const
{
    // Signed: a text shorter than the window must not wrap around.
    const long long columns = visibleColumns;
    long long result = first;
    if (static_cast<long long>(length) - result < columns) {
        result = static_cast<long long>(length) - columns;
    }
    return result < 1 ? 0 : static_cast<int>(result);
}

void OTextBuffer::SetCursor(int position)
{
    cursor = std::clamp(position, 0, static_cast<int>(length));
    if (cursor < firstVisible) {
        firstVisible = ClampFirstVisible(cursor);
    }
    // The cursor may stand one column behind the last visible one, hence > and not >=. With 10
    // columns and the window at 0, cursor 10 does not scroll, while cursor 12 moves the window to
    // 2.
    if (static_cast<long long>(cursor) - firstVisible > static_cast<long long>(visibleColumns)) {
        const long long first = static_cast<long long>(cursor) - visibleColumns;
        firstVisible = first < 1 ? 0 : static_cast<int>(first);
    }
}

// In a full text the tail is lost, not the insertion: with maxLength 8, inserting "XY" at 2 in
// "abcdefgh" gives "abXYcdef" and cursor 4.
void OTextBuffer::InsertAtCursor(const char* s)
{
    if (s == nullptr) {
        return;
    }
    // A text cut by SetText while not editing may have left the cursor past its end.
    const size_t at = std::min<size_t>(static_cast<size_t>(std::max(cursor, 0)), length);
    const size_t added = std::strlen(s);
    std::string joined;
    joined.reserve(length + added);
    joined.append(text ? text.Get() : "", at);
    joined.append(s, added);
    if (text) {
        joined.append(text.Get() + at, length - at);
    }
    SetText(joined.c_str());
    // Needed after SetText, which puts the cursor at the end of the text while editing.
    SetCursor(static_cast<int>(std::min<size_t>(at + added, maxLength)));
}

// The order of a and b matters: a > b deletes backwards and takes the cursor along, otherwise it
// stays. Backspace at 3 in "abcd" passes (3, 2), leaving "abd" and cursor 2.
void OTextBuffer::DeleteRange(int a, int b)
{
    int hi = std::max(a, b);
    const int lo = std::max(std::min(a, b), 0);
    // Turns away backspace at 0, which passes (0, -1), and delete at the end. It also protects the
    // buffer access below, since a null text has length 0.
    if (!(lo < static_cast<int>(length) && hi >= 1 && hi > lo)) {
        return;
    }
    hi = std::min(hi, static_cast<int>(length));
    char* bytes = text.Get();
    // The regions may overlap, hence memmove. The terminator is not moved but written anew below.
    std::memmove(bytes + lo, bytes + hi, length - hi);
    length -= static_cast<unsigned>(hi - lo);
    bytes[length] = 0;
    if (a > b) {
        SetCursor(cursor - (hi - lo));
    }
}

void OTextBuffer::Paste()
{
    const std::optional<std::string> clipboard = input->GetClipboardText();
    if (clipboard) {
        InsertAtCursor(clipboard->c_str());
    }
}

// The input is read for each key, so it must be set before keys arrive.
void OTextBuffer::OnKeyDown(int key, int)
{
    const int held = input->GetModifiers();
    switch (key) {
    case VK_LEFT:
        SetCursor(cursor - 1);
        break;
    case VK_RIGHT:
        SetCursor(cursor + 1);
        break;
    case VK_END:
        SetCursor(static_cast<int>(length));
        break;
    case VK_HOME:
        SetCursor(0);
        break;
    case VK_BACK:
        DeleteRange(cursor, cursor - 1);
        break;
    case VK_DELETE:
        DeleteRange(cursor, cursor + 1);
        break;
    case VK_INSERT:
        if ((held & PTextInput::SHIFT) != 0) {
            Paste();
        }
        break;
    case VK_V:
        if ((held & PTextInput::CONTROL) != 0) {
            Paste();
        }
        break;
    default:
        break;
    }
}

// Takes just characters whose glyph has a texture. A zero byte would end the string and insert
// nothing.
void OTextBuffer::OnChar(unsigned char ch)
{
    if (!glyphs || ch == 0 || !glyphs[ch].texture) {
        return;
    }
    const char one[2] = {static_cast<char>(ch), 0};
    InsertAtCursor(one);
}

std::vector<OTextQuad> OTextBuffer::LayoutGlyphs()
{
    std::vector<OTextQuad> quads;
    if (!glyphs || !text) {
        return quads;
    }
    // For a width of 10 and a spacing of 0.5 the advance is 15. Four characters then start at -30
    // when centred and at -60 when right-aligned.
    const float advance = charWidth * (1.0f + horizontalSpacing);
    float x = 0.0f;
    float y = lineHeight * verticalSpacing;
    if (alignment == ALIGN_CENTRE) {
        x -= static_cast<float>(length) * advance * 0.5f;
    } else if (alignment == ALIGN_RIGHT) {
        x -= static_cast<float>(length) * advance;
    }
    const float lineStart = x;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.Get());
    for (int i = firstVisible; i < static_cast<int>(length); ++i) {
        const unsigned char code = bytes[i];
        OGlyph& glyph = glyphs[code];
        // A line feed is exempt, as it needs no image to break the line. If '?' has no image
        // either, the byte just takes up its advance.
        if (code != LINE_FEED && !glyph.HasImage()) {
            // Shown as '?' from now on, by every text sharing the table.
            glyph = glyphs[QUESTION_MARK];
        }
        if (glyph.HasImage()) {
            quads.push_back({x, y, code});
        }
        x += advance;
        if (code == LINE_FEED) {
            x = lineStart;
            y -= lineHeight * (1.0f + verticalSpacing);
        }
        // Stops after visibleColumns bytes, line feeds included: from byte 2 with 4 columns, the
        // last is byte 5. Zero columns means no limit.
        if (visibleColumns != 0 && static_cast<long long>(i) - firstVisible >= static_cast<long long>(visibleColumns) - 1) {
            break;
        }
    }
    return quads;
}

std::optional<OTextCursorQuad> OTextBuffer::LayoutCursor() const
{
    if (editing == 0 || cursor > static_cast<int>(length)) {
        return std::nullopt;
    }
    const float advance = charWidth * (1.0f + horizontalSpacing);
    // Counted from the first visible byte: cursor 5 in a window starting at 2 stands three
    // advances right of cursorX.
    return OTextCursorQuad{cursorX + static_cast<float>(cursor - firstVisible) * advance, cursorY, 1.0f, cursorWidth,
        cursorHeight};
}
