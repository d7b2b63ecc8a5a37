/*
 * Feeds hand-built and deliberately damaged bytes to the readers of TIM images, TIM archives and
 * sequences, image lists and VRAM streams. Small helpers turn words into bytes, patch one word or
 * join pieces, and the tests then compare the rectangles, pixels and palettes read with known
 * ones, or the exact error sentence. The shared samples are constants, so a patch always works on
 * a copy. The last test runs mutated samples through the same readers and writes the accepted
 * images into a VRAM.
 */
#include "Formats/TimWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "graphics/images/ImageList.h"
#include "graphics/images/Tim.h"
#include "graphics/vram/Vram.h"
#include "graphics/vram/VramStream.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using namespace sample;
using testing::ElementsAre;
using Images = Result<std::vector<VramImage>>;

Bytes fromWords(const std::vector<u16>& words)
{
    ByteWriter out;
    out.array<u16>(words);
    return out.take();
}

// The offset counts bytes, so word n of a sample lies at 2n. The bytes come in by value, which
// leaves the shared sample as it was.
Bytes patched(Bytes bytes, size_t offset, u16 value)
{
    storeAt<u16>(bytes, offset, value);
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> pieces)
{
    ByteWriter out;
    for (const Bytes& piece : pieces)
        out.bytes(piece);
    return out.take();
}

// Takes the pixel count from the rectangle, so the two always agree.
VramImage filled(VramRect rect, u16 value = 7)
{
    return {rect, std::vector<u16>(rect.area(), value)};
}

// The images must have been read successfully, because the result is dereferenced without a check.
std::vector<VramRect> rectsOf(const Images& images)
{
    std::vector<VramRect> rects;
    for (const VramImage& image : *images)
        rects.push_back(image.rect);
    return rects;
}

// Forty bytes: an 8-byte header and two blocks of 16. Each block is a 12-byte head, made of its
// length and rectangle, and two words of data. The tests patch by byte offset: 8 is the palette
// block's length, 30 the picture's y and 32 its width.
const Bytes kTim = fromWords({16,
                              0,
                              8,
                              0,
                              /* palette */ 16,
                              0,
                              32,
                              480,
                              2,
                              1,
                              0x7C00,
                              0x01FF,
                              /* pixels */ 16,
                              0,
                              640,
                              256,
                              1,
                              2,
                              0x0101,
                              0x1000});
constexpr VramRect kClutRect{32, 480, 2, 1}, kPixelRect{640, 256, 1, 2};
// The first block places its unit at (10 + 1, 20 - 1), since 0xFFFF is a signed offset of -1. The
// second block starts at byte 32.
const Bytes kImageList = fromWords({2,      0, 0, 0, 0, 0, 0x1100, 0, 10, 20, 1, 0xFFFF, 2, 1, 5, 6, //
                                    0x1101, 0, 0, 0, 0, 0, 1,      1, 9});

TEST(Tim, ReadsWhatTheFormatSaysAndTheWriterAgrees)
{
    // Five spare bytes follow the image, and byteLength must still end at 40.
    const Result<Tim> tim = readTim(joined({kTim, Bytes(5)}));
    ASSERT_OK(tim);
    EXPECT_EQ(tim->bitsPerPixel, 4);
    EXPECT_EQ(tim->byteLength, 40u);
    EXPECT_EQ(tim->clut->rect, kClutRect);
    EXPECT_EQ(tim->image.rect, kPixelRect);
    EXPECT_THAT(*tim->image.palette->colours, ElementsAre(0x7C00, 0x01FF));

    // Four texels share a word, the leftmost in the lowest bits. Mirrored, the first row is
    // "#.#.", or 0x0101. The short second row is filled up on the right before mirroring, so its
    // single mark ends at the far right, as 0x1000.
    const IndexedPicture picture = IndexedPicture::fromArt({".#.#", "#"}, ".#").mirrored();
    EXPECT_EQ(writeTim(4, tim->clut, picture.texelImage(640, 256)), kTim);
}

TEST(Tim, ThePaletteDependsOnTheDepth)
{
    // Returns the palette by value, because the image it belongs to is a temporary.
    const auto paletteAt = [](int bits) {
        return readTim(writeTim(bits, filled({0, 0, 64, 1}), filled({0, 0, 3, 2})))->image.palette;
    };
    EXPECT_EQ(paletteAt(4)->colours->size(), 16u);
    EXPECT_EQ(paletteAt(8)->colours->size(), 64u);
    EXPECT_EQ(paletteAt(16)->depth, TexelDepth::Bits15);
    EXPECT_EQ(paletteAt(16)->colours, nullptr);
    EXPECT_FALSE(paletteAt(24));
}

