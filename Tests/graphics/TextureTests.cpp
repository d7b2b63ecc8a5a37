/*
 * Follows a texture from its packed page and palette words through references, keys, decoding and
 * classification to a sheet of pictures with a text description. The Texture fixture writes one
 * tiny image and its palette, and its tests then change the palette or the view to see which
 * results move. References count texels while VRAM rectangles count 16-bit units, so many
 * expectations convert between the two. The sheet tests go from layout to composed image to text
 * and back.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "graphics/texture/PngSheet.h"
#include "graphics/texture/TexelClassCache.h"
#include "graphics/texture/TextureKey.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

TEST(TextureWords, PackAndUnpack)
{
    constexpr TexturePage page{768, 256, TexelDepth::Bits8};
    // The value is 480 << 14 plus 0x3C: 768 / 64 = 12 in the low four bits, 0x10 for row 256 and
    // 0x20 for 8-bit texels.
    EXPECT_EQ(encodeTextureFlags(page, {0, 480}), 7864380u);
    EXPECT_EQ(decodeTextureFlagsPage(7864380), page);
    EXPECT_EQ(decodeTextureFlagsClut(encodeTextureFlags({}, {1008, 1000})), (ClutPosition{1008, 1000}));
    EXPECT_EQ(encodeTextureFlags({0, 512}, {}), 0x80u);
    // In 0x9D5 the depth bits hold 3, which reads as 15-bit, and bit 0x800 is ignored, leaving the
    // row at 256. The extended decoder keeps that bit, so 0x8D5 survives the round trip below.
    EXPECT_EQ(decodeTexturePage(0x9D5), (TexturePage{320, 256, TexelDepth::Bits15, BlendMode::Subtract}));
    EXPECT_EQ(encodeTexturePage(decodeTexturePageExtended(0x8D5)), 0x8D5);
    // The low six bits, 3, give column 3 * 16 = 48. The rest is 992, which the plain decoder
    // reduces to nine bits, 480.
    EXPECT_EQ(decodeClutWord(0xF803), (ClutPosition{48, 480}));
    EXPECT_EQ(decodeClutWordExtended(0xF803), (ClutPosition{48, 992}));
}

TEST(TextureRef, CoversWholeUnitsOfVram)
{
    const TextureFlags flags = encodeTextureFlags({640, 0, TexelDepth::Bits8}, {});
    // Two 8-bit texels share a unit, so u 3 to 6 touches units 1 to 3 of the page. The last row
    // lies above the first, and the height still comes out as 1.
    EXPECT_EQ(makeTextureRef(flags, 3, 5, 6, 4).vramRect(), (VramRect{641, 5, 3, 1}));
    // The last four numbers describe the whole texture, and they decide the rectangle: -8 texels
    // are -4 units, and 300 texels are 150 units.
    EXPECT_EQ((TextureRef{flags, 0, 0, 1, 1, -8, -2, 300, 9}.vramRect()), (VramRect{636, -2, 150, 9}));
}

TEST(TextureRef, ARegionIsClippedToThePageButRemembersItsWhole)
{
    // The second region is 80 units wide, 320 texels of four bits, and so spills 64 texels into
    // the next page. There its whole begins at -256.
    const VramRegion regions[] = {{{0, 0, 64, 256}, TexelDepth::Bits4, {}},
                                  {{0, 0, 80, 256}, TexelDepth::Bits4, {}},
                                  {{70, 260, 8, 8}, TexelDepth::Bits15, {}}};
    std::vector<TextureRef> listed;
    listRegionsInTexturePage(regions, 0, listed);
    listRegionsInTexturePage(regions, 1, listed);
    EXPECT_THAT(listed, ElementsAre(makePageTextureRef(0), TextureRef{0, 0, 0, 256, 256, 0, 0, 320, 256},
                                    TextureRef{1, 0, 0, 64, 256, -256, 0, 320, 256}));

    std::vector<RegionTextureRef> each;
    regionTextureRefs(regions, each);
    ASSERT_EQ(each.size(), 3u);
    // Unit (70, 260) lies in the page at (64, 256), leaving u 6 and v 4. The flags are 1 for the
    // column, 0x10 for the row and 0x40 for direct colour.
    EXPECT_EQ(each[2].texture, (TextureRef{0x51, 6, 4, 8, 8}));
}

TEST(TextureRef, TouchingRectanglesMerge)
{
    // Corners are inclusive, so column 10 is a gap between first and apart, and one free column is
    // enough to keep them separate.
    const TextureRef first = makeTextureRef(0, 0, 0, 9, 9), apart = makeTextureRef(0, 11, 0, 19, 9);
    const TextureRef otherPage = makeTextureRef(1, 10, 0, 19, 9);
    EXPECT_THAT(mergeTextureRefs({otherPage, apart, first}), ElementsAre(first, apart, otherPage));
    // These two meet only at a corner, and the result is their common bounding box, including area
    // that neither covered.
    EXPECT_THAT(mergeTextureRefs({first, makeTextureRef(0, 10, 10, 19, 19)}), ElementsAre(TextureRef{0, 0, 0, 20, 20}));
    // The third joins the first, which only then reaches the second.
    EXPECT_THAT(mergeTextureRefs({first, makeTextureRef(0, 0, 20, 9, 29), makeTextureRef(0, 5, 5, 6, 25)}),
                ElementsAre(TextureRef{0, 0, 0, 10, 30}));
    // Unlike merging, bounding joins everything with the same flags, gap or not.
    EXPECT_THAT(boundTextureRefs({otherPage, apart, first}), ElementsAre(TextureRef{0, 0, 0, 20, 10}, otherPage));
}

/// A 4 x 2 texture of indices 1 2 1 0 / 0 2 2 1, in red and semi-transparent black.
class Texture : public testing::Test {
protected:
    Texture()
    {
        // Indices sit lowest nibble first: 0x0121 is 1 2 1 0. Palette entry 3, white, is used by
        // no texel, which lets the tests change it without effect.
        vram.writeImage({{64, 0, 1, 2}, {0x0121, 0x1220}});
        setPalette({0, 0x001F, 0x8000, 0x7FFF});
    }

    void setPalette(std::vector<u16> colours) { vram.writeImage({{16, 480, 4, 1}, std::move(colours)}); }

    static TextureRef at(TexturePage page, u8 u = 0, u8 v = 0)
    {
        // One unit wide at every depth: four texels at 4 bits, one at 15 bits.
        return {encodeTextureFlags(page, {16, 480}), u, v, static_cast<u16>(1 << texelShift(page.depth)), 2};
    }

    Vram vram;
    const TextureRef texture = at({64, 0});
};

TEST_F(Texture, ItsKeyDependsOnTexelsAndUsedColoursOnly)
{
    // Both keys were computed with Python's hashlib.
    constexpr TextureKey kKey = 0x559582c8a6b19298;
    EXPECT_EQ(vram.textureKey(texture), kKey);
    EXPECT_EQ(vram.textureKey(at({64, 0, TexelDepth::Bits15})), 0xc310f10e6b616c3fu);

    vram.writeExtraRows({{515, 800, 1, 2}, {0x0121, 0x1220}});
    // The same two words, now at (515, 800), are u 12 / 4 = 3 units and v 32 rows into the page at
    // (512, 768). The key does not depend on the place.
    EXPECT_EQ(vram.textureKey(at({512, 768}, 12, 32)), kKey);
    // Red 0x1C and 0x1F share their upper three bits, 111, and give one key; 0x1B has 110 and
    // gives another. The changed entry 3 is unused.
    setPalette({0, 0x001C, 0x8000, 0x1234});
    EXPECT_EQ(vram.textureKey(texture), kKey);
    setPalette({0, 0x001B, 0x8000, 0x7FFF});
    EXPECT_NE(vram.textureKey(texture), kKey);
    // Red is restored here, so only the lost semi-transparency bit of entry 2 can change the key.
    setPalette({0, 0x001F, 0, 0x7FFF});
    EXPECT_NE(vram.textureKey(texture), kKey);
}

TEST_F(Texture, DecodesThroughItsPalette)
{
    const auto firstRow = [](const RgbaImage& image) { return Bytes(image.texels.begin(), image.texels.begin() + 16); };
    const Bytes blended{255, 0, 0, 255, 0, 0, 0, 128, 255, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(firstRow(decodeTextureWithBlend(vram, texture)), blended);
    EXPECT_EQ(firstRow(decodeWholeTexturePage(vram, {64, 0}, {16, 480})), blended);
    // Byte 7 is the second texel's alpha: semi-transparent black is fully opaque here, where the
    // blending decoder gives 128.
    EXPECT_EQ(decodeTexture(vram, texture).texels[7], 255);
    // 0x0420 has green 1 and blue 1, which widen to 8. Index 2 lies past this two-colour palette
    // and decodes as transparent.
    EXPECT_EQ(firstRow(decodeTextureWithPalette(vram, texture, std::vector<u16>{0, 0x0420})),
              (Bytes{0, 8, 8, 255, 0, 0, 0, 0, 0, 8, 8, 255, 0, 0, 0, 0}));

    // The whole starts 256 texels, or 64 units, left of page column 128, which is the texture at
    // 64. Its 4 x 2 size is decoded, not the 1 x 1 window.
    const TextureRef fromNextPage{at({128, 0}).flags, 0, 0, 1, 1, -256, 0, 4, 2};
    EXPECT_EQ(decodeTexture(vram, fromNextPage).texels, decodeTexture(vram, texture).texels);
    // Rows 1023 and 1024 are asked for. Wrapping the second to row 0 would fetch the texture's own
    // word at column 64, so the eight zero bytes show that it does not wrap.
    EXPECT_EQ(decodeTexture(vram, at({0, 768, TexelDepth::Bits15}, 64, 255)).texels, Bytes(8));
}

TEST_F(Texture, IsClassifiedByTheTexelsThatItUses)
{
    TexelClassCache cache;
    cache.bindVram(vram);
    EXPECT_EQ(cache.classify(texture.flags, {0, 0, 3, 1}, 0, false), kAllTexelClasses);
    // Texels 2 and 3 are red and transparent. Transparent ones count for nothing in this cache,
    // which is why a blank window below yields 0.
    EXPECT_EQ(cache.classify(texture.flags, {2, 0, 3, 0}, 0, false), kOpaqueTexels);
    EXPECT_EQ(cache.classify(texture.flags, {2, 0, 3, 0}, 0, true), kAllTexelClasses);
    EXPECT_EQ(cache.classify(texture.flags, {4, 1, 4, 1}, 0, false), 0);
    // A margin of 1 around texel 4 reaches texel 3 of the second row, which is red.
    EXPECT_EQ(cache.classify(texture.flags, {4, 1, 4, 1}, 1, false), kOpaqueTexels);
    const TextureFlags direct = at({64, 0, TexelDepth::Bits15}).flags;
    EXPECT_EQ(cache.classify(direct, {0, 0, 250, 9}, 0, false), kOpaqueTexels);
    // The texels there are blank, but the margin of 8 takes the window to column 258, past the
    // page's 255, and the answer is every class.
    EXPECT_EQ(cache.classify(direct, {20, 20, 250, 29}, 8, false), kAllTexelClasses);

    TexelClassCache withTransparent(kAllTexelClasses | kTransparentTexels);
    withTransparent.bindVram(vram);
    EXPECT_EQ(withTransparent.classify(texture.flags, {4, 1, 4, 1}, 0, false), kTransparentTexels);
    EXPECT_EQ(withTransparent.classify(texture.flags, {4, 1, 4, 1}, 1, false), kOpaqueTexels | kTransparentTexels);
    EXPECT_EQ(withTransparent.classify(direct, {20, 20, 250, 29}, 8, false), kAllTexelClasses | kTransparentTexels);

    // Entries 1 and 2 now both have bit 15 set and the others are transparent, so no opaque colour
    // is left to report.
    setPalette({0, 0x8001, 0x8000, 0});
    cache.bindVram(vram);
    EXPECT_EQ(cache.classify(texture.flags, {2, 0, 3, 0}, 0, true), kSemiTransparentTexels);
}

KeyedPicture plain(TextureKey key, u32 width, u32 height)
{
    // Each byte is the key's low byte, so a texel in a composed sheet tells which picture it came
    // from.
    return {key, {width, height, Bytes(width * height * 4, static_cast<u8>(key))}};
}

TEST(PngSheet, PicturesAreShelvedComposedAndDescribed)
{
    const std::vector pictures{plain(1, 100, 50), plain(2, 100, 50), plain(1, 9, 9), plain(0xAB, 100, 50)};
    const SheetDescription sheet = layOutSheet(pictures);
    // Pictures are kept one texel apart: the second starts at 100 + 1 and the next shelf at 50 +
    // 1. The third picture repeats key 1 and is left out, although its size differs.
    EXPECT_EQ(sheet, (SheetDescription{201, 101, {{1, 0, 0, 100, 50}, {2, 101, 0, 100, 50}, {0xAB, 0, 51, 100, 50}}}));
    EXPECT_EQ(layOutSheet(std::vector{plain(1, 300, 10), plain(2, 1, 1)}).pictures[1].y, 11);

    const RgbaImage image = composeSheet(sheet, pictures);
    const auto at = [&](int x, int y) { return image.texels[(y * 201 + x) * 4]; };
    // Columns 100 and row 50 are the gaps and stay 0.
    EXPECT_THAT((Bytes{at(99, 49), at(100, 0), at(200, 49), at(0, 50), at(0, 100)}), ElementsAre(1, 0, 2, 0, 0xAB));

    const std::string text = writeSheetDescription(sheet);
    EXPECT_THAT(text, testing::EndsWith("\n00000000000000ab\t0\t51\t100\t50\n"));
    // The added line has the key in capitals and a carriage return. It parses, but repeats a key,
    // and the first entry stands.
    EXPECT_EQ(*readSheetDescription(text + "00000000000000AB\t1\t1\t1\t1\r\n"), sheet);
    EXPECT_GT(forEachMutation(asBytes(text), [](auto& bytes) { return readSheetDescription(asText(bytes)).ok(); }), 0);
}

TEST(PngSheet, ADescriptionsFaultIsNamedWithItsLine)
{
    const std::string start = "# comment\n\nsheet\t4096\t4096\n", key = "0123456789abcdef";
    const std::string badSheet = "line 1: a sheet starts with \"sheet\", its width and its height";
    const std::string badPicture = "line 4: a picture is its key, x, y, width and height";
    const std::string outside = "line 4: the picture lies outside the sheet";
    const std::pair<std::string, std::string> cases[] = {
        {start, ""},
        {"# nothing\n", "the sheet's size is missing"},
        {"sheet\t0\t1", badSheet},
        {"sheet\t1\t4097", badSheet},
        {start + "sheet\t1\t1", badPicture},
        {start + key.substr(1) + "\t0\t0\t1\t1", badPicture},
        {start + key + "\t0\t0\t1\t1\t", badPicture},
        {start + key + "\t4294967296\t0\t1\t1", badPicture},
        {start + key + "\t-1\t0\t1\t1", outside},
        {start + key + "\t0\t4096\t1\t1", outside},
        {start + key + "\t2147483647\t0\t2\t1", outside},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(readSheetDescription(text).error(), error) << text;
}

} // namespace
} // namespace corvath::test
