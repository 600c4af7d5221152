#pragma once

#include <map>
#include <memory>
#include <string>

// The document model of every data file: dotted keys mapped to values kept as
// the text they are written as (quotes, brackets and escapes included). The
// text form is what the encrypted data files hold, so the writer and the
// parser must agree exactly with files written by earlier runs.
//
// Every getter sets the status to 0, or to 1 when the key is missing; callers
// read GetStatus() right after the getter. A failed parse also leaves status 1
// and keeps the entries read before the error.
class OKeyValueStore {
public:
    struct Entry {
        std::string value;   // exactly as written in the text
        std::string comment; // the text after "//", empty when none
    };

    // Empties the store, then parses text (which ends at its first NUL). Line
    // ends are LF; CR is an ordinary character. A null text is an empty one.
    void LoadFromText(const char* text);
    // All entries as text, nested sections indented by TABs; status becomes 0.
    std::string SaveToText();
    void Clear();

    // True when some key begins with prefix + "." (the dot is not doubled).
    bool HasSection(const char* prefix) const;

    // "0x…" is read as hexadecimal (an unreadable one gives the default);
    // anything else as a decimal prefix, so "12abc" is 12 and a string is 0.
    int GetInt(const char* key, int defaultValue);
    float GetFloat(const char* key, float defaultValue);
    // A missing list gives null and count 0; an empty one a zero-length array.
    std::unique_ptr<int[]> GetIntList(const char* key, int& count, char separator);
    std::unique_ptr<float[]> GetFloatList(const char* key, int& count, char separator);
    // The quoted text with its escapes decoded, NUL-terminated (a decoded NUL
    // ends it early). A missing key gives a copy of the default ("" for null).
    std::unique_ptr<char[]> GetString(const char* key, const char* defaultValue);
    // The same decoding; a decoded NUL stays inside the result.
    std::string GetStdString(const char* key, const std::string& defaultValue);

    // The setters create or replace the entry and its comment (null is "");
    // none touches the status.
    void SetInt(const char* key, int value, const char* comment, bool hex = false);
    void SetFloat(const char* key, float value, const char* comment);
    void SetIntList(const char* key, const int* values, int count, const char* comment, char separator);
    void SetString(const char* key, const std::string& value, const char* comment);

    int GetStatus() const { return status; }
    const std::map<std::string, Entry>& GetEntries() const { return entries; }

private:
    // The entry of key, or null with status 1; status 0 when found.
    const Entry* Find(const char* key);
    void Set(const char* key, std::string value, const char* comment);
    [[nodiscard]] bool Parse();

    int status = 0;
    std::map<std::string, Entry> entries; // ordered by plain byte comparison
    std::string buffer;                   // the text being parsed, always ending with LF
};
