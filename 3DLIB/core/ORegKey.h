#pragma once

#include "platform/PSystemFacts.h"

#include <cstdint>
#include <string>

// A read-only key of the machine-fact tree the system report reads, with the
// reading rules of a registry key: a missing value gives the caller's preset.
class ORegKey {
public:
    ORegKey() = default;
    ~ORegKey() { Close(); }

    ORegKey(const ORegKey&) = delete;
    ORegKey& operator=(const ORegKey&) = delete;

    // The tree is read only, so create or write access fails.
    bool Open(const PFactTree& root, const char* subkey, bool create, bool readOnly);
    void Close();

    // Returns *value, which stays the caller's preset when the value is missing.
    uint32_t ReadDword(const char* name, uint32_t* value);

    // Copies the text, always terminated; returns the byte count of the stored
    // value with its terminator, 0 when it cannot be read.
    uint32_t ReadString(const char* name, char* buffer, uint32_t size);

    bool IsOpen() const { return key != nullptr; }
    int GetError() const { return error; }
    const std::string& GetPath() const { return path; }

private:
    const PFactValue* Find(const char* name) const;

    const PFactTree* root = nullptr;
    const std::map<std::string, PFactValue>* key = nullptr;
    int error = 0;
    std::string path;
};
