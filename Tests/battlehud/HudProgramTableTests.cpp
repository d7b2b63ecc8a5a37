#include "base/ByteWriter.h"
#include "base/Sha1.h"
#include "battlehud/resources/HudProgramTables.h"
#include "disc/identity/KnownDigests.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvath::test {
namespace {

constexpr u32 kBase = kBattleProgramBase;
/// Where the fixture keeps what the pointers name: an empty ring list, then one of two entries.
constexpr u32 kPointed = 0x54000;

void put32(Bytes& image, u32 at, u32 value)
{
    std::memcpy(image.data() + at, &value, 4);
}

void put16(Bytes& image, u32 at, u16 value)
{
    std::memcpy(image.data() + at, &value, 2);
}

/// Every pointer names the empty list's terminator, which also serves as the bytes of the other tables.
Bytes programImage()
{
    Bytes image(kPointed + 64, 0);
    put16(image, kPointed, 0xFFFF);
    for (u32 k = 0; k < 26; ++k)
        put32(image, 0x53510 + 4 * k, kBase + kPointed);
    for (u32 t = 0; t < 19; ++t)
        put32(image, 0x5345C + 4 * t, kBase + kPointed);
    for (u32 k = 0; k < 16; ++k)
        put32(image, 0x52600 + 4 * k, kBase + kPointed);
    for (const u32 at : {0x52640u, 0x52644u, 0x52648u})
        put32(image, at, kBase + kPointed);
    return image;
}

TEST(HudProgramTables, ReadsTheTablesWherePointersAndOffsetsSay)
{
    Bytes image = programImage();
    // Ring list 3: two entries and the end.
    put32(image, 0x5345C + 12, kBase + kPointed + 8);
    for (u16 w = 0; w < 8; ++w)
        put16(image, kPointed + 8 + 2 * w, static_cast<u16>(w + 1));
    put16(image, kPointed + 24, 0xFFFF);
    put16(image, 0x53764 + 2 * 4, 77);            // panelX[1][1]
    image[0x537D4 + 3 * 2 + 1] = 5;               // page label 2 tinted by any byte but 0
    put32(image, 0x538D4 + 4 * 3, 0xABCD0010);    // menu label 3's x: the word's low half
    image[0x53898 + 6] = 42;                      // spoils label 6's frame
    put32(image, 0x52648, kBase + kPointed + 10); // the second long

    const Result<HudProgramTables> tables = readHudProgramTables(image, KnownDigests());
    ASSERT_TRUE(tables.ok()) << tables.error();
    EXPECT_TRUE(tables->commandRings[0].empty());
    ASSERT_EQ(tables->commandRings[3].size(), 2u);
    EXPECT_EQ(tables->commandRings[3][1].type, 5);
    EXPECT_EQ(tables->commandRings[3][1].flags, 8);
    EXPECT_EQ(tables->pointedPairsFirst[0], 0xFFFF);
    EXPECT_EQ(tables->pointedLongs[1], 0x00030002u);
    EXPECT_EQ(tables->panelX[1][1], 77);
    EXPECT_TRUE(tables->resultPageLabels[2].tinted);
    EXPECT_FALSE(tables->resultPageLabels[1].tinted);
    EXPECT_EQ(tables->commandMenuLabels[3].x, 0x10);
    EXPECT_EQ(tables->spoilsLabels[6].frame, 42);
    EXPECT_EQ(tables->layout, kFirstHudLayout);
}

TEST(HudProgramTables, AnImageShortOfThePanelsOrOfTheLabelsFails)
{
    EXPECT_EQ(readHudProgramTables(Bytes(0x53775, 0), KnownDigests()).error(),
              "the Battle program is too short to hold the HUD's tables");
    Bytes image = programImage();
    // The pointers still name bytes inside it, but the labels lie past its end.
    std::memcpy(image.data() + 0x200, image.data() + kPointed, 8);
    for (u32 at = 0x52600; at < 0x53578; at += 4)
        if (image[at + 3] == 0x80)
            put32(image, at, kBase + 0x200);
    image.resize(0x53776);
    EXPECT_EQ(readHudProgramTables(image, KnownDigests()).error(),
              "the Battle program's command ring tables run past it");
}

TEST(HudProgramTables, PointersAreCheckedAgainstTheImage)
{
    struct Case {
        const char* what;
        u32 at;
        u32 value;
        bool ok;
    };
    for (const Case& c :
         {Case{"the image's first byte", 0x53510, kBase, true}, Case{"below the image", 0x53510, kBase - 1, false},
          Case{"a ring list that runs off the end", 0x5345C, kBase + kPointed + 60, false},
          Case{"a long past the end", 0x52640, kBase + kPointed + 61, false}}) {
        Bytes image = programImage();
        put32(image, c.at, c.value);
        EXPECT_EQ(readHudProgramTables(image, KnownDigests()).ok(), c.ok) << c.what;
    }
}

TEST(HudProgramTables, TheTwoLayoutsHoldTheirFortySevenValuesInOrder)
{
    const std::array<std::pair<u16, u16>, 47> values{{
        {200, 196}, {202, 198}, {99, 97},   {48, 50},   {152, 154}, {208, 211}, {56, 55},   {32, 36},
        {218, 216}, {254, 259}, {140, 151}, {88, 87},   {148, 160}, {252, 264}, {124, 136}, {72, 79},
        {136, 148}, {56, 60},   {56, 60},   {28, 28},   {160, 160}, {172, 172}, {56, 56},   {32, 32},
        {44, 44},   {280, 280}, {112, 112}, {208, 208}, {164, 164}, {80, 94},   {24, 24},   {230, 230},
        {192, 192}, {76, 76},   {24, 24},   {116, 128}, {160, 160}, {172, 172}, {56, 56},   {132, 144},
        {76, 76},   {156, 156}, {80, 80},   {28, 28},   {160, 160}, {80, 94},   {24, 24},
    }};
    ASSERT_EQ(kFirstHudLayout.size(), values.size());
    for (size_t k = 0; k < values.size(); ++k) {
        EXPECT_EQ(kFirstHudLayout[k], values[k].first) << "value " << k;
        EXPECT_EQ(kSecondHudLayout[k], values[k].second) << "value " << k;
    }
    EXPECT_EQ(HudProgramTables{}.layout, kFirstHudLayout);
}

TEST(HudProgramTables, TheKnownProgramTakesTheSecondLayout)
{
    const Bytes image = programImage();
    KnownDigests digests;
    digests.set("program.battle.second_hud_layout", sha1(image));
    const Result<HudProgramTables> tables = readHudProgramTables(image, digests);
    ASSERT_TRUE(tables.ok());
    EXPECT_EQ(tables->layout, kSecondHudLayout);
    EXPECT_EQ(tables->layout[29], 94);
    EXPECT_EQ(tables->layout[46], 24);
}

} // namespace
} // namespace corvath::test
