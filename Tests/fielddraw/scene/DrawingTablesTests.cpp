/*
 * Checks that the field's drawing tables are read correctly from a disc built in memory.
 * tablesDisc() lays out a Field program and an executable with made-up values, readTables() runs
 * the reader on them, and the tests compare the converted tables or the exact error text. Most
 * values are simple functions of their word index, so an expected number shows which word the
 * reader took. The last test feeds image lists straight to their reader, without a disc.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"
#include "fielddraw/FieldDrawingTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr const DrawingTablesLayout& kLayout = kUsaDrawingTables;
// The pixel count is given apart from the width and height, so that a test can make a list whose
// pixels do not match its rectangle.
Bytes imageList(u32 kind, s16 width, s16 height, size_t pixels)
{
    ByteWriter list;
    list.array<u32>(std::array<u32, 3>{1, 0, kind});
    list.write<u32>(0);
    list.write<VramRect>(VramRect::of(8, 16, width, height));
    list.array<u16>(std::vector<u16>(pixels, 0x7FFF));
    return list.data();
}

/// A disc whose Field program ends `shortBy` bytes before the tables do: of 260,484 bytes when 0. Its tables hold the
/// index of each 16-bit word from their start, made to reach past a byte's range either way.
sample::OpenedDisc tablesDisc(size_t shortBy = 0, u32 pauseKind = kListedImageKind)
{
    sample::MemoryImage program(sample::kProgramAddress);
    // Writes `count` consecutive 16-bit words at a table's offset in the program, word n being
    // value(n) cut to 16 bits.
    const auto placeWords = [&](std::string_view name, u32 offset, size_t count, auto value) {
        std::vector<s16> words(count);
        for (size_t n = 0; n < count; ++n)
            words[n] = static_cast<s16>(value(static_cast<s32>(n)));
        program.place(name, program.addressOf(offset), words);
    };
    placeWords("x", kLayout.compassX, 36, [](s32 n) { return 100 + n; });
    placeWords("z", kLayout.compassZ, 36, [](s32 n) { return 200 + n; });
    // Words 0 to 4 are negative, to show the clamp at 0; the v words below start at 300, so all of
    // them go past 255.
    placeWords("u", kLayout.compassU, 36, [](s32 n) { return n - 5; });
    placeWords("v", kLayout.compassV, 36, [](s32 n) { return 300 + n; });
    placeWords("pointers", kLayout.pointerShapes, 32, [](s32 n) { return -n; });
    placeWords("pointer texels", kLayout.pointerTexels, 16, [](s32 n) { return (n + 60) << 8 | (n + 60); });
    // The dial's texture, 8-bit, then the marks', 4-bit; each place inside its page.
    const std::array<s16, 12> textures{1, 0, 0x3C5, 0x1FF, 256, 250, 0, 0, 0x2A3, 0x0C7, 272, 251};
    program.place("compass words", program.addressOf(kLayout.compassWords), textures);
    placeWords("sector masks", kLayout.sectorMasks, 8, [](s32 n) { return 0x101 << n; });
    placeWords("mark offsets", kLayout.compassOffsets, 8, [](s32 n) { return n % 2 ? -n : n; });
    placeWords("faces", kLayout.faceOrigins, 16, [](s32 n) { return 0x1200 + n; });
    // Eight places of six words. Word 45 is 7 * 6 + 3, the clutY of the last place, and is the
    // only one set to -1.
    placeWords("system images", kLayout.systemImagePlaces, 48, [](s32 n) { return n == 45 ? -1 : 1000 + n; });
    placeWords("portraits", kLayout.portraitPlaces, 24, [](s32 n) { return n; });

    // Room for 21 entries of twelve words, of which only the first is filled.
    std::vector<s16> particles(252);
    const std::array<s16, 12> first{4, 2, 10, 20, 1, 2, 3, 4, 5, 6, 7, 8};
    std::ranges::copy(first, particles.begin());
    program.place("particles", program.addressOf(kLayout.particlePictures), particles);
    // A cockpit of one blank image.
    program.place("cockpit images", program.addressOf(kCockpitImagesOffset), std::array<u8, 8>{});
    // The cut is made before packing, so the packed file itself is whole and only the program
    // unpacked from it ends early.
    Bytes unpacked = program.bytes();
    unpacked.resize(unpacked.size() - shortBy);

    sample::DiscBuilder disc;
    disc.addFile(kProgramDirectory, kLayout.programFile, sample::packLzss(unpacked));

    disc.executable().place("the pause's picture", kLayout.pausePictureAddress,
                            sample::packLzss(imageList(pauseKind, 2, 3, 6)));
    // Extends the executable to the end of the room that begins at the picture's address. padTo
    // takes an offset and not an address, hence the subtraction.
    disc.executable().padTo(kLayout.pausePictureAddress + kPausePictureRoom - sample::kExecutableAddress);
    return disc.open();
}

Result<FieldDrawingTables> readTables(const sample::OpenedDisc& disc, DiscRelease release = DiscRelease::UsaDisc1)
{
    return readFieldDrawingTables(disc.image, disc.index, disc.executable, release);
}

TEST(FieldDrawingTables, AreReadForTheUsaReleasesAndTheirUndubCopiesAlone)
{
    // One disc serves every release, so the release passed in is all that decides between success
    // and the error.
    const sample::OpenedDisc disc = tablesDisc();
    for (const DiscRelease release :
         {DiscRelease::UsaDisc1, DiscRelease::UsaDisc2, DiscRelease::UsaUndubDisc1, DiscRelease::UsaUndubDisc2})
        EXPECT_TRUE(readTables(disc, release).ok()) << releaseName(release);
    for (const DiscRelease release : {DiscRelease::JpnDisc1, DiscRelease::JpnDisc2})
        EXPECT_EQ(readTables(disc, release).error(), "no field drawing tables are known for this release");
}

TEST(FieldDrawingTables, NeedAFieldProgramThatHoldsTheLastTable)
{
    EXPECT_TRUE(readTables(tablesDisc(0)).ok());
    // One byte less than the size that was just accepted is already too short.
    EXPECT_EQ(readTables(tablesDisc(1)).error(),
              "the Field program or the kernel is too short to hold the field's drawing tables");
    // The sizes are right here, so reading gets as far as the picture, whose error comes back with
    // the picture named in front.
    EXPECT_EQ(readTables(tablesDisc(0, 0x1000)).error(),
              "the pause's picture: an image list does not start with an image");
    EXPECT_EQ(readTables(sample::DiscBuilder().open()).error(), "the disc lacks the Field program");
}

TEST(FieldDrawingTables, TurnTheProgramsRecordsIntoTheFieldsOwn)
{
    // The disc is a temporary that is gone after this statement, so the tables checked below must
    // hold their own data.
    const Result<FieldDrawingTables> read = readTables(tablesDisc());
    ASSERT_TRUE(read.ok()) << read.error();
    const FieldDrawingTables& tables = *read;

    // An entry {4, 2, 10, 20, ...} has its corners 16 times (10 -+ 4, 20 -+ 2), and each second texture word 64 on.
    const ParticlePicture& particle = tables.particlePictures[0];
    // Corners run left to right, then top to bottom: 16 * (10 - 4) = 96 and 16 * (10 + 4) = 224
    // across, 16 * (20 - 2) = 288 and 16 * (20 + 2) = 352 down.
    const std::array<std::pair<s16, s16>, 4> corners{{{96, 288}, {224, 288}, {96, 352}, {224, 352}}};
    for (size_t corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(particle.corners[corner].x, corners[corner].first);
        EXPECT_EQ(particle.corners[corner].y, corners[corner].second);
        EXPECT_EQ(particle.corners[corner].z, 0);
        EXPECT_EQ(particle.texture[corner].u, 1 + 2 * corner);
        EXPECT_EQ(particle.texture[corner].v, 2 + 2 * corner + 64);
    }

    // Dial tile (row 1, column 2), corner 3: x from T1[11], z from T2[7], u and v clamped to a byte.
    const CompassShape::Corner& tile = tables.compass.dialTiles[6].corners[3];
    // Tiles are numbered 4 * row + column, here 6. The x and u words are picked by column, 4 * 2 +
    // 3 = 11, and the z word by row, 4 * 1 + 3 = 7. The u is therefore 11 - 5 = 6.
    EXPECT_EQ(tile.x, 111);
    EXPECT_EQ(tile.z, 207);
    EXPECT_EQ(tile.u, 6);
    EXPECT_EQ(tile.v, 255);
    EXPECT_EQ(tables.compass.dialTiles[0].corners[0].x, 100);
    EXPECT_EQ(tables.compass.dialTiles[0].corners[0].u, 0) << "a negative texel is 0";
    // Tile (row 2, column 1), corner 0: T1[4] and T2[8].
    EXPECT_EQ(tables.compass.dialTiles[9].corners[0].x, 104);
    EXPECT_EQ(tables.compass.dialTiles[9].corners[0].z, 208);
    // Mark 2, corner 1: entry 16 + 8 + 1 of each table.
    const CompassShape::Corner& mark = tables.compass.marks[2].corners[1];
    EXPECT_EQ(mark.x, 125);
    EXPECT_EQ(mark.z, 225);
    EXPECT_EQ(mark.u, 20);
    EXPECT_EQ(mark.v, 255);
    // The first mark's first corner and the needle's last: entries 16 and 35, the last of each table.
    const CompassShape::Corner &first = tables.compass.marks[0].corners[0], &last = tables.compass.marks[4].corners[3];
    EXPECT_EQ((std::array<int, 3>{first.x, first.z, first.u}), (std::array{116, 216, 11}));
    EXPECT_EQ((std::array<int, 3>{last.x, last.z, last.u}), (std::array{135, 235, 30}));
    EXPECT_EQ(tables.compass.sectorMasks[0], 0x101);
    // 0x101 << 7 sets the top bit, so the word was stored as a negative s16; it must come back
    // unsigned.
    EXPECT_EQ(tables.compass.sectorMasks[7], 0x8080);
    EXPECT_EQ(tables.compass.markOffsets[0].z, -1);
    EXPECT_EQ(tables.compass.markOffsets[3].x, 6);
    EXPECT_EQ(tables.compass.markOffsets[3].z, -7);
    // Places are rounded down to the page's corner, 64 words across and 256 rows down: 0x3C5
    // becomes 0x3C0 and 0x1FF becomes 0x100.
    EXPECT_EQ(tables.compass.tileTexture.page, (TexturePage{0x3C0, 0x100, TexelDepth::Bits8}));
    EXPECT_EQ(tables.compass.tileTexture.clut, (ClutPosition{256, 250}));
    EXPECT_EQ(tables.compass.markTexture.page, (TexturePage{0x280, 0, TexelDepth::Bits4}));
    EXPECT_EQ(tables.compass.markTexture.clut, (ClutPosition{272, 251}));
    // Pointer shape 1, corner 2: the pair at byte 16 + 8, and texel bytes 8 + 4 and 8 + 5, the second at most 63.
    const CompassShape::Corner& pointer = tables.compass.pointerShapes[1].corners[2];
    EXPECT_EQ(pointer.x, -12);
    EXPECT_EQ(pointer.z, -13);
    EXPECT_EQ(pointer.u, 66);
    // The byte is 66, which is held to 63 before the two top bits are set. The 60 of shape 0 is in
    // range and keeps its value under the same bits.
    EXPECT_EQ(pointer.v, (63 | 0xC0));
    EXPECT_EQ(tables.compass.pointerShapes[0].corners[0].v, (60 | 0xC0));

    // Eight places of six words each, as they stand: the last has no palette of its own.
    const FieldImagePlace& lastImage = tables.systemImagePlaces[7];
    // Place 7 starts at word 7 * 6 = 42, hence 1042, with the -1 at word 45.
    EXPECT_EQ((std::array<int, 6>{lastImage.x, lastImage.y, lastImage.clutX, lastImage.clutY, lastImage.clutWidth,
                                  lastImage.clutHeight}),
              (std::array{1042, 1043, 1044, -1, 1046, 1047}));
    EXPECT_EQ(tables.systemImagePlaces[0].x, 1000);

    EXPECT_EQ(tables.faceOrigins[3].x, 6) << "the low byte of each value";
    EXPECT_EQ(tables.faceOrigins[3].y, 7);
    const FieldImagePlace& portrait = tables.portraitPlaces[2];
    // A portrait takes four words, so place 2 starts at word 8 and its clutY is word 11. The
    // palette's size of 256 by 1 is not in the table; the reader supplies it.
    EXPECT_EQ(portrait.x, 8);
    EXPECT_EQ(portrait.clutY, 11);
    EXPECT_EQ(portrait.clutWidth, 256);
    EXPECT_EQ(portrait.clutHeight, 1);

    EXPECT_EQ(tables.pausePicture.rect, VramRect::of(8, 16, 2, 3));
    EXPECT_EQ(tables.pausePicture.pixels, std::vector<u16>(6, 0x7FFF));
}

TEST(ImageLists, GiveTheirFirstImageOrSayWhereTheyAreShort)
{
    EXPECT_EQ(readFirstImageOfList(Bytes(3)).error(), "an image list is cut short");
    Bytes noImage = imageList(kListedImageKind, 2, 3, 6);
    // Leaves the two leading words and 15 of the 16 bytes that precede the pixels, one too few for
    // an image.
    noImage.resize(4 + 4 + 15);
    EXPECT_EQ(readFirstImageOfList(noImage).error(), "an image list does not start with an image");
    EXPECT_EQ(readFirstImageOfList(imageList(0x1101, 2, 3, 6)).error(), "an image list does not start with an image");
    // A 2 x 3 image needs six pixels and the list holds five.
    EXPECT_EQ(readFirstImageOfList(imageList(kListedImageKind, 2, 3, 5)).error(),
              "an image list's pixels are cut short");
    // A width or height of zero or less gives an empty image and no error. Both are negative in
    // the last pair, where a plain product would be 6 and ask for pixels that the list does not
    // have.
    for (const auto& [width, height] : {std::pair<s16, s16>{0, 3}, {-2, 3}, {2, -3}, {-2, -3}}) {
        const Result<VramImage> empty = readFirstImageOfList(imageList(kListedImageKind, width, height, 0));
        ASSERT_TRUE(empty.ok()) << width << " x " << height;
        EXPECT_TRUE(empty->pixels.empty());
    }
}

} // namespace
} // namespace corvath
