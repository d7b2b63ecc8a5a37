/*
 * Checks the parsers of the arena's disc files against small inputs built in memory: heightfield,
 * gear table, pictures and portraits. Refusals are compared by their exact sentence, so a reworded
 * error breaks these tests. The last test loads everything from built discs, with chosen files
 * left out, and so fixes the order in which the parts are read.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "Game/Arena.h"
#include "Support/Results.h"
#include "arena/data/SkirrowData.h"
#include "base/ByteWriter.h"
#include "disc/identity/DiscRelease.h"

#include <gtest/gtest.h>

namespace sample {
// Declared by hand, so the namespace and parameter must stay those of the definition, or the link
// fails.
void addArctangentTable(DiscBuilder& disc);
} // namespace sample

namespace corvath {
namespace {

using sample::require;

// Fills `size` bytes with equal cells of four bytes and pads what is left: 65,535 gives 16,383
// whole cells and 3 bytes over.
Bytes flatHeightfield(s16 height, size_t size = kSkirrowHeightfieldBytes)
{
    ByteWriter out;
    while (out.size() + 4 <= size)
        out.write<SkirrowCellRecord>({height, 0x0100});
    out.padTo(size);
    return out.take();
}

TEST(SkirrowHeightfield, HoldsItsCellsAndKeepsPointsOffItsLastRowAndColumn)
{
    // One byte short of 128 x 128 x 4 = 65,536.
    EXPECT_EQ(parseSkirrowHeightfield(flatHeightfield(0, 65535)).error(),
              "Skirrow's heightfield is shorter than its 128 x 128 cells");
    // A longer file is accepted and its tail ignored. The stored height of -5 is read as -5 x 12 =
    // -60.
    const SkirrowHeightfield field = require(parseSkirrowHeightfield(flatHeightfield(-5, 70000)));
    ASSERT_EQ(field.cells.size(), 16384u);
    EXPECT_EQ(field.height(0), -60);
    EXPECT_EQ(field.groundKind(0), SkirrowGround::Edge);
    // A cell is 256 units wide, so 32,512 is the start of column 127. A point there has no right
    // or lower neighbour to make a plane with; 32,256, in column 126, still has.
    EXPECT_FALSE(field.contains(32512, 32512));
    EXPECT_FALSE(field.contains(-256, 0));
    EXPECT_TRUE(field.contains(16256, 16256));
    EXPECT_TRUE(field.contains(32256, 32256));

    // Flat ground has the straight-up normal and its own height everywhere; kinds lower the edge by 256.
    for (const auto& [x, z] : {std::pair{16256, 16256}, {16000, 16300}, {300, 255}}) {
        const SkirrowGroundPoint point = field.groundAt(x, -1000, z, false);
        EXPECT_EQ(point.height, -60);
        EXPECT_EQ(point.normal, (ShortVector{0, -4096, 0}));
        EXPECT_EQ(point.scaledNormalY, -256);
        // Heights grow downwards, so an edge lowered by 256 gives -60 + 256 = 196.
        EXPECT_EQ(field.groundAt(x, -1000, z, true).height, 196);
    }
}

TEST(SkirrowHeightfield, EachHalfOfACellIsItsOwnPlane)
{
    // Cell (column 5, row 3) with only its lower-right corner 2,560 lower: the half above the diagonal, through
    // its right neighbour, rises 10 a unit of z; the half below, through its lower neighbour, 10 a unit of x.
    SkirrowHeightfield field = require(parseSkirrowHeightfield(flatHeightfield(0)));
    // The cell's index is 3 x 128 + 5 = 389; adding 129 goes one row down and one column right, to
    // the corner that both halves share. Cells of a parsed field hold heights already multiplied
    // by 12, so 2,560 goes in as it is.
    constexpr s32 kColumn = 5, kRow = 3, kCell = kRow * 128 + kColumn;
    field.cells[kCell + 129] = 0x0100 << 16 | 2560;
    const s32 x0 = kColumn * 256, z0 = kRow * 256;
    struct Case {
        s32 dx, dz;
        s32 height;
    };
    // At (200, 50) the x part is the larger, so the height follows z: 50 x 10 = 500. (128, 127)
    // and (127, 128) lie on either side of the diagonal and must agree there. The tolerance of 12
    // is little more than one unit of slope.
    for (const Case& c : {Case{200, 50, 500}, Case{50, 200, 500}, Case{255, 0, 0}, Case{0, 255, 0},
                          Case{128, 127, 1270}, Case{127, 128, 1270}, Case{250, 240, 2400}}) {
        const SkirrowGroundPoint point = field.groundAt(x0 + c.dx, 0, z0 + c.dz, false);
        EXPECT_NEAR(point.height, c.height, 12) << c.dx << ", " << c.dz;
    }
    // The neighbours that make each half: raising any other corner of the next cells changes nothing here.
    field.cells[kCell + 127] = 0x0100 << 16 | 2560;
    // From column 5, row 3 these are column 7 of the next row and of the same row, and the write
    // before them is column 4 of the next row; none is a corner of the cell under test.
    field.cells[kCell + 130] = 0x0100 << 16 | 2560;
    field.cells[kCell + 2] = 0x0100 << 16 | 2560;
    EXPECT_NEAR(field.groundAt(x0 + 200, 0, z0 + 50, false).height, 500, 12);
    EXPECT_NEAR(field.groundAt(x0 + 50, 0, z0 + 200, false).height, 500, 12);
}

TEST(SkirrowHeightfield, TheSamplesRingIsPlainInsideAndEdgeAtItsRim)
{
    const SkirrowHeightfield field = require(parseSkirrowHeightfield(sample::makeArenaHeightfield()));
    EXPECT_EQ(field.groundKind(SkirrowHeightfield::cellIndex(16256, 16256)), SkirrowGround::Plain);
    // 16,256 + 15,500 = 31,756 is still on the field, in column 124, so the kind is read from a
    // real cell.
    EXPECT_EQ(field.groundKind(SkirrowHeightfield::cellIndex(16256 + 15500, 16256)), SkirrowGround::Edge);
    // The gears start on plain ground, and the ground rises towards the wall.
    for (const s32 x : {16000, 16512})
        EXPECT_EQ(field.groundKind(SkirrowHeightfield::cellIndex(x, 16256)), SkirrowGround::Plain);
    // The smaller height is the higher ground, because y points down.
    EXPECT_LT(field.groundAt(16256 + 16200, 0, 16256, false).height, field.groundAt(16256, 0, 16256, false).height);
}

// Lays out a count, two offsets and the two parts: the messages begin at 12, just past the three
// words, and the gears follow them. The count is given apart from the contents, so a test can
// claim fewer parts than are there.
Bytes archiveOf(u32 count, const Bytes& messages, const Bytes& gears)
{
    ByteWriter out;
    out.write<u32>(count);
    out.write<u32>(12);
    out.write<u32>(static_cast<u32>(12 + messages.size()));
    out.bytes(messages);
    out.bytes(gears);
    return out.take();
}

TEST(SkirrowArchive, TheGearTableKeepsThirtyOfEachRowsThirtyTwoBytes)
{
    Bytes rows(49 * 32);
    // Each byte holds its own place in its row, so an expected value names the byte it was read
    // from. Hit points take bytes 2 and 3, low byte first: 2 + 3 x 256 = 770.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<u8>(i % 32);
    const SkirrowGearTable table = require(parseSkirrowGearTable(archiveOf(2, Bytes(8), rows)));
    // Row 48 is the last of the 49, which shows that the stride stays 32 although fewer bytes are
    // kept.
    EXPECT_EQ(table[48].hitPoints, 2 | 3 << 8);
    EXPECT_EQ(table[0].hitValue, 24);
    EXPECT_EQ(table[0].boostHeat, 27);
    EXPECT_EQ(table[0].guardLimit, 31);
    EXPECT_EQ(parseSkirrowGearTable(archiveOf(1, Bytes(8), rows)).error(), "Skirrow's archive has no gear table");
    // One byte less than 49 x 32 = 1,568 cuts the last row.
    rows.pop_back();
    EXPECT_EQ(parseSkirrowGearTable(archiveOf(2, Bytes(8), rows)).error(),
              "Skirrow's gear table runs past its archive");

    SkirrowGearTable fighters{};
    fighters[3].hitPoints = 300;
    EXPECT_OK(checkSkirrowFighter(fighters, 3));
    EXPECT_EQ(checkSkirrowFighter(fighters, 4).error(),
              "Skirrow's gear table gives gear 4 no hit points, by which a bout divides");
}

TEST(SkirrowPictures, AnArchiveMustHoldThirtySixPicturesInsideIt)
{
    // The header takes 4 + 36 x 4 = 148 bytes, so every offset points exactly at the archive's
    // end, where no picture can start.
    ByteWriter header;
    header.write<u32>(36);
    for (int n = 0; n < 36; ++n)
        header.write<u32>(148);
    EXPECT_EQ(parseSkirrowPictures(header.take()).error(), "Skirrow's picture 0 lies past its archive");
    ByteWriter few;
    // As long as the full header above, so only the count of 35 can cause the refusal.
    few.write<u32>(35);
    few.fill(144);
    EXPECT_EQ(parseSkirrowPictures(few.take()).error(),
              "Skirrow's picture archive holds fewer pictures than the arena draws with");
}

TEST(SkirrowPictures, PortraitsAndSingleImagesHaveTheirPlaces)
{
    EXPECT_EQ(portraitPixelRect(8), (VramRect{448, 64, 30, 64}));
    EXPECT_EQ(portraitPaletteRect(8), (VramRect{512, 503, 128, 1}));
    // Each gear has 4,096 bytes, counted from gear 0, so three blocks reach gear 2 and not gear 3.
    EXPECT_EQ(parseSkirrowPortraits(Bytes(4096 * 3), std::array<u8, 2>{2, 3}).error(),
              "Skirrow's portraits hold none of gear 3");
    const auto two = require(parseSkirrowPortraits(Bytes(4096 * 3), std::array<u8, 1>{2}));
    // One gear gives two images; the second holds its pixels.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].pixels.size(), 30u * 64);

    // A channel gives (value - 128) / 4, and 0 below 128: 255 gives 31, 200 gives 18, 160 gives 8
    // and 100 gives 0. Red sits in the low five bits, and bit 15 is set even for black.
    EXPECT_EQ(skirrowBarColour({255, 128, 0}), 0x801F);
    EXPECT_EQ(skirrowBarColour({100, 200, 160}), 0x8000 | 8 << 10 | 18 << 5);
    const VramImage bar = makeSkirrowBarImage({0, 0, 4, 1}, {255, 255, 255}, {0, 0, 0});
    EXPECT_EQ(bar.pixels, (std::vector<u16>{0xFFFF, 0x8000, 0x0000, 0x1111}));

    SkirrowDrawingTables tables;
    tables.colourRamp.fill(0x0123);
    const VramImage ramp = makeSkirrowRampImage(tables);
    EXPECT_EQ(ramp.rect, (VramRect{0, 509, 255, 1}));
    // The ramp too gets bit 15 set: 0x0123 becomes 0x8123.
    EXPECT_EQ(ramp.pixels.back(), 0x8123);
    // Pixels are 16-bit words: input beyond 2,408 words is left out, and of 7 bytes the odd last
    // one is dropped.
    EXPECT_EQ(makeSkirrowPanelImage(Bytes(5000)).pixels.size(), 2408u);
    EXPECT_EQ(makeSkirrowPanelImage(Bytes(7)).pixels.size(), 3u);
}

struct SampleData : testing::Test {
    // To get an empty effects file, the caller must also leave out the full one, or the disc would
    // be given both.
    static sample::OpenedDisc arenaDiscWithout(std::initializer_list<u32> leftOut, bool emptyEffects = false)
    {
        sample::DiscBuilder builder;
        sample::addArctangentTable(builder);
        sample::addArenaWithout(builder, leftOut);
        if (emptyEffects)
            builder.addFile(kSkirrowDirectory, kSkirrowEffectsFile, {});
        return builder.open();
    }

    static Result<std::unique_ptr<SkirrowData>> load(const sample::OpenedDisc& disc)
    {
        return loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    }
};

TEST_F(SampleData, ReadsItsPartsInOrderAndStopsAtTheFirstThatFails)
{
    const auto whole = arenaDiscWithout({});
    const auto data = load(whole);
    ASSERT_OK(data);
    const SkirrowPictures& pictures = (*data)->pictures;
    // The small pictures share the page of the last one; the sprites' strips are built on their words.
    EXPECT_EQ(pictures.words.smallPage, 0x20 | 10);
    EXPECT_EQ(pictures.words.widePages[0], 0xA0 | 10 | 0x10);
    const SkirrowSpriteStrips strips = makeSkirrowSpriteStrips((*data)->drawingTables, pictures);
    EXPECT_EQ(strips[1].page, 0x20 | 11);
    EXPECT_EQ(strips[3].page, 0x40 | 11);
    // The low byte is 128 + 16 = 144 and the high byte is 16.
    EXPECT_EQ(strips[2].uvs[5], (16 << 8) | (128 + 16));
    EXPECT_EQ(strips[0].frameSize, 38);

    // A file that is present but empty is refused with the sentence for a missing one.
    EXPECT_EQ(load(arenaDiscWithout({kSkirrowEffectsFile}, true)).error(), "the disc lacks Skirrow's effects");
    // Both files are missing, but only the heightfield is named, so it must be read before the
    // effects.
    EXPECT_EQ(load(arenaDiscWithout({kSkirrowHeightfieldFile, kSkirrowEffectsFile})).error(),
              "the disc lacks Skirrow's file 48/4");
    EXPECT_EQ(load(arenaDiscWithout({kSkirrowPicturesFile})).error(), "the disc lacks Skirrow's file 48/5");
}

} // namespace
} // namespace corvath
