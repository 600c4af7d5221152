#pragma once

#include <cstdint>
#include <vector>

// DES as published in FIPS 46, table-driven: the S-boxes merged with the P
// permutation into eight 64-entry tables, the initial and final permutations
// done per 4-bit group of the block. The key's parity bits are ignored.
class ODes {
public:
    // Mode 0, full DES, is the only mode there is; another is logged and read as 0.
    void Init(int mode);
    void SetKey(const unsigned char* key);
    // Encipher or decipher 8 bytes in place; the tables are built first when needed.
    void EncryptBlock(unsigned char* block);
    void DecryptBlock(unsigned char* block);
    void Done();

private:
    void Crypt(unsigned char* block, bool decrypt);
    uint32_t Round(uint32_t right, const uint8_t* subkey) const;

    std::vector<uint32_t> spTable; // [box * 64 + six input bits]
    std::vector<uint64_t> ipTable; // [group * 16 + nibble], group 0 the high nibble of byte 0
    std::vector<uint64_t> fpTable;
    uint8_t subkeys[16][8] = {};   // eight 6-bit groups per round
};

// The block cipher on the calling thread's one DES state.
void DesInit(int mode);
void DesSetKey(const unsigned char* key);
void DesEncryptBlock(unsigned char* block);
void DesDecryptBlock(unsigned char* block);
void DesDone();

// CBC with a zero IV over length bytes plus a closing block whose last byte
// counts the text bytes in it (0 to 7). Returns N = length - length % 8 + 8;
// when capacity < N nothing is written. Bad arguments are logged and give 0.
int DesCbcEncrypt(int mode, const unsigned char* in, int length, unsigned char* out, int capacity,
                  const unsigned char* key);
// Deciphers the whole blocks W of length. Returns 0 when W < 8, W untouched
// when capacity < W, else W - 8 + c with c the last block's byte 7 as a signed
// byte (the caller checks that it is 0 to 7).
int DesCbcDecrypt(int mode, const unsigned char* in, int length, unsigned char* out, int capacity,
                  const unsigned char* key);
