/*
 * Implements the DES block cipher and, on top of it, CBC encryption and decryption of whole
 * buffers with a length mark in the last byte. ODes::Init merges the standard's tables into lookup
 * tables, SetKey derives sixteen round keys, and Crypt runs a block through the permutations and
 * rounds using both. The Des functions for single blocks share one cipher per thread, so a key
 * must be set on the thread that uses it. The CBC functions use a cipher of their own and leave
 * the shared one alone.
 */
#include "core/ODes.h"

#include "core/OLog.h"
#include "platform/PRandom.h"

#include <cstring>

namespace {
// The standard's tables; bit 1 is the most significant bit of the input.
constexpr uint8_t INITIAL_PERMUTATION[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of the initial permutation: input bit 1 goes to place 40 there, and the first entry
// here takes bit 40 back.
constexpr uint8_t FINAL_PERMUTATION[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Spreads the four output bits of each box over the half, so that they reach different boxes in
// the next round.
constexpr uint8_t P_PERMUTATION[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// The first 28 entries form one key half, the rest the other. Bits 8, 16 and so on to 64 do not
// occur, so the lowest bit of each key byte has no effect.
constexpr uint8_t PERMUTED_CHOICE_1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Picks 48 of the 56 bits: the first 24 from the first half, the rest from the second.
constexpr uint8_t PERMUTED_CHOICE_2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, a full turn of each key half.
constexpr uint8_t KEY_SHIFTS[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box: four rows of sixteen, row chosen by the outer input bits.
constexpr uint8_t S_BOXES[8][64] = {
    {14, 4,  13, 1,  2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0,  7,
     0,  15, 7,  4,  14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3,  8,
     4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5,  0,
     15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7,  2,  13, 12, 0,  5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0,  1,  10, 6,  9,  11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,  9,  3,  2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3,  4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15,
     13, 8,  11, 5,  6,  15, 0,  3,  4,  7,  2,  12, 1,  10, 14, 9,
     10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,
     3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9,  8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3,  0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7,  12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,
     13, 0,  11, 7,  4,  9,  1,  10, 14, 3,  5,  12, 2,  15, 8,  6,
     1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,  0,  5,  9,  2,
     6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8,  10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

constexpr int BLOCK = 8;

// Output bit i (1-based from the top of outWidth bits) is input bit table[i].
uint64_t Permute(uint64_t in, int inWidth, const uint8_t* table, int outWidth)
{
    uint64_t out = 0;
    for (int i = 0; i < outWidth; ++i) {
        // Table entries must lie between 1 and inWidth. In a 64-bit input, entry 58 is found by
        // shifting right by 6.
        uint64_t bit = (in >> (inWidth - table[i])) & 1U;
        out |= bit << (outWidth - 1 - i);
    }
    return out;
}

// The first byte becomes the most significant, which makes its top bit the bit 1 of the tables.
uint64_t LoadBlock(const unsigned char* block)
{
    uint64_t value = 0;
    for (int i = 0; i < BLOCK; ++i) {
        value = (value << 8) | block[i];
    }
    return value;
}

void StoreBlock(uint64_t value, unsigned char* block)
{
    for (int i = BLOCK - 1; i >= 0; --i) {
        block[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

// Where each input bit of a permutation goes: result[q] is the output bit
// (0 = most significant) that input bit q (1-based) feeds.
std::vector<int> Destinations(const uint8_t* table, int width)
{
    // One slot more than width, because table entries count from 1; slot 0 is unused.
    std::vector<int> destinations(static_cast<size_t>(width) + 1, 0);
    for (int i = 0; i < width; ++i) {
        destinations[table[i]] = i;
    }
    return destinations;
}

// A permutation moves each bit on its own, so the result for a block is the OR of the results for
// its sixteen nibbles. Each is worked out here for all sixteen nibble values.
void BuildNibbleTable(const uint8_t* permutation, std::vector<uint64_t>& table)
{
    std::vector<int> destinations = Destinations(permutation, 64);
    table.assign(16 * 16, 0);
    for (int group = 0; group < 16; ++group) {
        for (int nibble = 0; nibble < 16; ++nibble) {
            uint64_t out = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if ((nibble >> (3 - bit)) & 1) {
                    // In the initial permutation input bit 1 feeds output bit 39, so group 0 with
                    // nibble 8 gives a word with only bit 63 - 39 = 24 set.
                    out |= uint64_t{1} << (63 - destinations[4 * group + bit + 1]);
                }
            }
            table[group * 16 + nibble] = out;
        }
    }
}

// Group 0 is the top nibble, as in BuildNibbleTable; sixteen lookups replace 64 single-bit moves.
uint64_t PermuteByNibbles(uint64_t in, const std::vector<uint64_t>& table)
{
    uint64_t out = 0;
    for (int group = 0; group < 16; ++group) {
        out |= table[group * 16 + ((in >> (60 - 4 * group)) & 0xF)];
    }
    return out;
}

bool ArgumentsValid(const char* function, const unsigned char* in, int length, const unsigned char* out,
                    int capacity, const unsigned char* key)
{
    // The upper limit on length keeps the padded total within an int. A null out is accepted only
    // with no capacity, which is how a caller asks for the size; in and key are needed even then.
    if (in == nullptr || key == nullptr || length < 0 || length > INT32_MAX - 2 * BLOCK ||
        (out == nullptr && capacity > 0)) {
        g_Log.Error("%s: bad arguments (length %d, capacity %d)", function, length, capacity);
        return false;
    }
    return true;
}

ODes& ThreadDes()
{
    thread_local ODes des;
    return des;
}
}

// The mode only decides whether a line is logged; the tables are the same for any value. The round
// keys are not touched, so Init and SetKey may come in either order.
void ODes::Init(int mode)
{
    if (mode != 0) {
        g_Log.Error("ODes::Init: unknown mode %d, full DES used", mode);
    }
    std::vector<int> destinations = Destinations(P_PERMUTATION, 32);
    // Each entry joins a box's substitution with the permutation that follows it, so a round needs
    // one lookup per box.
    spTable.assign(8 * 64, 0);
    for (int box = 0; box < 8; ++box) {
        for (int input = 0; input < 64; ++input) {
            // The two outer bits choose the row, the four inner ones the column. Input 27 (011011)
            // has row 1 and column 13, which is 5 in the first box.
            int row = ((input >> 4) & 2) | (input & 1);
            int column = (input >> 1) & 0xF;
            int value = S_BOXES[box][row * 16 + column];
            uint32_t out = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if ((value >> (3 - bit)) & 1) {
                    // Box number box supplies bits 4 * box + 1 to 4 * box + 4 of the permutation's
                    // input.
                    out |= uint32_t{1} << (31 - destinations[4 * box + bit + 1]);
                }
            }
            spTable[box * 64 + input] = out;
        }
    }
    BuildNibbleTable(INITIAL_PERMUTATION, ipTable);
    BuildNibbleTable(FINAL_PERMUTATION, fpTable);
}

// Reads eight bytes. A null key leaves the earlier round keys in place.
void ODes::SetKey(const unsigned char* key)
{
    if (key == nullptr) {
        g_Log.Error("ODes::SetKey: no key");
        return;
    }
    uint64_t halves = Permute(LoadBlock(key), 64, PERMUTED_CHOICE_1, 56);
    uint32_t c = static_cast<uint32_t>(halves >> 28) & 0xFFFFFFF;
    uint32_t d = static_cast<uint32_t>(halves) & 0xFFFFFFF;
    for (int round = 0; round < 16; ++round) {
        int shift = KEY_SHIFTS[round];
        // A rotation within 28 bits; the mask removes what the shift pushes above them.
        c = ((c << shift) | (c >> (28 - shift))) & 0xFFFFFFF;
        d = ((d << shift) | (d >> (28 - shift))) & 0xFFFFFFF;
        uint64_t subkey = Permute((static_cast<uint64_t>(c) << 28) | d, 56, PERMUTED_CHOICE_2, 48);
        for (int group = 0; group < 8; ++group) {
            // Six bits per box, the first box taking the top ones, in the order Round uses them.
            subkeys[round][group] = static_cast<uint8_t>((subkey >> (42 - 6 * group)) & 0x3F);
        }
    }
}

uint32_t ODes::Round(uint32_t right, const uint8_t* subkey) const
{
    // The expansion takes six bits per box, wrapping around the 32-bit half.
    uint64_t doubled = (static_cast<uint64_t>(right) << 32) | right;
    uint32_t result = 0;
    for (int box = 0; box < 8; ++box) {
        // The first box takes bit 32 and then bits 1 to 5, found where the two copies meet. The
        // others start four bits further on each time, so neighbours share two bits: the second
        // takes bits 4 to 9.
        int shift = box == 0 ? 27 : 59 - 4 * box;
        uint32_t six = static_cast<uint32_t>((doubled >> shift) & 0x3F);
        // No two boxes feed the same output bit, so OR puts the parts together without loss.
        result |= spTable[box * 64 + (six ^ subkey[box])];
    }
    return result;
}

void ODes::Crypt(unsigned char* block, bool decrypt)
{
    // Builds the tables on first use or after Done. The key is not restored by this: SetKey must
    // have run since.
    if (spTable.empty()) {
        Init(0);
    }
    uint64_t permuted = PermuteByNibbles(LoadBlock(block), ipTable);
    uint32_t left = static_cast<uint32_t>(permuted >> 32);
    uint32_t right = static_cast<uint32_t>(permuted);
    for (int round = 0; round < 16; ++round) {
        // Decryption is the same network with the round keys in reverse order.
        uint32_t next = left ^ Round(right, subkeys[decrypt ? 15 - round : round]);
        left = right;
        right = next;
    }
    // The halves are swapped once more before the final permutation.
    StoreBlock(PermuteByNibbles((static_cast<uint64_t>(right) << 32) | left, fpTable), block);
}

void ODes::EncryptBlock(unsigned char* block)
{
    Crypt(block, false);
}

void ODes::DecryptBlock(unsigned char* block)
{
    Crypt(block, true);
}

// Frees the tables and zeroes the round keys. A later block rebuilds the tables by itself but
// needs SetKey again.
void ODes::Done()
{
    spTable.clear();
    spTable.shrink_to_fit();
    ipTable.clear();
    ipTable.shrink_to_fit();
    fpTable.clear();
    fpTable.shrink_to_fit();
    std::memset(subkeys, 0, sizeof(subkeys));
}

void DesInit(int mode)
{
    ThreadDes().Init(mode);
}

// Replaces the key for all later single-block calls on this thread, whoever makes them.
void DesSetKey(const unsigned char* key)
{
    ThreadDes().SetKey(key);
}

void DesEncryptBlock(unsigned char* block)
{
    ThreadDes().EncryptBlock(block);
}

void DesDecryptBlock(unsigned char* block)
{
    ThreadDes().DecryptBlock(block);
}

void DesDone()
{
    ThreadDes().Done();
}

// Returns the padded size, always more than length, or 0 for bad arguments. A result above
// capacity means nothing was written, so a first call with capacity 0 gives the size to allocate.
// in and out may be the same buffer, as each block is copied before it is written.
int DesCbcEncrypt(int mode, const unsigned char* in, int length, unsigned char* out, int capacity,
                  const unsigned char* key)
{
    if (!ArgumentsValid("DesCbcEncrypt", in, length, out, capacity, key)) {
        return 0;
    }
    // Always goes up to the next multiple of eight: 13 gives 16, 16 gives 24 and 0 gives 8.
    int total = length - length % BLOCK + BLOCK;
    if (capacity < total) {
        return total;
    }
    // A local cipher: the tables live for this call only and no other caller's state is touched.
    ODes des;
    des.Init(mode);
    des.SetKey(key);
    // The first block is chained with zeros; DesCbcDecrypt has to start from the same value.
    unsigned char chain[BLOCK] = {};
    unsigned char block[BLOCK];
    auto encipher = [&](int at) {
        for (int i = 0; i < BLOCK; ++i) {
            block[i] ^= chain[i];
        }
        des.EncryptBlock(block);
        // The chain takes the enciphered block, which the next one is mixed with.
        std::memcpy(chain, block, BLOCK);
        std::memcpy(out + at, block, BLOCK);
    };
    for (int p = 0; p < length; p += BLOCK) {
        int n = length - p < BLOCK ? length - p : BLOCK;
        // The filler of a short block is zero, never leftover memory.
        std::memset(block, 0, BLOCK);
        std::memcpy(block, in + p, static_cast<size_t>(n));
        if (n < BLOCK) {
            // A short block has at most seven data bytes, so the last byte is free to hold their
            // number.
            block[BLOCK - 1] = static_cast<unsigned char>(n);
        }
        encipher(p);
    }
    // Input that ends on a block boundary gets a block of its own for the mark; otherwise the last
    // data byte would be read as a count. Its seven other bytes are random filler, and 0 says that
    // none of them is data.
    if (length % BLOCK == 0) {
        for (int i = 0; i < BLOCK - 1; ++i) {
            block[i] = static_cast<unsigned char>(PRandom() & 0xFF);
        }
        block[BLOCK - 1] = 0;
        encipher(total - BLOCK);
    }
    des.Done();
    return total;
}

// Returns the length of the plain data once it has been written. With too little capacity it
// writes nothing and returns the room needed, which also counts the padding, so the two results
// must be told apart by the capacity passed.
int DesCbcDecrypt(int mode, const unsigned char* in, int length, unsigned char* out, int capacity,
                  const unsigned char* key)
{
    if (!ArgumentsValid("DesCbcDecrypt", in, length, out, capacity, key)) {
        return 0;
    }
    // Bytes after the last full block are ignored; less than one block gives 0.
    int whole = length - length % BLOCK;
    if (whole < BLOCK) {
        return 0;
    }
    if (capacity < whole || capacity <= 0) {
        return whole;
    }
    ODes des;
    des.Init(mode);
    des.SetKey(key);
    unsigned char chain[BLOCK] = {};
    for (int p = 0; p < whole; p += BLOCK) {
        unsigned char cipher[BLOCK];
        // The enciphered block is kept aside because it is the chain for the next one, and writing
        // to out may overwrite it when both buffers are the same.
        std::memcpy(cipher, in + p, BLOCK);
        unsigned char block[BLOCK];
        std::memcpy(block, cipher, BLOCK);
        des.DecryptBlock(block);
        for (int i = 0; i < BLOCK; ++i) {
            out[p + i] = block[i] ^ chain[i];
        }
        std::memcpy(chain, cipher, BLOCK);
    }
    des.Done();
    // The last byte tells how much of the last block is data: 16 bytes ending in 5 give 16 - 8 + 5
    // = 13, and 24 ending in 0 give 16.
    return whole - BLOCK + static_cast<signed char>(out[whole - 1]);
}
