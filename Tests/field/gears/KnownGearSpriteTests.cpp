#include "Support/TestFiles.h"
#include "base/Sha1.h"
#include "field/gears/KnownGearSprites.h"

#include <gmock/gmock.h>

namespace corvath::test {

namespace {

/// A sprite entry whose word at byte 16 counts `counted` bytes of its `size`.
Bytes spriteEntry(size_t size, u32 counted, u8 fill)
{
    Bytes entry(size, fill);
    for (size_t index = 0; index < 4 && 16 + index < size; ++index)
        entry[16 + index] = static_cast<u8>(counted >> (8 * index));
    return entry;
}

std::string lineFor(u64 key, u8 value)
{
    return formatHexKey(key) + " = " + std::string(80, static_cast<char>('0' + value)) + "\n";
}

} // namespace

TEST(KnownGearSprites, AreKeyedByTheDigestOfAsMuchOfTheEntryAsItCounts)
{
    // The digests of the first 32 bytes, and of all 64, as sha1sum gives them.
    EXPECT_EQ(gearSpriteKey(spriteEntry(64, 32, 7)), 0x8fe5f1c7d186910fU);
    EXPECT_EQ(gearSpriteKey(spriteEntry(64, 1000, 7)), 0xb3c0530fd520e22fU);
    EXPECT_EQ(gearSpriteKey(spriteEntry(19, 19, 7)), 0U);
    EXPECT_NE(gearSpriteKey(spriteEntry(20, 20, 7)), 0U);
}

TEST(KnownGearSprites, FindTheRecordOfASpriteTheyKnow)
{
    const Bytes first = spriteEntry(40, 40, 1);
    const Bytes second = spriteEntry(40, 40, 2);
    KnownGearSprites known;
    EXPECT_EQ(findKnownGearSprite(known, first), nullptr);
    EXPECT_THAT(known.addLines("# none yet\n" + lineFor(gearSpriteKey(first), 3) + lineFor(gearSpriteKey(second), 4) +
                               lineFor(gearSpriteKey(first), 5)),
                testing::IsEmpty());
    EXPECT_EQ(known.size(), 2U);
    ASSERT_NE(findKnownGearSprite(known, first), nullptr);
    EXPECT_EQ(findKnownGearSprite(known, first)->values.front(), 0x55);
    EXPECT_EQ(findKnownGearSprite(known, second)->values.back(), 0x44);
    EXPECT_EQ(findKnownGearSprite(known, spriteEntry(40, 40, 9)), nullptr);
}

TEST(KnownGearSprites, SkipLinesTheyCannotReadAndMoreThanTheGameKnows)
{
    KnownGearSprites known;
    EXPECT_THAT(known.addLines("0123 = " + std::string(80, '0') + "\n" + formatHexKey(1) + " = 00\n" + formatHexKey(2) +
                               std::string(80, '0') + "\n"),
                testing::ElementsAre(testing::StartsWith("line 1 "), testing::StartsWith("line 2 "),
                                     testing::StartsWith("line 3 ")));
    std::string lines;
    for (u64 key = 1; key <= 41; ++key)
        lines += lineFor(key, 1);
    EXPECT_THAT(known.addLines(lines), testing::ElementsAre("line 41 is past the 40 gear sprites the game knows"));
    EXPECT_EQ(known.size(), 40U);
}

} // namespace corvath::test

namespace corvath::test {

TEST(KnownGearSprites, ShipWithNone)
{
    KnownGearSprites known;
    EXPECT_THAT(known.addLines(readText(CORVATH_CONTENT_FOLDER "/KnownGearSprites.txt")), testing::IsEmpty());
    EXPECT_EQ(known.size(), 0U);
}

} // namespace corvath::test
