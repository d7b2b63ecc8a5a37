/*
 * Checks how texture names are parsed and how a window into a texture page is traced back to the
 * uploads beneath it. vramWithUpload supplies one known upload and palette, and fourBitFlags
 * points a window at them, so that each piece's offsets and hashes can be worked out by hand.
 */
#include "graphics/texture/TextureSources.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

TEST(TextureSources, NamesAreTwoHexNumbersJoinedByADash)
{
    // Each number has one to eight hex digits in either case. Nine digits, an empty side, a second
    // dash, a sign or an 0x prefix is refused.
    EXPECT_EQ(parseHexPair("0-0"), (std::pair<u32, u32>{0, 0}));
    EXPECT_EQ(parseHexPair("89abcdef-1F"), (std::pair<u32, u32>{0x89abcdef, 0x1f}));
    for (const std::string_view name : {"123456789-1", "-1", "1-", "1-2-3", "12", "1-0x2", "g-1", "1-+2"})
        EXPECT_FALSE(parseHexPair(name)) << name;
}

/// A 4-bit upload of 16 x 4 texels at unit 64, all of its texels between 2 and 5, and a palette of 16 colours.
Vram vramWithUpload(s16 x = 64)
{
    Vram vram;
    VramImage palette{.rect = {0, 480, 16, 1}};
    for (u16 i = 0; i < 16; ++i)
        palette.pixels.push_back(0x1000 + i * 0x111);
    vram.writeImage(palette);
    // Four texels share a word, the lowest nibble first, so 0x5432 reads as 2, 3, 4, 5.
    vram.writeImage({.rect = {x, 0, 4, 4}, .pixels = std::vector<u16>(16, 0x5432)});
    return vram;
}

TextureFlags fourBitFlags(s32 pageX, s32 pageY = 0)
{
    return encodeTextureFlags({pageX, pageY, TexelDepth::Bits4}, {0, 480});
}

TEST(TextureSources, AWindowFindsTheUploadsItOverlapsWithTheirPalettes)
{
    const Vram vram = vramWithUpload();
    // The corners are inclusive: u 4 to 11 and v 1 to 2 make 8 x 2 texels. The upload's own width
    // stays in 16-bit units, 4, while offsets and the piece's width count texels.
    const std::vector<TextureSourcePiece> pieces =
        findTextureSources(vram, makeTextureRef(fourBitFlags(64), 4, 1, 11, 2));
    ASSERT_EQ(pieces.size(), 1u);
    const TextureSourcePiece& piece = pieces[0];
    EXPECT_EQ((std::array{piece.UploadWidth, piece.UploadHeight}), (std::array{4, 4}));
    EXPECT_EQ((std::array{piece.XInUpload, piece.YInUpload, piece.XInWindow, piece.YInWindow}),
              (std::array{4, 1, 0, 0}));
    EXPECT_EQ((std::array{piece.Width, piece.Height}), (std::array{8, 2}));
    // zlib's CRC-32 of all 16 colours, and of colours 2 to 5, low bytes first.
    EXPECT_EQ(piece.PaletteHash, 0x1712138bu);
    EXPECT_EQ(piece.UsedPaletteHash, 0x2ed626c8u);

    // Row 512 is not folded back onto row 0, where the upload lies.
    EXPECT_THAT(findTextureSources(vram, makeTextureRef(fourBitFlags(64, 512), 0, 0, 15, 3)), testing::IsEmpty());
}

TEST(TextureSources, AnUploadAcrossTheRightEdgeIsFoundFromTheLeft)
{
    // Four units from column 1022 fill 1022, 1023, 0 and 1. The window at column 0 therefore meets
    // the upload's third unit first, at offset 2, and sees two units of it. Direct colour has no
    // palette, hence the hash of 0.
    const Vram vram = vramWithUpload(1022);
    const auto direct = encodeTextureFlags({0, 0, TexelDepth::Bits15}, {});
    const std::vector<TextureSourcePiece> pieces = findTextureSources(vram, makeTextureRef(direct, 0, 0, 3, 3));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].XInUpload, 2);
    EXPECT_EQ(pieces[0].Width, 2);
    EXPECT_EQ(pieces[0].PaletteHash, 0u);
}

} // namespace
} // namespace corvath
