#include "base/Crc32.h"
#include "base/Sha1.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace corvath::test {

TEST(Sha1, AgreesWithThePublishedVectorsHoweverTheInputIsCut)
{
    const std::pair<std::string, const char*> vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [text, digest] : vectors) {
        EXPECT_EQ(sha1Hex(sha1(asBytes(text))), digest);
        Sha1 pieces;
        for (size_t at = 0; at < text.size(); at += 37)
            pieces.update(asBytes(text.substr(at, 37)));
        EXPECT_EQ(sha1Hex(pieces.finish()), digest);
    }
    EXPECT_EQ(sha1Key(asBytes("abc")), 0xa9993e364706816aU);
}

// The hasher takes the processor's SHA instructions where it has them and the plain way elsewhere. The instructions
// must give every block's chain as the plain way does, or decline and leave the chain to it; and the hasher, whichever
// way this processor sends it, must give the digest that an outside hasher gives these bytes.
TEST(Sha1, ThePlainWayAndTheProcessorsInstructionsAgree)
{
    Bytes blocks(64 * 37);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<u8>(i * 151 + i / 7);
    const std::array<u32, 5> start{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<u32, 5> plain = start;
    std::array<u32, 5> instructions = start;
    detail::sha1BlocksPortable(plain, blocks.data(), 37);
    if (detail::sha1BlocksWithInstructions(instructions, blocks.data(), 37))
        EXPECT_EQ(instructions, plain);
    else
        EXPECT_EQ(instructions, start) << "the instructions declined but changed the chain";
    EXPECT_EQ(sha1Hex(sha1(blocks)), "a2d64e9e41d220ea0d62640658b1355f8d71edaa");
}

TEST(Sha1, OnlyFortyHexadecimalDigitsAreADigest)
{
    const std::string digits = "A9993E364706816ABA3E25717850C26C9CD0D89D";
    EXPECT_EQ(parseSha1Hex(digits), sha1(asBytes("abc")));
    for (const std::string& text : {digits.substr(1), digits + "0", "g" + digits.substr(1), "-" + digits.substr(1)})
        EXPECT_FALSE(parseSha1Hex(text)) << text;
}

TEST(HexKey, IsExactlySixteenDigitsAtTheEndOfAName)
{
    EXPECT_EQ(formatHexKey(1), "0000000000000001");
    EXPECT_EQ(parseHexKeySuffix("FFFFFFFFffffffff"), ~u64{0});
    EXPECT_EQ(parseHexKeySuffix("song0123456789abcdef"), 0x0123456789abcdefU);
    for (const char* name : {"123456789abcdef", "00123456789abcdef", "0123456789abcdef.png"})
        EXPECT_FALSE(parseHexKeySuffix(name)) << name;
}

TEST(Crc32, AgreesWithThePublishedVectorsAndContinues)
{
    EXPECT_EQ(crc32(asBytes("123456789")), 0xCBF43926U);
    EXPECT_EQ(crc32(asBytes("jumps over the lazy dog"), crc32(asBytes("The quick brown fox "))), 0x414FA339U);
    EXPECT_EQ(crc32({}, 77), 77U);
    EXPECT_EQ(crc32Words(std::array<u16, 2>{0x0201, 0x0403}), crc32(Bytes{1, 2, 3, 4}));
}

} // namespace corvath::test
