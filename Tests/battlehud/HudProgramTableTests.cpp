/*
 * Builds a small stand-alone Battle program image in memory and checks what readHudProgramTables
 * makes of it. programImage gives a valid image whose pointers all name one empty ring list; a
 * test then overwrites a few pointers or bytes, reads the tables and compares them with what it
 * wrote. The remaining tests cover images that are too short, pointers that leave the image, and
 * the choice between the two layouts, which depends on the image's SHA-1 being among the known
 * digests.
 */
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

// Copies in the host's byte order, which has to be little-endian to agree with u16At below. The
// four bytes from `at` must lie inside the image.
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
    // The 64 bytes behind kPointed hold the terminator and the entries a test adds. The limits
    // tried in PointersAreCheckedAgainstTheImage count on this size.
    Bytes image(kPointed + 64, 0);
    // 0xFFFF where an entry would start ends a ring list, so a list that begins here is read as
    // empty.
    put16(image, kPointed, 0xFFFF);
    // A pointer is the program's load base plus an offset into the image; the reader has to
    // subtract the base to find the bytes.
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
    // The words 1 to 8 make two entries of four words. The second begins with 5 and ends with 8,
    // the type and flags expected below.
    for (u16 w = 0; w < 8; ++w)
        put16(image, kPointed + 8 + 2 * w, static_cast<u16>(w + 1));
    put16(image, kPointed + 24, 0xFFFF);
    put16(image, 0x53764 + 2 * 4, 77);            // panelX[1][1]
    image[0x537D4 + 3 * 2 + 1] = 5;               // page label 2 tinted by any byte but 0
    put32(image, 0x538D4 + 4 * 3, 0xABCD0010);    // menu label 3's x: the word's low half
    image[0x53898 + 6] = 42;                      // spoils label 6's frame
    put32(image, 0x52648, kBase + kPointed + 10); // the second long

    // With no digests known, the image matches none of them and keeps the first layout.
    const Result<HudProgramTables> tables = readHudProgramTables(image, KnownDigests());
    ASSERT_TRUE(tables.ok()) << tables.error();
    EXPECT_TRUE(tables->commandRings[0].empty());
    ASSERT_EQ(tables->commandRings[3].size(), 2u);
    EXPECT_EQ(tables->commandRings[3][1].type, 5);
    EXPECT_EQ(tables->commandRings[3][1].flags, 8);
    // This pointer was left on the terminator, so the first half of its pair is the terminator's
    // own value.
    EXPECT_EQ(tables->pointedPairsFirst[0], 0xFFFF);
    // The pointer lands on the second word of the ring entries: 2 is the low half and 3 the high
    // half.
    EXPECT_EQ(tables->pointedLongs[1], 0x00030002u);
    EXPECT_EQ(tables->panelX[1][1], 77);
    EXPECT_TRUE(tables->resultPageLabels[2].tinted);
    EXPECT_FALSE(tables->resultPageLabels[1].tinted);
    EXPECT_EQ(tables->commandMenuLabels[3].x, 0x10);
    EXPECT_EQ(tables->spoilsLabels[6].frame, 42);
    EXPECT_EQ(tables->layout, kFirstHudLayout);
}

