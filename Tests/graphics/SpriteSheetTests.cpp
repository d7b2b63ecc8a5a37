/*
 * Builds small sprite sheets, from 22 words of file data or by hand, and checks the primitives
 * drawn from them. sheetFile makes one valid file in which a test can replace a single word, so
 * each expectation traces back to one changed field. Drawing appends to a shared vector, and
 * diagonalOf reduces a quad to its first and last corner, which is enough to show size, mirroring
 * and texel range. The damage tests rely on the same file, since its sizes decide which value is
 * the first to be refused.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "graphics/sheet/PageIndicator.h"
#include "graphics/sheet/SpriteSheet.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

/// Frame 0 has one part, mirrored sideways; frame 1 has none.
Bytes sheetFile(size_t patchedWord = 0, u16 value = 2)
{
    // Two frames start at bytes 8 and 40. Frame 0 holds a count of 1 and then a part of 28 bytes,
    // words 6 to 19, with u, v, width, height, x (0xFFF7 is -9) and y at its front. Frame 1 is the
    // count of 0 in word 20. The default patch writes the 2 that word 0 already holds and changes
    // nothing.
    std::vector<u16> words{2, 0, 8, 40, 1, 0, 32, 16, 24, 10, 0xFFF7, 5, 0, 0, 0, 48, 481, 330, 768, 1, 0, 0};
    words[patchedWord] = value;
    ByteWriter out;
    out.array<u16>(words);
    return out.take();
}

/// x, y, u and v of the first vertex, then of the last.
std::vector<int> diagonalOf(const GpuPrimitive& quad)
{
    const GpuVertex first = quad.vertices[0], last = quad.vertices[3];
    return {first.x, first.y, first.u, first.v, last.x, last.y, last.u, last.v};
}

TEST(SpriteSheet, DrawsTheFramesOfAFile)
{
    const Result<SpriteSheet> sheet = readSpriteSheet(sheetFile());
    ASSERT_OK(sheet);
    std::vector<GpuPrimitive> out;
    // A scale of 4096 is full size, so 2048 halves the part: x -9 becomes -4 and width 24 becomes
    // 12, giving 96 to 108 around 100.
    EXPECT_EQ(sheet->drawFrame(0, 100, 50, 2048, out), 1);
    // Frame 1 exists without parts, while -1 and 2 lie outside the table; all three draw nothing
    // and add nothing to the vector.
    for (const int nothing : {-1, 1, 2})
        EXPECT_EQ(sheet->drawFrame(nothing, 0, 0, 4096, out), 0);
    sheet->drawFrameMirrored(0, 100, 50, 4096, true, true, out);

    EXPECT_THAT(diagonalOf(out[0]), ElementsAre(108, 52, 31, 16, 96, 57, 55, 26));
    // Flipping both ways turns x -9..15 into 85..109 and y 5..15 into 45..35. The sideways flip
    // cancels the part's own mirror, so u starts at 32 again, and now v starts a texel early, at
    // 15.
    EXPECT_THAT(diagonalOf(out[1]), ElementsAre(85, 45, 32, 15, 109, 35, 56, 25));
    // Unflipped, the sideways part runs backwards as its own mirror lays it, and so starts a texel before.
    sheet->drawFrameMirrored(0, 100, 50, 4096, false, false, out);
    EXPECT_THAT(diagonalOf(out.back()), ElementsAre(115, 55, 31, 16, 91, 65, 55, 26));
    // Removing the extra quad keeps the next one drawn at index 2.
    out.pop_back();
    // The palette word holds 48 / 16 = 3 and row 481. Page column 330 is rounded down to 320,
    // which is 5 * 64, and row 768 sets both 0x10 and 0x800.
    EXPECT_EQ(std::tuple(out[0].command, out[0].clut, out[0].texturePage), std::tuple(0x2D, 481 << 6 | 3, 0x815));
    EXPECT_EQ(sheet->frameBounds(0), (FrameBounds{1, 0, 48, 481, 322, 784}));

    readSpriteSheet(sheetFile(6, 0))->drawFrame(0, 0, 0, 4096, out);
    // A mirrored part starting at u 0 cannot start a texel earlier, so its first corner stays at 0
    // while the last still moves from 24 to 23.
    EXPECT_THAT(diagonalOf(out[2]), ElementsAre(15, 5, 0, 16, -9, 15, 23, 26));
    // The part would span u 250 to 274; the reference is cut at 256 and keeps 6 texels.
    EXPECT_THAT(readSpriteSheet(sheetFile(6, 250))->collectTextureRefs(),
                ElementsAre(TextureRef{encodeTextureFlags({320, 768}, {48, 481}), 250, 16, 6, 10}));
}

TEST(SpriteSheet, APartsLastTwoBytesMirrorItSidewaysAndUpsideDown)
{
    // Word 19 carries two separate bytes: the low one mirrors sideways and the high one upside
    // down.
    for (const auto& [word, sideways, upsideDown] :
         {std::tuple{u16{0x0001}, true, false}, {u16{0x0100}, false, true}, {u16{0x0101}, true, true}}) {
        const Result<SpriteSheet> sheet = readSpriteSheet(sheetFile(19, word));
        ASSERT_OK(sheet);
        const SpritePart& part = sheet->frameParts(0)[0];
        EXPECT_EQ(part.mirrorX, sideways) << word;
        EXPECT_EQ(part.mirrorY, upsideDown) << word;
    }
}

TEST(SpriteSheet, RefusesDamagedFiles)
{
    // Four zero bytes are a complete sheet without frames.
    EXPECT_OK(readSpriteSheet(Bytes(4)));
    EXPECT_EQ(readSpriteSheet(sheetFile(1, 1)).error(), "not a sprite sheet");
    // A table of 21 frames ends at byte 4 + 21 * 2 = 46, beyond the file's 44 bytes; 20 frames
    // would end exactly at 44.
    EXPECT_EQ(readSpriteSheet(sheetFile(0, 21)).error(), "the sprite sheet's frame table runs past its end");
    // From byte 41 only three bytes remain, too few for the two words that open a frame.
    EXPECT_EQ(readSpriteSheet(sheetFile(3, 41)).error(), "a sprite sheet's frame starts past its end");
    EXPECT_EQ(readSpriteSheet(sheetFile(4, 2)).error(), "a sprite sheet's frame runs past its end");
    EXPECT_EQ(readSpriteSheet(sheetFile(4, 0xFFFF)).error(), "a sprite sheet's frame runs past its end");
    // Returns true only for a sheet that was read, after drawing it and collecting its textures,
    // so accepted damage is exercised too.
    const auto use = [](const Bytes& bytes) {
        const Result<SpriteSheet> sheet = readSpriteSheet(bytes);
        std::vector<GpuPrimitive> out;
        if (sheet.ok()) {
            sheet->drawFrame(0, 0, 0, 4096, out);
            sheet->collectTextureRefs();
        }
        return sheet.ok();
    };
    EXPECT_GT(forEachMutation(sheetFile(), use), 0);
}

TEST(SpriteSheet, ButtonsAndOwnImagesAreTagged)
{
    SpriteSheet sheet;
    sheet.addImage({});
    const s16 handle = sheet.addImage({2, 1, {0x8001, 7}});
    EXPECT_EQ(sheet.image(handle)->hash, 0x3774b291b6e8e5b0u);
    // A part's tag can come from its image handle or from its frame and place: here the second
    // part carries the handle, while the third is expected to be tagged 0x80 without having asked
    // for it.
    sheet.setFrame(250, {{}, {.tag = handle}, {}});
    sheet.setFrame(357, {{}});
    std::vector<GpuPrimitive> out;
    sheet.drawFrame(250, 0, 0, 4096, out);
    sheet.drawFrame(357, 0, 0, 4096, out);
    const auto tagged = [](u16 tag, GlyphVariant variant = GlyphVariant::Normal) {
        return AllOf(testing::Field(&GpuPrimitive::textureTag, tag),
                     testing::Field(&GpuPrimitive::shoulderTag, variant));
    };
    EXPECT_THAT(out, ElementsAre(tagged(0), tagged(513), tagged(0x80), tagged(8, GlyphVariant::Shoulder)));
}

TEST(PageIndicator, CentresADotForEveryTwoPages)
{
    SpriteSheet sheet;
    // Each frame's u is its number less 200, so 357 is stored as 157 and stays below 256. Adding
    // 200 to a drawn u tells which frame the quad came from.
    for (const u16 frame : {277, 290, 356, 357})
        sheet.setFrame(frame, {{.u = static_cast<u16>(frame - 200)}});
    std::vector<GpuPrimitive> out;
    PageIndicator{true, 0, 3}.draw(sheet, out);
    PageIndicator{false, 0, 8}.draw(sheet, out);
    PageIndicator{true, 3, 5}.draw(sheet, out);
    std::vector<std::pair<int, int>> drawn;
    for (const GpuPrimitive& quad : out)
        drawn.emplace_back(quad.vertices[0].u + 200, quad.vertices[0].x);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{356, 122}, {277, 151}, {290, 162}, {357, 159}}));
}

} // namespace
} // namespace corvath::test
