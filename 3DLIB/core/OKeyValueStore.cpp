/*
 * Turns nested "name = { ... }" text with "//" comments into a flat map of dotted keys, and turns
 * the map back into text. Loading copies the text into a buffer and runs a single forward pass
 * that keeps the names of the open sections as a prefix for the keys it stores. Values stay as
 * written text: getters look the entry up, which also sets the status, and convert on each call,
 * while setters format a value into the same notation. Saving depends on the map's byte order,
 * which keeps the keys of one section next to each other.
 */
#include "core/OKeyValueStore.h"

#include "platform/PNumber.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdarg>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
// CR is deliberately not a blank: the files are written with LF alone.
bool IsBlank(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == ' ';
}

// The attribute lets the compiler check the arguments against the format string as it does for
// printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring call uses up args, so the writing call needs its own copy, taken beforehand.
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The size passed includes the terminator, which lands on the string's own closing NUL. A
        // negative length, meaning a format error, skips this and gives an empty string.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

// The value without its first and last character (quotes or brackets);
// nothing is left of a value shorter than two characters.
std::string Inner(const std::string& value)
{
    return value.size() < 2 ? std::string() : value.substr(1, value.size() - 2);
}

// Inverse of the escaping in SetString. The first and last characters are dropped whatever they
// are, so the value is expected to be quoted.
std::string DecodeEscapes(const std::string& quoted)
{
    std::string inner = Inner(quoted);
    std::string text;
    text.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 >= inner.size()) {
            text += c;
            continue;
        }
        switch (inner[i + 1]) {
        case 'n': text += '\n'; break;
        case '0': text += '\0'; break;
        case 't': text += '\t'; break;
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        default:
            // An unknown escape keeps its backslash; the next byte is read normally.
            text += '\\';
            // Skips the extra step below, so only the backslash is consumed: "\q" comes out as
            // both characters.
            continue;
        }
        ++i;
    }
    return text;
}

// Cuts the inside of a list value into items. Before the first item the
// separators are skipped, and for integer lists also every byte below 32 read
// as signed (which takes in the bytes 128 to 255).
std::vector<std::string> SplitList(const std::string& value, char separator, bool skipControls)
{
    // The added separator ends the last item, so the find below cannot fail. "[1,,2]" becomes
    // "1,,2," and gives the items "1" and "2", while "[]" becomes "," and gives none.
    std::string text = Inner(value) + separator;
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == separator || (skipControls && static_cast<signed char>(text[i]) < 32))) {
        ++i;
    }
    std::vector<std::string> items;
    while (i < text.size()) {
        size_t end = text.find(separator, i);
        items.push_back(text.substr(i, end - i));
        i = end;
        // A run of separators counts as one, so no empty item is produced.
        while (i < text.size() && text[i] == separator) {
            ++i;
        }
    }
    return items;
}

// Out of the float range is infinity, as IEEE conversion gives, without the undefined cast.
float ToFloat(double value)
{
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(value);
}

// A missing entry gives null and count 0.
template <typename T, typename Parse>
std::unique_ptr<T[]> ReadList(const OKeyValueStore::Entry* entry, char separator, bool skipControls, int& count,
                              Parse parse)
{
    count = 0;
    if (entry == nullptr) {
        return nullptr;
    }
    std::vector<std::string> items = SplitList(entry->value, separator, skipControls);
    // Zero items still give a non-null array, which is how a caller tells an empty list from a
    // missing one.
    auto values = std::make_unique<T[]>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        values[i] = parse(items[i].c_str());
    }
    count = static_cast<int>(items.size());
    return values;
}

// One pass over a text buffer that always ends with LF; positions never pass
// its last character while blanks are skipped.
class Parser {
public:
    // Keeps references only, so the text and the map must outlive the parser, and the text must
    // not change while it runs.
    Parser(const std::string& text, std::map<std::string, OKeyValueStore::Entry>& entries)
        : text(text), entries(entries) {}