TEST(HudProgramTables, EveryTableIsCopiedFromItsOwnOffsets)
{
    // Every byte of the tables and of what the pointers name differs from its neighbours, so a table read one
    // byte off, or two tables read from each other's places, give other values.
    constexpr u32 kNamed = 0x54100;
    Bytes image = programImage();
    // programImage ends at 0x54040, before kNamed, so the image has to grow before the pattern is
    // written there.
    image.resize(kNamed + 0x200);
    // 37 is odd, so the 256 bytes of an aligned block all differ. Bytes 256 apart differ by 1
    // through the `at >> 8` term.
    const auto pattern = [&](u32 from, u32 to) {
        for (u32 at = from; at < to; ++at)
            image[at] = static_cast<u8>(at * 37 + (at >> 8));
    };
    // These ranges cover the fixed tables but step around the pointers from 0x5345C and 0x53510,
    // which must go on naming places inside the image.
    pattern(0x53578, 0x53608);
    pattern(0x53712, 0x53742);
    pattern(0x53764, 0x53776);
    pattern(0x53778, 0x53954);
    pattern(kNamed, kNamed + 0x200);
    // The strides 5, 3 and 7 are not the sizes of what is read, so a reader that walked on from
    // the first pointer instead of following each one would get other values.
    for (u32 k = 0; k < 26; ++k)
        put32(image, 0x53510 + 4 * k, kBase + kNamed + 5 * k);
    for (u32 k = 0; k < 16; ++k)
        put32(image, 0x52600 + 4 * k, kBase + kNamed + 0x100 + 3 * k);
    for (u32 k = 0; k < 3; ++k)
        put32(image, 0x52640 + 4 * k, kBase + kNamed + 0x180 + 7 * k);
    const auto u8At = [&](u32 at) { return image[at]; };
    // Builds the expected value from single bytes, low byte first, so the check doesn't depend on
    // the reader under test.
    const auto u16At = [&](u32 at) { return static_cast<u16>(image[at] | image[at + 1] << 8); };
    const auto s16At = [&](u32 at) { return static_cast<s16>(u16At(at)); };

    const Result<HudProgramTables> read = readHudProgramTables(image, KnownDigests());
    ASSERT_TRUE(read.ok()) << read.error();
    const HudProgramTables& t = *read;
    for (u32 layout = 0; layout < 3; ++layout)
        for (u32 slot = 0; slot < 3; ++slot)
            EXPECT_EQ(t.panelX[layout][slot], u16At(0x53764 + 6 * layout + 2 * slot)) << layout << ", " << slot;
    for (u32 slot = 0; slot < 3; ++slot)
        for (u32 i = 0; i < 24; ++i)
            EXPECT_EQ(t.figureOffsets[slot][i], s16At(0x53578 + 48 * slot + 2 * i)) << slot << ", " << i;
    for (u32 size = 0; size < 8; ++size)
        for (u32 pip = 0; pip < 6; ++pip)
            EXPECT_EQ(t.listRowY[size][pip], u8At(0x53712 + 6 * size + pip)) << size << ", " << pip;
    for (u32 k = 0; k < 26; ++k) {
        EXPECT_EQ(t.pointedPairsFirst[k], u16At(kNamed + 5 * k)) << k;
        EXPECT_EQ(t.pointedPairsSecond[k], u16At(kNamed + 5 * k + 2)) << k;
    }
    for (u32 k = 0; k < 16; ++k)
        for (u32 b = 0; b < 8; ++b)
            EXPECT_EQ(t.pointedWords[k][b], u8At(kNamed + 0x100 + 3 * k + b)) << k << ", " << b;
    // In the order 0x52640, 0x52648, 0x52644.
    for (const auto& [k, named] : {std::pair<u32, u32>{0, 0}, {1, 14}, {2, 7}})
        EXPECT_EQ(t.pointedLongs[k], u16At(kNamed + 0x180 + named) | u32{u16At(kNamed + 0x182 + named)} << 16) << k;
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(t.turnPanelFrames[k], u8At(0x538C0 + k));
    // The frames are packed bytes, while x and y lie in two tables of four-byte steps of which the
    // low half counts. Label 3's x is at 0x538D4 + 12.
    for (u32 k = 0; k < 16; ++k) {
        EXPECT_EQ(t.commandMenuLabels[k].frame, u8At(0x538C4 + k)) << k;
        EXPECT_EQ(t.commandMenuLabels[k].x, s16At(0x538D4 + 4 * k)) << k;
        EXPECT_EQ(t.commandMenuLabels[k].y, s16At(0x53914 + 4 * k)) << k;
    }
    for (u32 k = 0; k < 18; ++k) {
        EXPECT_EQ(t.resultRowLabels[k].frame, u8At(0x53778 + k)) << k;
        EXPECT_EQ(t.resultRowLabels[k].x, s16At(0x5378C + 2 * k)) << k;
        EXPECT_EQ(t.resultRowLabels[k].y, s16At(0x537B0 + 2 * k)) << k;
    }
    // Frame, tint switch and tint are interleaved in records of three bytes; the positions are in
    // separate tables of 16-bit values.
    for (u32 k = 0; k < 27; ++k) {
        EXPECT_EQ(t.resultPageLabels[k].frame, u8At(0x537D4 + 3 * k)) << k;
        EXPECT_EQ(t.resultPageLabels[k].tinted, u8At(0x537D5 + 3 * k) != 0) << k;
        EXPECT_EQ(t.resultPageLabels[k].tint, u8At(0x537D6 + 3 * k)) << k;
        EXPECT_EQ(t.resultPageLabels[k].x, s16At(0x53828 + 2 * k)) << k;
        EXPECT_EQ(t.resultPageLabels[k].y, s16At(0x53860 + 2 * k)) << k;
    }
    for (u32 k = 0; k < 7; ++k) {
        EXPECT_EQ(t.spoilsLabels[k].frame, u8At(0x53898 + k)) << k;
        EXPECT_EQ(t.spoilsLabels[k].x, s16At(0x538A0 + 2 * k)) << k;
        EXPECT_EQ(t.spoilsLabels[k].y, s16At(0x538B0 + 2 * k)) << k;
    }
}

TEST(HudProgramTables, AnImageShortOfThePanelsOrOfTheLabelsFails)
{
    // The panel table ends at 0x53764 + 18 = 0x53776, so this image is one byte short of it.
    EXPECT_EQ(readHudProgramTables(Bytes(0x53775, 0), KnownDigests()).error(),
              "the Battle program is too short to hold the HUD's tables");
    Bytes image = programImage();
    // The pointers still name bytes inside it, but the labels lie past its end.
    std::memcpy(image.data() + 0x200, image.data() + kPointed, 8);
    // In this span only the pointers have 0x80 as their top byte; the words between them are zero
    // and stay so. All pointers move to the copy at 0x200, which survives the cut below.
    for (u32 at = 0x52600; at < 0x53578; at += 4)
        if (image[at + 3] == 0x80)
            put32(image, at, kBase + 0x200);
    // Long enough for the panels, so the first length check passes, but the labels from 0x53778 on
    // are gone.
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
    // The image ends at kPointed + 64. A ring list at + 60 finds four zero bytes and no terminator
    // before that end; a long at + 61 would need the byte at + 64, one too many.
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
    // Each pair is one value of the first layout and its counterpart in the second, in index
    // order.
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
    // The digest is taken over the whole image, so it must be computed after the last change to
    // it.
    digests.set("program.battle.second_hud_layout", sha1(image));
    const Result<HudProgramTables> tables = readHudProgramTables(image, digests);
    ASSERT_TRUE(tables.ok());
    EXPECT_EQ(tables->layout, kSecondHudLayout);
    // Value 29 is 80 in the first layout and 94 in the second, so it shows which was taken; value
    // 46 is the last and is 24 in both.
    EXPECT_EQ(tables->layout[29], 94);
    EXPECT_EQ(tables->layout[46], 24);
}

} // namespace
} // namespace corvath::test