TEST(Tim, FilteringRecoloursTheClutButNotTheRememberedPalette)
{
    Tim tim = *readTim(kTim);
    tim.filterIndexedPixels();
    // The pixels to be uploaded change while the palette kept with the image does not, so the two
    // must not share storage.
    EXPECT_THAT(tim.clut->pixels, ElementsAre(0x7C00, 0x4CEA));
    EXPECT_EQ(tim.image.palette->colours->at(1), 0x01FF);
}

TEST(Tim, NamesWhatIsWrong)
{
    EXPECT_EQ(readTim(patched(kTim, 2, 1)).error(), "not a TIM image");
    EXPECT_EQ(readTim(patched(kTim, 4, 12)).error(), "TIM pixel mode is not 4, 8, 16 or 24-bit");
    // A block's length counts its own 12-byte head, so 11 cannot be right.
    EXPECT_EQ(readTim(patched(kTim, 8, 11)).error(), "TIM CLUT block length is impossible");
    // With a length of 24 the palette block ends at byte 32, which leaves 8 bytes for an image
    // head of 12.
    EXPECT_EQ(readTim(patched(kTim, 8, 24)).error(), "TIM image block header is truncated");
    EXPECT_EQ(readTim(patched(kTim, 32, 0)).error(), "TIM image block has an empty rectangle");
    // Two units by two rows need 8 bytes and the head 12, but the block says 16.
    EXPECT_EQ(readTimSequence(patched(kTim, 32, 2)).error(), "TIM block is smaller than its rectangle");

    const Bytes archive = writeTimArchive({kTim, Bytes(8), kTim});
    EXPECT_EQ(readTimArchive(Bytes(3)).error(), "a TIM archive without its count");
    // A table of 99 offsets would be longer than the whole archive. Byte 12 below is the third
    // offset, after the count and two others.
    EXPECT_EQ(readTimArchive(patched(archive, 0, 99)).error(), "a TIM archive's offsets run past it");
    EXPECT_EQ(readTimArchive(patched(archive, 12, 999)).error(), "a TIM of an archive lies past it");
    // The eight zero bytes are the second entry, and entries are numbered from 0.
    EXPECT_EQ(readTimArchive(archive).error(), "TIM 1 of an archive: not a TIM image");
}

TEST(Tim, ContainersGiveTheirBlocksInTheGamesOrder)
{
    const VramImage plain = filled({1, 2, 2, 2});
    const Bytes direct = writeTim(16, std::nullopt, plain);
    // An archive gives its last TIM first. Inside a TIM the palette comes before the pixels.
    EXPECT_THAT(rectsOf(readTimArchive(writeTimArchive({kTim, direct}))),
                ElementsAre(plain.rect, kClutRect, kPixelRect));

    // A sequence rounds a block's length down to whole words; a single TIM does not.
    const Bytes oddLength = patched(kTim, 8, 18);
    // The palette's length of 18 counts as 16 here, so the next block is found at byte 24. Read as
    // a single TIM it would be sought at 26. The zero bytes at the end finish the sequence without
    // an error.
    EXPECT_THAT(rectsOf(readTimSequence(joined({oddLength, direct, Bytes(8)}))),
                ElementsAre(kClutRect, kPixelRect, plain.rect));
    EXPECT_TRUE(readTim(oddLength).failed());
}

TEST(Tim, TheScanFindsOnlyPlausiblePictures)
{
    // Three candidates are passed over: the 24-bit image, the 4-bit one without a palette, and the
    // one whose y of 512 lies below VRAM's 512 rows.
    const VramImage image = filled({0, 0, 6, 1});
    const std::vector<Tim> found =
        findTims(joined({Bytes(4), writeTim(24, std::nullopt, image), writeTim(4, std::nullopt, image),
                         patched(kTim, 30, 512), kTim, writeTim(16, std::nullopt, image)}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].image.rect, kPixelRect);
    EXPECT_EQ(found[1].bitsPerPixel, 16);
}

TEST(ImageList, ReadsUpToAnUnknownKind)
{
    EXPECT_THAT(rectsOf(readImageList(kImageList)), ElementsAre(VramRect{11, 19, 2, 1}, VramRect{0, 0, 1, 1}));
    EXPECT_THAT(readImageList(kImageList)->front().pixels, ElementsAre(5, 6));
    EXPECT_EQ(readImageList(patched(kImageList, 32, 0x1200))->size(), 1u);
    EXPECT_EQ(readImageList(Bytes(3)).error(), "an image list is cut short");
    // The second block's head covers bytes 32 to 48, so 47 bytes cut the head and 49 cut its
    // single unit of pixels in half.
    EXPECT_EQ(readImageList(ByteSpan(kImageList).first(47)).error(), "an image list's block is cut short");
    EXPECT_EQ(readImageList(ByteSpan(kImageList).first(49)).error(), "an image list's units are cut short");
}