    // Each turn handles one closing brace or one key with what follows its "=", then continues at
    // pos. False means a syntax error; entries stored before it stay in the map.
    bool Run()
    {
        while (pos < text.size()) {
            size_t keyStart = SkipBlanks(pos);
            size_t keyEnd = keyStart;
            // A brace where a key is expected is a token by itself, so "}b=1" closes a section and
            // then reads b. Further inside a key it is an ordinary character.
            if (keyEnd < text.size() && text[keyEnd] == '}') {
                ++keyEnd;
            } else {
                while (keyEnd < text.size() && !IsBlank(text[keyEnd]) && text[keyEnd] != '=') {
                    ++keyEnd;
                }
            }
            std::string key = text.substr(keyStart, keyEnd - keyStart);
            // The comment is looked up before the value is read, from the key to the end of its
            // line. In "a=1 b=2 // c" both entries therefore get " c".
            if (pendingComment.empty()) {
                pendingComment = LineComment(keyEnd);
            }
            if (key.empty()) {
                return true; // only blanks and comments remain, or a line starts with "="
            }
            if (key == "}") {
                if (!CloseSection()) {
                    return false;
                }
                pos = keyEnd;
                continue;
            }
            if (!ReadAssignment(key, keyEnd)) {
                return false;
            }
        }
        return true;
    }

private:
    size_t SkipBlanks(size_t from) const
    {
        // The final LF is the stopping point. Since from stays below it inside the loop, text[from
        // + 1] exists, and the returned position can be indexed without a check. The text must not
        // be empty, or this subtraction would wrap.
        size_t last = text.size() - 1;
        while (from < last) {
            if (IsBlank(text[from])) {
                ++from;
            } else if (text[from] == '/' && text[from + 1] == '/') {
                size_t lineEnd = text.find('\n', from);
                // Stops on the LF itself, which the next turn skips as a blank.
                from = lineEnd == std::string::npos ? last : lineEnd;
            } else {
                break;
            }
        }
        return from;
    }

    // The "//" comment on the rest of the line; quotes are not respected.
    // The line's end and its next "//" are remembered, and the parser only
    // moves forward, so each byte is searched once however many keys a line holds.
    std::string LineComment(size_t from)
    {
        // True on the first call for any position, because the initial range from 1 to 0 is empty.
        // In "a=1 b=2 // c" the call for a finds the slashes at 8, and the call for b reuses them.
        if (from < lineFrom || from > lineEnd) {
            lineFrom = from;
            lineEnd = text.find('\n', from);
            slashesFrom = from;
            slashes = Slashes(from);
        } else if (from < slashesFrom || (slashes != std::string::npos && slashes < from)) {
            slashesFrom = from;
            slashes = Slashes(from);
        }
        if (lineEnd == std::string::npos || slashes == std::string::npos) {
            return std::string();
        }
        // The blank after the slashes stays in the comment, so saving and loading again does not
        // alter it.
        return text.substr(slashes + 2, lineEnd - slashes - 2);
    }

    // The first "//" from from within the remembered line.
    size_t Slashes(size_t from) const
    {
        if (lineEnd == std::string::npos) {
            return std::string::npos;
        }
        // The view limits the search to the current line without copying the rest of it.
        size_t found = std::string_view(text).substr(from, lineEnd - from).find("//");
        return found == std::string_view::npos ? std::string::npos : from + found;
    }

    bool CloseSection()
    {
        // A closing brace with no open section is a syntax error.
        if (openLengths.empty()) {
            return false;
        }
        // Cuts the prefix back to its length before the section opened. With "a.b." and the
        // lengths 0 and 2, closing b leaves "a.".
        prefix.erase(openLengths.back());
        openLengths.pop_back();
        return true;
    }

