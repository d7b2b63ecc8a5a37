/*
 * Writes numbered ramps into VRAM and checks the pixels together with the records kept beside
 * them: edges, changed cells, write numbers, regions and origins. A ramp makes each pixel's value
 * reveal its offset in the image, which shows where wrapping put it. The origin tests then follow
 * which upload each rectangle came from through holes, copies, restores and repeated writes. Those
 * records depend on the sequence of writes, so the order of calls within a test is part of what it
 * checks.
 */
#include "base/Crc32.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

#include <numeric>

namespace corvath::test {
namespace {

using testing::ElementsAre;

/// Its pixels count up from `first`.
VramImage ramp(VramRect rect, u16 first = 1)
{
    VramImage image{rect, std::vector<u16>(rect.area())};
    std::iota(image.pixels.begin(), image.pixels.end(), first);
    return image;
}

using Origin = std::tuple<VramRect, int, int>;

std::vector<Origin> originsOf(const Vram& vram)
{
    // Leaves identities out, so tests that care which upload an entry belongs to compare the
    // pointers separately.
    std::vector<Origin> origins;
    for (const VramOriginEntry& entry : vram.origins().entries())
        origins.emplace_back(entry.rect, entry.sourceX, entry.sourceY);
    return origins;
}

TEST(Vram, AWriteWrapsAndMarksItsEdgesAndCells)
{
    Vram vram;
    vram.keepChangeLog = true;
    // The image covers columns 1000 to 1023 and 0 to 23, and rows 500 to 511 and 0 to 7. Its last
    // pixel, 48 * 20 = 960, thus lands at (23, 7), and row 512 stays blank.
    VramImage image = ramp({1000, 500, 48, 20});
    image.markEdges = true;
    vram.writeImage(image);

    EXPECT_EQ(vram.pixel(1023, 500), 24);
    EXPECT_EQ(vram.pixel(0, 500), 25);
    EXPECT_EQ(vram.pixel(23, 7), 960);
    EXPECT_EQ(vram.pixel(1000, 512), 0);
    EXPECT_EQ(vram.readImage(image.rect).pixels, image.pixels);
    EXPECT_EQ(vram.edges()[500 * 1024 + 1000], kLeftEdge | kTopEdge);
    // Column 0 is where the image wraps, not where it ends, so it has no edge.
    EXPECT_EQ(vram.edges()[501 * 1024], 0);
    EXPECT_EQ(vram.edges()[7 * 1024 + 23], kRightEdge | kBottomEdge);
    EXPECT_THAT(vram.changeLog, ElementsAre(image.rect));

    ChangedCells expected{};
    // Each entry is a band of 8 rows and each bit a cell of 16 columns. Rows 500 to 7 touch bands
    // 62, 63 and 0; columns 1000 to 23 touch bits 62, 63, 0 and 1.
    expected[62] = expected[63] = expected[0] = 0xC000000000000003;
    EXPECT_EQ(vram.changedCellsSince(0), expected);
    EXPECT_EQ(vram.changedCellsSince(1), ChangedCells{});

    // A later write without markEdges clears the edges under it.
    vram.writeImage(ramp({1000, 500, 1, 1}));
    EXPECT_EQ(vram.edges()[500 * 1024 + 1000], 0);
    // The rectangle wraps around the corner and meets both writes; the newest number wins. An area
    // never written reports 0.
    EXPECT_EQ(vram.lastWriteIn({-32, -16, 64, 32}), 2u);
    EXPECT_EQ(vram.lastWriteIn({16, 0, 1, 1}), 1u);
    EXPECT_EQ(vram.lastWriteIn({32, 0, 64, 64}), 0u);
    EXPECT_NE(vram.serial(), Vram().serial());
}

TEST(Vram, ExtraRowsAreWrittenOutsideTheBookkeeping)
{
    Vram vram;
    // Of rows 500 to 519 only those from 512 on are stored, so the first value to arrive is the
    // thirteenth.
    vram.writeExtraRows(ramp({0, 500, 1, 20}));
    EXPECT_EQ(vram.pixel(0, 511), 0);
    EXPECT_EQ(vram.pixel(0, 512), 13);
    EXPECT_EQ(vram.pixel(0, 519), 20);
    EXPECT_EQ(vram.changedCellsSince(0), ChangedCells{});
    // Row 600 was not written, yet it reports write 1: the extra rows are not told apart here.
    EXPECT_EQ(vram.lastWriteIn({0, 600, 1, 1}), 1u);
    EXPECT_TRUE(originsOf(vram).empty());
}

TEST(Vram, AChangedCellIsUploadedWithItsNeighbours)
{
    // The cell at the origin grows by one cell on every side. That reaches column 1008 and row 504
    // around the wrap, so the area is split into four rectangles.
    EXPECT_THAT(changedCellRects({1}), ElementsAre(VramRect{0, 0, 32, 16}, VramRect{1008, 0, 16, 16},
                                                   VramRect{0, 504, 32, 8}, VramRect{1008, 504, 16, 8}));
    ChangedCells all;
    all.fill(~u64{0});
    EXPECT_THAT(changedCellRects(all), ElementsAre(VramRect{0, 0, 1024, 512}));
    // Each unit counts as four texels at scale 2, so x 1 becomes 8 and width 3 becomes 24, while
    // rows are only doubled.
    EXPECT_EQ((VramRect{1, 2, 3, 4}.texelRect(false, 2)), (PixelRect{8, 4, 24, 8}));
}

TEST(Vram, ARegionLastsUntilAWriteOverlapsIt)
{
    Vram vram;
    VramImage image = ramp({0, 0, 8, 8});
    // The palette is what makes this upload a region; the ramps without one add none.
    image.palette = ImagePalette{TexelDepth::Bits8};
    vram.writeImage(image);
    vram.writeImage(ramp({1016, 0, 8, 8}));
    vram.writeImage(ramp({0, 8, 8, 8}));
    EXPECT_EQ(vram.regions().size(), 1u);
    // Nine columns from 1016 and three rows from 510 wrap onto the single pixel (0, 0), and that
    // is enough to end the region. The two writes before only touched its sides.
    vram.writeImage(ramp({1016, 510, 9, 3}));
    EXPECT_TRUE(vram.regions().empty());
}

TEST(VramOrigins, AnUploadIsIdentifiedByItsContent)
{
    Vram vram;
    {
        // The kind applies to writes within this scope, and the former default returns when it
        // ends.
        const ScopedSourceKind kind(vram, SourceKind::Sprite);
        vram.writeImage({{0, 0, 4, 1}, {0x3231, 0x3433, 0x3635, 0x3837}});
    }
    EXPECT_EQ(vram.defaultSourceKind, SourceKind::Unspecified);
    const UploadIdentity& upload = *vram.origins().entries()[0].identity;
    EXPECT_EQ(upload.crc, 0x9AE0DAAF); // of "12345678"
    // The bytes run from 0x31 to 0x38, so the nibbles include the 3 of every high half but range
    // from 1 to 8.
    EXPECT_EQ(std::tuple(upload.lowestNibble, upload.highestNibble, upload.lowestByte, upload.highestByte),
              std::tuple(1, 8, 0x31, 0x38));
    EXPECT_EQ(upload.sourceKind, SourceKind::Sprite);
}

TEST(VramOrigins, AHoleLeavesFourPieces)
{
    Vram vram;
    vram.writeImage(ramp({100, 50, 10, 10}));
    vram.writeImageUntracked(ramp({104, 54, 2, 2}));
    // The pieces come above, below, left and right of the hole. Each keeps its offset into the
    // upload, so the one at column 106 starts at source column 6. The untracked write itself
    // leaves no entry.
    EXPECT_THAT(originsOf(vram), ElementsAre(Origin{{100, 50, 10, 4}, 0, 0}, Origin{{100, 56, 10, 4}, 0, 6},
                                             Origin{{100, 54, 4, 2}, 0, 4}, Origin{{106, 54, 4, 2}, 6, 4}));
}

TEST(VramOrigins, OriginsFollowACopy)
{
    Vram vram;
    vram.writeImage(ramp({0, 0, 40, 64}));
    vram.writeImage(ramp({40, 0, 40, 64}, 9));
    // The source columns 8 to 71 cross from the first upload into the second at 40. The copy is
    // split there into 32 and 32 columns, the second starting at source column 0.
    vram.writeCopiedImage(ramp({200, 100, 64, 60}), {8, 4, 64, 60});
    EXPECT_THAT(originsOf(vram), ElementsAre(Origin{{0, 0, 40, 64}, 0, 0}, Origin{{40, 0, 40, 64}, 0, 0},
                                             Origin{{200, 100, 32, 60}, 8, 4}, Origin{{232, 100, 32, 60}, 0, 4}));
    EXPECT_EQ(vram.origins().entries()[3].identity, vram.origins().entries()[1].identity);
}

TEST(VramOrigins, PixelsThatComeBackRegainTheirOrigins)
{
    Vram vram;
    vram.writeImage(ramp({0, 0, 16, 16}));
    const auto upload = vram.origins().entries()[0].identity;
    VramImage saved = vram.readImage({4, 2, 8, 8});
    // The snapshot has to be taken while the origins still exist; the write that follows covers
    // all of VRAM and leaves none, not even its own.
    vram.rememberRectOrigins(saved.rect);

    vram.writeImage(ramp({0, 0, 1024, 512}));
    EXPECT_TRUE(originsOf(vram).empty());

    vram.writeImage(saved);
    saved.rect.x = 100;
    // The same pixels at another column are a new upload with offset 0, because only a return to
    // the remembered rectangle restores the old origin.
    vram.writeImage(saved);
    EXPECT_THAT(originsOf(vram), ElementsAre(Origin{{4, 2, 8, 8}, 4, 2}, Origin{{100, 2, 8, 8}, 0, 0}));
    EXPECT_EQ(vram.origins().entries()[0].identity, upload);
    EXPECT_NE(vram.origins().entries()[1].identity, upload);
}

TEST(VramOrigins, APlaceWrittenOverAndOverFillsInTheIdentityItGaveUpUnlessAnotherHoldsIt)
{
    Vram vram;
    const VramRect place{0, 496, 16, 1};
    vram.writeImage(ramp(place, 1));
    // Watched without being held: a freed identity would expire.
    const std::weak_ptr<const UploadIdentity> first = vram.origins().entries()[0].identity;
    vram.writeImage(ramp(place, 2));
    vram.writeImage(ramp(place, 3));
    ASSERT_EQ(vram.origins().entries().size(), 1u);
    const std::shared_ptr<const UploadIdentity> third = vram.origins().entries()[0].identity;
    EXPECT_EQ(first.lock(), third) << "the first write's, which nothing held";
    EXPECT_EQ(third->crc, crc32Words(ramp(place, 3).pixels)) << "with the third write's content";

    // The copy shares the identity, and the test holds it too. Filling it in again would change
    // what both see, so the fifth write needs another one.
    const Vram copy = vram;
    vram.writeImage(ramp(place, 4));
    vram.writeImage(ramp(place, 5));
    EXPECT_NE(vram.origins().entries()[0].identity, third);
    EXPECT_EQ(third->crc, crc32Words(ramp(place, 3).pixels)) << "the copy's and the test's, unchanged";
    EXPECT_EQ(copy.origins().entries()[0].identity, third);
}

TEST(VramOrigins, SnapshotsGiveWayToOverlappingAndToNewerOnes)
{
    VramOriginMap map;
    // Only 32 snapshots are kept, so the thirty-third pushes out the oldest, at x 0.
    for (s16 x = 0; x < 33; ++x)
        map.rememberRect({x, 0, 1, 1}, 0);
    EXPECT_EQ(map.snapshots().size(), 32u);
    EXPECT_EQ(map.snapshots().front().key.x, 1);
    // Columns 5 to 7 overlap three snapshots, which are dropped before the new one is added: 32 -
    // 3 + 1 = 30.
    map.rememberRect({5, 0, 3, 1}, 0);
    EXPECT_EQ(map.snapshots().size(), 30u);
}

} // namespace
} // namespace corvath::test
