#pragma once

#include "platform/PPath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An encrypted data file: the text enciphered by DesCbcEncrypt, then the
// CRC-32/BZIP2 of the text, little-endian. key is the eight bytes of the
// file's kind (ODataFileKind). A failed read leaves text unchanged; a failed
// write leaves the old file as it was.

// The file's bytes; empty (logged) when the text is too long or key is null.
std::vector<uint8_t> EncodeEncryptedFile(const std::string& text, const char* key);
// False for fewer than 4 bytes, a count byte outside 0 to 7 or a CRC mismatch.
[[nodiscard]] bool DecodeEncryptedFile(const uint8_t* data, size_t size, std::string& text, const char* key);

// Written to a temporary file in the same folder and renamed over the old one.
[[nodiscard]] bool WriteEncryptedFile(const char* fileName, const std::string& text, const char* key,
                                      PPathOrigin origin = PPathOrigin::DATA);
[[nodiscard]] bool ReadEncryptedFile(const char* fileName, std::string& text, const char* key,
                                     PPathOrigin origin = PPathOrigin::DATA);

// The same with the key of the file's kind; a file of no known kind is logged and fails.
[[nodiscard]] bool WriteDataFile(const char* fileName, const std::string& text);
[[nodiscard]] bool ReadDataFile(const char* fileName, std::string& text);