    // Decides by the first character after "=" whether a section opens, a braced list follows or a
    // plain value is read. On success pos stands behind what was consumed; for a section that is
    // just the opening brace, and Run reads the contents.
    bool ReadAssignment(const std::string& key, size_t keyEnd)
    {
        size_t p = SkipBlanks(keyEnd);
        // Blanks, line ends and comments may stand between the key and its "=".
        if (text[p] != '=') {
            return false;
        }
        p = SkipBlanks(p + 1);
        if (p + 1 >= text.size()) {
            return false; // nothing but blanks after the "="
        }
        std::string value;
        if (text[p] == '{') {
            // Sections and braced lists both start with "{", so the next character that is not
            // blank or comment decides: "[" means a list.
            size_t afterBrace = SkipBlanks(p + 1);
            if (text[afterBrace] != '[') {
                openLengths.push_back(prefix.size());
                prefix += key + ".";
                // A section has no entry to hold a comment, so the one on its opening line is
                // dropped instead of passing to the first key inside.
                pendingComment.clear();
                pos = p + 1;
                return true;
            }
            if (!ReadBracedList(afterBrace, value)) {
                return false;
            }
        } else if (!ReadPlainValue(p, value)) {
            return false;
        }
        // A repeated key overwrites the earlier value and comment, so the last one in the text
        // wins.
        OKeyValueStore::Entry& entry = entries[prefix + key];
        entry.value = std::move(value);
        entry.comment = std::move(pendingComment);
        // A moved-from string has no guaranteed content, and Run tests this one for emptiness
        // before it looks for the next comment.
        pendingComment.clear();
        return true;
    }

    // Keeps the bracketed lists and drops everything between them.
    bool ReadBracedList(size_t p, std::string& value)
    {
        // Starts at the first "[". For example "{ [1,2], [3] }" is stored as "{[1,2][3]}".
        value = "{";
        int depth = 0;
        while (p < text.size()) {
            char c = text[p];
            if (depth > 0) {
                value += c;
                // Counts nested brackets. While the depth is above 0 every character is kept, so a
                // "}" or "//" inside brackets ends nothing.
                depth += c == '[' ? 1 : c == ']' ? -1 : 0;
                ++p;
            } else if (c == '}') {
                value += '}';
                pos = p + 1;
                return true;
            } else if (c == '/' && p + 1 < text.size() && text[p + 1] == '/') {
                // The comment is jumped over so that brackets and braces in it are not taken for
                // structure.
                size_t lineEnd = text.find('\n', p);
                p = lineEnd == std::string::npos ? text.size() : lineEnd;
            } else {
                if (c == '[') {
                    value += c;
                    depth = 1;
                }
                ++p;
            }
        }
        // The text ended before the closing brace.
        return false;
    }

    bool ReadPlainValue(size_t p, std::string& value)
    {
        size_t end = p;
        if (text[p] == '[') {
            // The first "]" ends the list; nesting is not counted here, unlike in ReadBracedList.
            end = text.find(']', p);
            if (end == std::string::npos) {
                return false;
            }
            ++end;
        } else if (text[p] == '"') {
            end = p + 1;
            while (end < text.size() && text[end] != '"') {
                // A backslash takes the next byte with it, so an escaped quote does not end the
                // string. The step of 2 can pass the end of the text, which is why the test below
                // uses >=.
                end += text[end] == '\\' ? 2 : 1;
            }
            if (end >= text.size()) {
                return false;
            }
            ++end;
        } else {
            // Stopping at "}" lets "{ a=1}" close its section on the same line; the brace is left
            // for Run to read.
            while (end < text.size() && !IsBlank(text[end]) && text[end] != '}') {
                ++end;
            }
        }
        value = text.substr(p, end - p);
        pos = end;
        return true;
    }

    const std::string& text;
    std::map<std::string, OKeyValueStore::Entry>& entries;
    size_t pos = 0;
    std::string prefix;              // the open sections, each followed by "."
    std::vector<size_t> openLengths; // prefix length before each open section
    std::string pendingComment; // waits for the next entry
    size_t lineFrom = 1;        // LineComment's line: [lineFrom, lineEnd] holds no LF before lineEnd
    size_t lineEnd = 0;
    size_t slashesFrom = 0;     // slashes: the first "//" at or after slashesFrom on that line
    size_t slashes = std::string::npos;
};