TEST(VramStream, EachDataSectorBecomesAnImage)
{
    // The rectangle starts at (300 + 20, 10 + 6) and is 256 units wide. From byte 24 come the
    // number of data sectors, 4, and from byte 28 their row counts: 4, 4, 0 and 2.
    Bytes stream = fromWords({0x1201, 0, 300, 10, 20, 6, 256, 0, 0, 0, 1, 0, 4, 0, 4, 4, 0, 2});
    stream.resize(5 * 2048);
    // First byte of the last data sector. The sector with no rows gives no image but still takes
    // its 2048 bytes, so the 2-row image must begin here.
    stream[4 * 2048] = 9;
    const Images images = readVramStream(stream);
    EXPECT_THAT(rectsOf(images),
                ElementsAre(VramRect{320, 16, 256, 4}, VramRect{320, 20, 256, 4}, VramRect{320, 24, 256, 2}));
    EXPECT_EQ(images->back().pixels[0], 9);
    // One byte short of the second data sector: the whole sector before it is kept and no error is
    // raised.
    EXPECT_EQ(readVramStream(ByteSpan(stream).first(3 * 2048 - 1))->size(), 1u);

    EXPECT_EQ(readVramStream(patched(stream, 12, 0xFFFF)).error(), "VRAM stream block is -1 units wide");
    // The counts start at byte 28 of a 2048-byte header, which has room for 1010 of them.
    EXPECT_EQ(readVramStream(patched(stream, 24, 1011)).error(),
              "VRAM stream block's row counts do not fit in its header");
    // Four rows of 256 units fill a sector exactly, so at 512 units they would need two.
    EXPECT_EQ(readVramStream(patched(stream, 12, 512)).error(), "VRAM stream sector holds 4 rows of 512 units");
}

TEST(VramStream, TheFirstHeaderCountsTheBlocks)
{
    // A row of 1024 units takes a whole sector, so the middle block becomes two images and the
    // total is four.
    const Bytes stream = writeVramStream({filled({0, 0, 4, 4}), filled({8, 0, 1024, 2}), filled({16, 0, 4, 4})});
    EXPECT_EQ(readVramStream(stream)->size(), 4u);
    EXPECT_EQ(readVramStream(patched(stream, 20, 2))->size(), 3u);
    // A count of 0 still reads one block.
    EXPECT_EQ(readVramStream(patched(stream, 20, 0))->size(), 1u);
    EXPECT_EQ(readVramStream(patched(stream, 2 * 2048, 0x1100))->size(), 1u);
    // A leading sector of kind 0x1200 adds no image and does not end the stream, although its own
    // count is zero.
    const Bytes emptyHeader = patched(Bytes(2048), 0, 0x1200);
    EXPECT_EQ(readVramStream(joined({emptyHeader, stream}))->size(), 4u);
}

TEST(Images, DamagedFilesEndInASentenceOrInImagesThatCanBeWritten)
{
    Vram vram;
    // Reading alone would not show an image whose pixels and rectangle disagree, so each accepted
    // image is also written. All the runs share one VRAM.
    const auto written = [&](const Images& images) {
        if (images.ok())
            for (const VramImage& image : *images)
                vram.writeImage(image);
        return images.ok();
    };
    const auto filtered = [](const Bytes& bytes) {
        findTims(bytes);
        Result<Tim> tim = readTim(bytes);
        if (tim.ok())
            tim->filterIndexedPixels();
        return tim.ok();
    };
    EXPECT_GT(forEachMutation(kTim, filtered), 0);
    EXPECT_GT(forEachMutation(joined({kTim, kTim}), [&](auto& bytes) { return written(readTimSequence(bytes)); }), 0);
    EXPECT_GT(forEachMutation(writeTimArchive({kTim}), [&](auto& bytes) { return written(readTimArchive(bytes)); }), 0);
    EXPECT_GT(forEachMutation(kImageList, [&](auto& bytes) { return written(readImageList(bytes)); }), 0);
    EXPECT_GT(forEachMutation(writeVramStream({filled({0, 0, 64, 20})}),
                              [&](auto& bytes) { return written(readVramStream(bytes)); }, {.focusLength = 32}),
              0);
}

} // namespace
} // namespace corvath::test
