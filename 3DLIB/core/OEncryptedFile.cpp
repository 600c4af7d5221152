/*
 * Packs a text into enciphered bytes followed by a check sum, and unpacks it again, in memory or
 * through a file. The encode and decode functions do the real work. The file functions add reading
 * and atomic writing, and the data file functions first look up the key by file name. Encoding
 * computes the check sum over the plain text, so decoding must decipher first and can compare only
 * afterwards. The caller's text is assigned as the very last step, once that comparison has
 * passed.
 */
#include "core/OEncryptedFile.h"

#include "core/OCrc32.h"
#include "core/ODataFileKind.h"
#include "core/ODes.h"
#include "core/OLog.h"
#include "platform/PFile.h"

#include <climits>

namespace {
constexpr size_t CRC_SIZE = 4;
constexpr size_t BLOCK = 8;
// Leaves room for the closing block and the check sum in an int length.
constexpr size_t MAX_TEXT = INT_MAX - 4 * BLOCK;

const unsigned char* KeyBytes(const char* key)
{
    return reinterpret_cast<const unsigned char*>(key);
}

const ODataFileKind* KindOf(const char* function, const char* fileName)
{
    const ODataFileKind* kind = fileName != nullptr ? FindDataFileKind(fileName) : nullptr;
    if (kind == nullptr) {
        // A null name is replaced before it reaches the "%s", which must not be given a null
        // pointer.
        g_Log.Error("%s: no data file kind for %s", function, fileName != nullptr ? fileName : "(null)");
    }
    return kind;
}
}

std::vector<uint8_t> EncodeEncryptedFile(const std::string& text, const char* key)
{
    if (key == nullptr || text.size() > MAX_TEXT) {
        g_Log.Error("EncodeEncryptedFile: cannot encode %zu bytes%s", text.size(),
                    key == nullptr ? " without a key" : "");
        return {};
    }
    const auto* plain = reinterpret_cast<const unsigned char*>(text.data());
    int length = static_cast<int>(text.size());
    unsigned int crc = Crc32(plain, length);
    std::vector<uint8_t> bytes(text.size() + BLOCK + CRC_SIZE);
    // For 11 text bytes the capacity passed is 19 and the cipher writes 11 - 3 + 8 = 16. The
    // buffer is sized for the longest case, so the resize below trims it before the check sum is
    // appended, 20 bytes in all.
    int written = DesCbcEncrypt(0, plain, length, bytes.data(), length + static_cast<int>(BLOCK), KeyBytes(key));
    bytes.resize(static_cast<size_t>(written));
    for (size_t i = 0; i < CRC_SIZE; ++i) {
        // Lowest byte first: a check sum of 0x11223344 is stored as 44 33 22 11.
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

bool DecodeEncryptedFile(const uint8_t* data, size_t size, std::string& text, const char* key)
{
    if (data == nullptr || key == nullptr || size < CRC_SIZE || size > MAX_TEXT) {
        return false;
    }
    size_t cipherSize = size - CRC_SIZE;
    // Only whole blocks are deciphered, but the check sum is still read from cipherSize on, behind
    // any odd bytes.
    size_t whole = cipherSize - cipherSize % BLOCK;
    std::vector<uint8_t> plain(size + BLOCK);
    size_t length = 0;
    if (whole > 0) {
        int counted = DesCbcDecrypt(0, data, static_cast<int>(cipherSize), plain.data(),
                                    static_cast<int>(plain.size()), KeyBytes(key));
        // Recovers the count byte from the returned length. With 16 cipher bytes and a count of 3
        // the call returns 11, and 11 - 16 + 8 is 3 again. The range test must precede the cast to
        // size_t, since a negative length would become huge.
        int count = counted - static_cast<int>(whole) + static_cast<int>(BLOCK);
        if (count < 0 || count > 7) {
            return false;
        }
        length = static_cast<size_t>(counted);
    }
    unsigned int stored = 0;
    for (size_t i = 0; i < CRC_SIZE; ++i) {
        stored |= static_cast<unsigned int>(data[cipherSize + i]) << (8 * i);
    }
    if (Crc32(plain.data(), static_cast<int>(length)) != stored) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(plain.data()), length);
    return true;
}

bool WriteEncryptedFile(const char* fileName, const std::string& text, const char* key, PPathOrigin origin)
{
    if (fileName == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes = EncodeEncryptedFile(text, key);
    // Even an empty text encodes to 8 + 4 = 12 bytes, so an empty vector can only mean failure,
    // and the old file must not be replaced then.
    return !bytes.empty() && PWriteFileAtomic(fileName, bytes.data(), bytes.size(), origin);
}

bool ReadEncryptedFile(const char* fileName, std::string& text, const char* key, PPathOrigin origin)
{
    std::vector<uint8_t> bytes;
    return fileName != nullptr && PReadFile(fileName, bytes, origin) &&
           DecodeEncryptedFile(bytes.data(), bytes.size(), text, key);
}

bool WriteDataFile(const char* fileName, const std::string& text)
{
    const ODataFileKind* kind = KindOf("WriteDataFile", fileName);
    return kind != nullptr && WriteEncryptedFile(fileName, text, kind->key);
}

bool ReadDataFile(const char* fileName, std::string& text)
{
    const ODataFileKind* kind = KindOf("ReadDataFile", fileName);
    return kind != nullptr && ReadEncryptedFile(fileName, text, kind->key);
}