// Splits "a.b.c" into the path a, b and the leaf "c". A key without a dot has an empty path.
std::vector<std::string> SectionPath(const std::string& key, std::string& leaf)
{
    std::vector<std::string> path;
    size_t start = 0;
    size_t dot = 0;
    while ((dot = key.find('.', start)) != std::string::npos) {
        path.push_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    leaf = key.substr(start);
    return path;
}

// Writes closing braces from the innermost section outwards until keep sections remain open. Depth
// is lowered first because a brace is indented like the line that opened its section: from 2 to 0
// this gives one brace behind a TAB, then one without.
void CloseSections(std::string& text, size_t depth, size_t keep)
{
    while (depth > keep) {
        --depth;
        text.append(depth, '\t');
        text += "}\n";
    }
}
}

void OKeyValueStore::LoadFromText(const char* text)
{
    entries.clear();
    // Every line is followed by one LF, so a text ending in LF gains an empty line.
    buffer = text != nullptr ? text : "";
    buffer += '\n';
    status = Parse() ? 0 : 1;
}

bool OKeyValueStore::Parse()
{
    // The parser refers to buffer and entries directly and lives only for this call.
    Parser parser(buffer, entries);
    return parser.Run();
}

std::string OKeyValueStore::SaveToText()
{
    status = 0;
    std::string text;
    std::vector<std::string> previous;
    for (const auto& [key, entry] : entries) {
        std::string leaf;
        std::vector<std::string> path = SectionPath(key, leaf);
        size_t shared = 0;
        // Counts the leading sections shared with the previous key; those stay open. When "a.c.y"
        // follows "a.b.x" one is shared, so b is closed and c opened while a continues. Keys with
        // a common prefix are neighbours in the map, so no section is opened twice.
        while (shared < path.size() && shared < previous.size() && path[shared] == previous[shared]) {
            ++shared;
        }
        CloseSections(text, previous.size(), shared);
        for (size_t depth = shared; depth < path.size(); ++depth) {
            text.append(depth, '\t');
            text += path[depth] + " = {\n";
        }
        text.append(path.size(), '\t');
        text += leaf + "=" + entry.value;
        if (!entry.comment.empty()) {
            // The blanks are needed, not just layout: an unquoted value runs on to the next blank
            // when parsed, and would otherwise swallow the comment.
            text += "            //" + entry.comment;
        }
        text += '\n';
        previous = std::move(path);
    }
    CloseSections(text, previous.size(), 0);
    return text;
}

// The status keeps its last value.
void OKeyValueStore::Clear()
{
    entries.clear();
}

bool OKeyValueStore::HasSection(const char* prefix) const
{
    if (prefix == nullptr || prefix[0] == '\0') {
        return false;
    }
    std::string section = prefix;
    if (section.back() != '.') {
        section += '.';
    }
    // The first key not below "a." begins with it if any key does, so one comparison is enough.
    // Keys such as "a" or "ab.c" do not match.
    auto it = entries.lower_bound(section);
    return it != entries.end() && it->first.compare(0, section.size(), section) == 0;
}

// Shared lookup of the getters; a null key counts as missing. The pointer leads into the map, so
// it must not be used after Clear or a new load.
const OKeyValueStore::Entry* OKeyValueStore::Find(const char* key)
{
    auto it = key != nullptr ? entries.find(key) : entries.end();
    status = it == entries.end() ? 1 : 0;
    return it == entries.end() ? nullptr : &it->second;
}

int OKeyValueStore::GetInt(const char* key, int defaultValue)
{
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    const std::string& value = entry->value;
    // Only a lower-case "0x" selects hexadecimal.
    if (value.compare(0, 2, "0x") != 0) {
        return PParseInt(value.c_str());
    }
    // Read as an unsigned 32-bit pattern, as a "%x" conversion does.
    unsigned long long bits = 0;
    size_t i = 2;
    for (; i < value.size() && std::isxdigit(static_cast<unsigned char>(value[i])); ++i) {
        int digit = std::isdigit(static_cast<unsigned char>(value[i]))
                        ? value[i] - '0'
                        : std::tolower(static_cast<unsigned char>(value[i])) - 'a' + 10;
        // Held at 32 bits so that a long run of digits cannot overflow: "0x1F" gives 1 * 16 + 15 =
        // 31, and "0x1FFFFFFFF" stays at 0xFFFFFFFF.
        bits = std::min(bits * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFULL);
    }
    // No digit followed the "0x". The default is returned, yet the status stays 0 because the key
    // exists.
    if (i == 2) {
        return defaultValue;
    }
    // The bit pattern is kept, so "0xFFFFFFFF" is read as -1.
    return static_cast<int>(static_cast<uint32_t>(bits));
}

