/*
 * Checks DES on single blocks against fixed ciphertexts, then the chained buffer functions for
 * padding, chaining and refused arguments. The block functions work in place and need a key set
 * after the init call, while the Cbc functions take the key with each call. Encryption ends with a
 * count byte that tells decryption how much of the last block is text.
 */
#include "core/ODes.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Takes two digits at a time, so a last odd digit is dropped; std::stoi throws when a pair gives
// no hex digit.
std::vector<unsigned char> Hex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(ODes, KnownAnswers)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
        {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
        // Parity bits are ignored: the same key with every low bit flipped.
        {"123557789ABCDEF0", "0123456789ABCDEF", "85E813540F0AB405"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> key = Hex(c.key);
        std::vector<unsigned char> block = Hex(c.plain);
        DesInit(0);
        DesSetKey(key.data());
        DesEncryptBlock(block.data());
        EXPECT_EQ(block, Hex(c.cipher)) << c.key << " " << c.plain;
        DesDecryptBlock(block.data());
        EXPECT_EQ(block, Hex(c.plain)) << c.key;
        DesDone();
    }
}

TEST(ODes, CbcChainsBlocksAndCountsTheLastOne)
{
    const unsigned char key[] = "KEYBYTES";
    const std::string text = "sixteen bytes!!!abc";
    std::vector<unsigned char> out(32, 0xAA);
    // 19 bytes are two whole blocks and three bytes left over. The third block holds those three,
    // four zeros and the count 3, which makes 24.
    int total = DesCbcEncrypt(0, reinterpret_cast<const unsigned char*>(text.data()), 19, out.data(), 24, key);
    ASSERT_EQ(total, 24);
    EXPECT_EQ(out[24], 0xAA); // nothing past N

    // Each block is chained: deciphering block by block and XORing the previous ciphertext gives the text.
    ODes des;
    des.Init(0);
    des.SetKey(key);
    // The first block has no ciphertext before it, so it is XORed with zeros.
    unsigned char previous[8] = {};
    std::vector<unsigned char> plain;
    for (int p = 0; p < 24; p += 8) {
        unsigned char block[8];
        std::copy(out.begin() + p, out.begin() + p + 8, block);
        des.DecryptBlock(block);
        for (int i = 0; i < 8; ++i) {
            plain.push_back(block[i] ^ previous[i]);
        }
        std::copy(out.begin() + p, out.begin() + p + 8, previous);
    }
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 19), text);
    EXPECT_EQ(std::vector<unsigned char>(plain.begin() + 19, plain.end()),
              (std::vector<unsigned char>{0, 0, 0, 0, 3})); // zero filler, count 3

    std::vector<unsigned char> back(24);
    // The result is the text length, 24 - 8 + 3 = 19, though all 24 bytes are written, filler and
    // count included.
    EXPECT_EQ(DesCbcDecrypt(0, out.data(), 24, back.data(), 24, key), 19);
    EXPECT_EQ(back, plain);
}

TEST(ODes, CbcCapacityAndLengthLimits)
{
    const unsigned char key[] = "KEYBYTES";
    const unsigned char in[16] = {1, 2, 3};
    std::vector<unsigned char> out(24, 0x55);
    // Too small a buffer: the needed size comes back and nothing is written.
    EXPECT_EQ(DesCbcEncrypt(0, in, 16, out.data(), 23, key), 24);
    EXPECT_EQ(out, std::vector<unsigned char>(24, 0x55));
    // A length that is a multiple of 8 still gets a closing block, so 0 bytes need 8 and 16 need
    // 24.
    EXPECT_EQ(DesCbcEncrypt(0, in, 0, out.data(), 8, key), 8);
    EXPECT_NE(out, std::vector<unsigned char>(24, 0x55));

    out.assign(24, 0x55);
    EXPECT_EQ(DesCbcDecrypt(0, in, 7, out.data(), 24, key), 0);  // no whole block
    EXPECT_EQ(DesCbcDecrypt(0, in, 15, out.data(), 7, key), 8);  // capacity below W
    // A result larger than the capacity means that nothing was written, so a caller must compare
    // the two before using the buffer.
    EXPECT_EQ(DesCbcDecrypt(0, in, 16, out.data(), 0, key), 16);
    EXPECT_EQ(out, std::vector<unsigned char>(24, 0x55));
    EXPECT_EQ(DesCbcEncrypt(0, in, -1, out.data(), 24, key), 0);
    EXPECT_EQ(DesCbcDecrypt(0, in, 16, out.data(), 24, nullptr), 0);
}
}
