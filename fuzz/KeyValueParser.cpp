// Parses arbitrary text as a key-value document, reads every entry through
// every getter, and saves and reparses the result.
#include "core/OKeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    for (const auto& [key, entry] : store.GetEntries()) {
        int count = 0;
        store.GetInt(key.c_str(), 0);
        store.GetFloat(key.c_str(), 0.0f);
        store.GetIntList(key.c_str(), count, ' ');
        store.GetFloatList(key.c_str(), count, ',');
        store.GetString(key.c_str(), nullptr);
        store.GetStdString(key.c_str(), "");
        store.HasSection(key.c_str());
    }
    OKeyValueStore again;
    again.LoadFromText(store.SaveToText().c_str());
    return 0;
}