float OKeyValueStore::GetFloat(const char* key, float defaultValue)
{
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    return ToFloat(PParseDouble(entry->value.c_str()));
}

std::unique_ptr<int[]> OKeyValueStore::GetIntList(const char* key, int& count, char separator)
{
    const Entry* entry = Find(key);
    // Control bytes are skipped here so that a line break or TAB after the opening bracket does
    // not end up in the first item.
    return ReadList<int>(entry, separator, true, count, [](const char* item) { return PParseInt(item); });
}

std::unique_ptr<float[]> OKeyValueStore::GetFloatList(const char* key, int& count, char separator)
{
    const Entry* entry = Find(key);
    // Only separators are skipped before the first item.
    return ReadList<float>(entry, separator, false, count,
                           [](const char* item) { return ToFloat(PParseDouble(item)); });
}

std::unique_ptr<char[]> OKeyValueStore::GetString(const char* key, const char* defaultValue)
{
    const Entry* entry = Find(key);
    // The default is used as given; escapes are decoded only in stored values.
    std::string text = entry != nullptr ? DecodeEscapes(entry->value)
                                        : std::string(defaultValue != nullptr ? defaultValue : "");
    auto copy = std::make_unique<char[]>(text.size() + 1);
    // Copies by length, so text after a decoded NUL is in the array too. The caller owns the copy,
    // and later changes to the store do not affect it.
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

std::string OKeyValueStore::GetStdString(const char* key, const std::string& defaultValue)
{
    const Entry* entry = Find(key);
    return entry != nullptr ? DecodeEscapes(entry->value) : defaultValue;
}

// Common end of the setters, taking a value already in its written form. A null key is ignored,
// and a null comment removes an existing one.
void OKeyValueStore::Set(const char* key, std::string value, const char* comment)
{
    if (key == nullptr) {
        return;
    }
    Entry& entry = entries[key];
    entry.value = std::move(value);
    entry.comment = comment != nullptr ? comment : "";
}

void OKeyValueStore::SetInt(const char* key, int value, const char* comment, bool hex)
{
    Set(key, hex ? Format("%x", static_cast<unsigned>(value)) : Format("%d", value), comment);
}

void OKeyValueStore::SetFloat(const char* key, float value, const char* comment)
{
    // Six digits follow the point, so 0.5 is stored as "0.500000".
    Set(key, Format("%f", static_cast<double>(value)), comment);
}

void OKeyValueStore::SetIntList(const char* key, const int* values, int count, const char* comment,
                                char separator)
{
    std::string text = "[";
    // Null values or a count of 0 store "[]", which reads back as an existing list with no items.
    for (int i = 0; values != nullptr && i < count; ++i) {
        if (i > 0) {
            text += separator;
        }
        text += Format("%d", values[i]);
    }
    text += ']';
    Set(key, std::move(text), comment);
}

// Writes the notation that DecodeEscapes reverses. Escaping the quote keeps ReadPlainValue from
// ending the string early.
void OKeyValueStore::SetString(const char* key, const std::string& value, const char* comment)
{
    std::string text = "\"";
    for (char c : value) {
        switch (c) {
        case '"': text += "\\\""; break;
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\0': text += "\\0"; break;
        // Doubled so that a backslash followed by an n in the value does not come back as a line
        // break.
        case '\\': text += "\\\\"; break;
        default: text += c; break;
        }
    }
    text += '"';
    Set(key, std::move(text), comment);
}
