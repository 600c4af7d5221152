// Decodes arbitrary bytes as an encrypted data file under every kind's key, and
// checks that whatever decodes, and the input taken as a text, survive a round trip.
#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
void CheckRoundTrip(const std::string& text, const char* key)
{
    std::vector<uint8_t> bytes = EncodeEncryptedFile(text, key);
    std::string back;
    if (!DecodeEncryptedFile(bytes.data(), bytes.size(), back, key) || back != text) {
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* tried[8] = {};
    size_t triedCount = 0;
    for (const ODataFileKind& kind : DataFileKinds()) {
        // Kinds that share a key decode alike.
        if (std::find(tried, tried + triedCount, std::string_view(kind.key)) != tried + triedCount ||
            triedCount == 8) {
            continue;
        }
        tried[triedCount++] = kind.key;
        std::string text = "unchanged";
        if (DecodeEncryptedFile(data, size, text, kind.key)) {
            CheckRoundTrip(text, kind.key);
        } else if (text != "unchanged") {
            std::abort();
        }
    }
    CheckRoundTrip(std::string(reinterpret_cast<const char*>(data), size), DataFileKinds().front().key);
    return 0;
}
