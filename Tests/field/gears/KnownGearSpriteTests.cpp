/*
 * Checks the table that maps a sprite's digest to a 40-byte record, from the text lines it is read
 * from to the gear descriptions made out of it. Helpers build sprite entries and matching lines,
 * so that a key computed from an entry can be looked up again through the same entry. Further
 * cases cover writing the table back as text, refusing bad or surplus lines, and the content file
 * that goes with the program.
 */
#include "Support/TestFiles.h"
#include "base/Sha1.h"
#include "disc/identity/KnownGearSprites.h"
#include "gears/scene/GearDescription.h"

#include <gmock/gmock.h>

namespace corvath::test {

namespace {

/// A sprite entry whose word at byte 16 counts `counted` bytes of its `size`.
Bytes spriteEntry(size_t size, u32 counted, u8 fill)
{
    Bytes entry(size, fill);
    // The count is written low byte first. The second condition keeps the write inside entries too
    // short to hold the whole word.
    for (size_t index = 0; index < 4 && 16 + index < size; ++index)
        entry[16 + index] = static_cast<u8>(counted >> (8 * index));
    return entry;
}

std::string lineFor(u64 key, u8 value)
{
    // Eighty equal hex digits make 40 equal bytes, so a value of 3 gives bytes of 0x33. The value
    // must be from 0 to 9 to stay a digit.
    return formatHexKey(key) + " = " + std::string(80, static_cast<char>('0' + value)) + "\n";
}

} // namespace

TEST(KnownGearSprites, AreKeyedByTheDigestOfAsMuchOfTheEntryAsItCounts)
{
    // The digests of the first 32 bytes, and of all 64, as sha1sum gives them.
    EXPECT_EQ(spriteFileDigestKey(spriteEntry(64, 32, 7)), 0x8fe5f1c7d186910fU);
    // A count beyond the entry is held to the entry's size, so 1000 digests all 64 bytes.
    EXPECT_EQ(spriteFileDigestKey(spriteEntry(64, 1000, 7)), 0xb3c0530fd520e22fU);
    // The word ends at byte 20, so an entry of 19 bytes has no readable count and gets the key 0.
    EXPECT_EQ(spriteFileDigestKey(spriteEntry(19, 19, 7)), 0U);
    EXPECT_NE(spriteFileDigestKey(spriteEntry(20, 20, 7)), 0U);
}

TEST(KnownGearSprites, FindTheRecordOfASpriteTheyKnow)
{
    const Bytes first = spriteEntry(40, 40, 1);
    const Bytes second = spriteEntry(40, 40, 2);
    KnownGearSprites known;
    EXPECT_EQ(findKnownGearSprite(known, first), nullptr);
    EXPECT_THAT(known.addLines("# none yet\n" + lineFor(spriteFileDigestKey(first), 3) +
                               lineFor(spriteFileDigestKey(second), 4) + lineFor(spriteFileDigestKey(first), 5)),
                testing::IsEmpty());
    // The first sprite has two lines, but a repeated key replaces its record, so there are two
    // records and the later value, 0x55, is the one found.
    EXPECT_EQ(known.size(), 2U);
    ASSERT_NE(findKnownGearSprite(known, first), nullptr);
    EXPECT_EQ(findKnownGearSprite(known, first)->values.front(), 0x55);
    EXPECT_EQ(findKnownGearSprite(known, second)->values.back(), 0x44);
    EXPECT_EQ(findKnownGearSprite(known, spriteEntry(40, 40, 9)), nullptr);
}

TEST(KnownGearSprites, AreWrittenAsTheLinesTheyAreReadFrom)
{
    KnownGearSprites known;
    // The keys are not in rising order, so equal text also shows that records are written in the
    // order they were added.
    const std::string lines =
        lineFor(0x0123456789ABCDEFu, 1) + lineFor(0xFEDCBA9876543210u, 2) + lineFor(0x00000000000000FFu, 0);
    ASSERT_THAT(known.addLines(lines), testing::IsEmpty());
    EXPECT_EQ(known.text(), lines) << "each key in all its 16 digits and each value in 2, the leading 0s too";
}

TEST(KnownGearSprites, AreReadAsTheGearScenesDescriptions)
{
    // Kind 1, scene 12, entry 3, own idle 5 at weight 0.5, walks on animation 1, bends bones 7 and -1 by 30.
    const std::string values = "0100"
                               "0c00"
                               "0300"
                               "05"
                               "00"
                               "0000003f"
                               "0102000000000000000000"
                               "04"
                               "0700"
                               "ffff"
                               "1e00"
                               "10"
                               "f8"
                               "01"
                               "00000000000000";
    // The fields lie one after another, low byte first: 0c00 is 12, ffff is -1 as a signed number,
    // 0000003f is the float 0.5 and f8 is -8. The zeros at the end fill the record up to 40 bytes.
    KnownGearSprites known;
    ASSERT_THAT(known.addLines("0123456789abcdef = " + values), testing::IsEmpty());
    const GearDescription description = describeKnownGearSprites(known).at(0);
    EXPECT_EQ(description.key, 0x0123456789ABCDEFu);
    EXPECT_EQ(description.kind, 1);
    EXPECT_EQ(description.id, 12);
    EXPECT_EQ(description.entry, 3);
    EXPECT_EQ(description.idleMotion, 5);
    EXPECT_EQ(description.blendWeight, 0.5f);
    EXPECT_EQ(description.motionKinds[1], 2);
    EXPECT_EQ(description.secondMotion, 4);
    EXPECT_EQ(description.bendBones, (std::array<s16, 2>{7, -1}));
    EXPECT_EQ(description.bendAngle, 30);
    EXPECT_EQ(description.sizeTop, 16);
    EXPECT_EQ(description.sizeBottom, -8);
    EXPECT_EQ(description.usesPartyGear, 1);
}

TEST(KnownGearSprites, SkipLinesTheyCannotReadAndMoreThanTheGameKnows)
{
    KnownGearSprites known;
    // The first line has too short a key, the second too short a value and the third no equals
    // sign. Complaints count lines from 1.
    EXPECT_THAT(known.addLines("0123 = " + std::string(80, '0') + "\n" + formatHexKey(1) + " = 00\n" + formatHexKey(2) +
                               std::string(80, '0') + "\n"),
                testing::ElementsAre(testing::StartsWith("line 1 "), testing::StartsWith("line 2 "),
                                     testing::StartsWith("line 3 ")));
    std::string lines;
    for (u64 key = 1; key <= 41; ++key)
        lines += lineFor(key, 1);
    // The refused lines above took no places, so 40 of these still fit and just the last is turned
    // away.
    EXPECT_THAT(known.addLines(lines), testing::ElementsAre("line 41 is past the 40 gear sprites the game knows"));
    EXPECT_EQ(known.size(), 40U);
}

} // namespace corvath::test

namespace corvath::test {

TEST(KnownGearSprites, ShipWithNone)
{
    KnownGearSprites known;
    // The folder macro has to be a string literal, because it is joined to the file name at
    // compile time.
    EXPECT_THAT(known.addLines(readText(CORVATH_CONTENT_FOLDER "/KnownGearSprites.txt")), testing::IsEmpty());
    EXPECT_EQ(known.size(), 0U);
}

} // namespace corvath::test
