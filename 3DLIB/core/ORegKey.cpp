/*
 * Looks up named values in a tree of keys held in memory, ignoring letter case. Open selects one
 * key by its path, and the reads then go through Find, which scans that key's values. Each read
 * sets the error anew, so callers must check it before the next read or Close.
 */
#include "core/ORegKey.h"

#include <cstring>
#include <strings.h>

bool ORegKey::Open(const PFactTree& tree, const char* subkey, bool create, bool readOnly)
{
    // Closing first means a failed Open leaves no earlier key selected.
    Close();
    while (*subkey == '\\' || *subkey == '/') {
        ++subkey;
    }
    error = 1;
    if (create || !readOnly) {
        return false;
    }
    for (const auto& entry : tree) {
        if (strcasecmp(entry.first.c_str(), subkey) == 0) {
            root = &tree;
            // Points into the caller's tree, which must outlive this key and keep the entry.
            key = &entry.second;
            path = subkey;
            error = 0;
            return true;
        }
    }
    return false;
}

void ORegKey::Close()
{
    error = 0;
    key = nullptr;
    root = nullptr;
    path.clear();
}

const PFactValue* ORegKey::Find(const char* name) const
{
    if (key == nullptr) {
        return nullptr;
    }
    for (const auto& entry : *key) {
        if (strcasecmp(entry.first.c_str(), name) == 0) {
            return &entry.second;
        }
    }
    return nullptr;
}

uint32_t ORegKey::ReadDword(const char* name, uint32_t* value)
{
    const PFactValue* found = Find(name);
    if (found == nullptr || !found->isNumber) {
        error = 1;
        return *value;
    }
    error = 0;
    *value = found->number;
    return *value;
}

uint32_t ORegKey::ReadString(const char* name, char* buffer, uint32_t size)
{
    const PFactValue* found = Find(name);
    if (found == nullptr || found->isNumber || size == 0) {
        error = 1;
        if (size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    error = 0;
    uint32_t reported = static_cast<uint32_t>(found->text.size() + 1);
    // With "abc" and size 3, three bytes are copied, the last becomes the terminator, and 4 is
    // returned for "ab".
    uint32_t copied = reported < size ? reported : size;
    std::memcpy(buffer, found->text.c_str(), copied);
    if (reported < size) {
        buffer[reported] = '\0';
    } else {
        buffer[size - 1] = '\0';
    }
    return reported;
}
