/*
 * Draws one 16 by 16 texel, 4-bit texture from VRAM, with its own texels or with a 32 by 32
 * picture from a texture pack in its place, and reads pixels back to tell which was shown. The
 * fixture writes texture and palette into `vram`; a drawing test names the pack's file after the
 * texture's key, configures `packs`, waits for the index and follows VRAM before it draws. Drawing
 * goes through the mirror, so a change to `vram` needs another follow to show. The last tests ask
 * the mirror and the replacement tables directly.
 */
#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "graphics/texture/TextureDecoding.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using platform::Image, platform::Size;

constexpr Colour15 kRed = 0x001F;
constexpr Colour15 kBlue = 0x7C00;
constexpr Rgba kLeftColour{200, 40, 90, 255};
constexpr Rgba kRightColour{10, 200, 30, 255};

void writePalette(Vram& vram, Colour15 first)
{
    // Only entry 1 reaches the picture, as the texture's texels all hold index 1; the other
    // entries are a dark grey.
    VramImage palette{.rect = {0, 480, 16, 1}, .pixels = std::vector<u16>(16, 0x0421)};
    palette.pixels[1] = first;
    vram.writeImage(palette);
}

/// Twice the texture's size: its left half in one colour, its right half in another.
Bytes replacementPicture()
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Rgba& colour = x < 16 ? kLeftColour : kRightColour;
            rgba.insert(rgba.end(), colour.begin(), colour.end());
        }
    }
    return *platform::encodePng({32, 32}, rgba);
}

struct TextureReplacement : GpuTest {
    static constexpr Size kScreen{16, 16};

    void SetUp() override
    {
        GpuTest::SetUp();
        mirror_.emplace();
        writePalette(vram, kRed);
        // Four VRAM words of four 4-bit texels each make a row of 16, and 0x1111 gives all four
        // index 1, so the whole texture shows palette entry 1.
        vram.writeImage({.rect = {64, 0, 4, 16}, .pixels = std::vector<u16>(64, 0x1111)});
    }

    static TextureRef use()
    {
        return makeTextureRef(encodeTextureFlags({64, 0, TexelDepth::Bits4}, {0, 480}), 0, 0, 15, 15);
    }

    /// Twice, so that loads and captures started in the first frame finish in the second.
    void followTwice()
    {
        const TextureRef uses[] = {use()};
        mirror().FollowVramWithReplacements(packs, gpu().maxTextureSize(), vram, {.Extra = uses});
        packs.WaitForTexturePackLoads(-1);
        mirror().FollowVramWithReplacements(packs, gpu().maxTextureSize(), vram, {.Extra = uses});
        packs.WaitForTextureCaptureWrites();
    }

    Image draw()
    {
        const ScreenQuad quad = ScreenQuad::fromCoords(
            0, 0, 16, 16, {.page = {64, 0, TexelDepth::Bits4}, .clut = {0, 480}}, 0, 0, kNeutralColour);
        // The 16 by 16 screen fills 32 by 32 pixels, so each texel covers 2 by 2 of them and each
        // pixel of the replacement exactly one.
        platform::Texture target({"Target", {32, 32}});
        gpu().clear(target, platform::kBlack);
        AddScreenDrawPass(gpu(), nullptr, &mirror(), {{&quad, 1}}, target, target.bounds(), kScreen);
        return target.readImage();
    }

    /// The texture on a quad of the field's scene, ten pixels to a texel, about the middle of a 320 x 224 picture.
    Image drawScene()
    {
        // A corner as far off as the projection distance lands at one pixel to the unit, so the
        // quad reaches 80 pixels each way from (160, 112): x from 80 to 240, y from 32 to 192.
        constexpr float kDistance = 100, kHalf = 80;
        FScreenDrawListData data;
        data.Objects.emplace_back();
        data.ProjectionDistance = kDistance;
        FFieldPolygon polygon{use().flags};
        polygon.SetWindow({0, 0, 15, 15});
        data.DynamicPolygons.push_back(polygon);
        data.Colors.push_back({0x808080, 0x808080, 0x808080, 0x808080});
        // Two triangles that share the edge between corners 1 and 2. Bit 0 of a corner means right
        // and bit 1 bottom: corner 3 lies at (80, 80) with texture coordinates (16, 16).
        for (const int corner : {0, 1, 2, 1, 3, 2}) {
            const float right = corner & 1, bottom = corner >> 1;
            data.Order.push_back(static_cast<u32>(data.Order.size()));
            data.DynamicCorners.push_back({{(2 * right - 1) * kHalf, (2 * bottom - 1) * kHalf, kDistance},
                                           0,
                                           16 * right,
                                           16 * bottom,
                                           0,
                                           static_cast<u32>(corner)});
        }
        data.Passes.push_back({.Count = 6, .Kind = DrawPassKind::OpaqueTexels});
        platform::Texture target({"Target", {320, 224}});
        AddFieldScenePasses(gpu(), FFieldStaticScene{}, mirror(), data, target, target.bounds());
        return target.readImage();
    }

    FVramMirror& mirror() { return *mirror_; }

    // Members are destroyed in reverse order, so the mirror and the packs are gone before the
    // folder that the packs work in.
    TemporaryFolder folder;
    FTexturePacks packs;
    Vram vram;

private:
    std::optional<FVramMirror> mirror_;
};

TEST_F(TextureReplacement, APictureIsDrawnAtItsOwnSizeOverItsTextureAndFollowsItsPalette)
{
    // The key takes in the palette, so this file belongs to the texture only while entry 1 is red.
    folder.write(formatHexKey(vram.textureKey(use())) + ".png", replacementPicture());
    mirror().FollowVram(vram);
    EXPECT_EQ(pixelAt(draw(), 0, 0), (Rgba{255, 0, 0, 255}));

    packs.Configure({folder.path(), true, false, 255});
    packs.WaitForTexturePackIndex();
    followTwice();
    const Image replaced = draw();
    // Neighbouring columns on either side of the picture's middle: exact colours here mean that
    // the halves do not blend at their edge.
    EXPECT_EQ(pixelAt(replaced, 15, 0), kLeftColour);
    EXPECT_EQ(pixelAt(replaced, 16, 31), kRightColour);

    // Another palette gives another key, with no picture of its own: the picture follows the change of colour.
    writePalette(vram, kBlue);
    followTwice();
    EXPECT_THAT(pixelAt(draw(), 0, 0), isNear({0, 0, 255, 255}));

    // With replacement and capture both off the game's own texels come back.
    writePalette(vram, kRed);
    followTwice();
    EXPECT_EQ(pixelAt(draw(), 15, 0), kLeftColour);
    packs.Configure({folder.path(), false, false, 255});
    followTwice();
    // The plain follow brings the mirror up to `vram` without replacements.
    mirror().FollowVram(vram);
    EXPECT_EQ(pixelAt(draw(), 15, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(TextureReplacement, TheFieldSceneDrawsThePictureInPlaceOfItsTexture)
{
    folder.write(formatHexKey(vram.textureKey(use())) + ".png", replacementPicture());
    mirror().FollowVram(vram);
    EXPECT_EQ(pixelAt(drawScene(), 155, 112), (Rgba{255, 0, 0, 255}));

    packs.Configure({folder.path(), true, false, 255});
    packs.WaitForTexturePackIndex();
    followTwice();
    const Image replaced = drawScene();
    // Pixel 155 falls on texel (155 - 80) / 10 = 7.5, in the left half of the picture, and 165 on
    // 8.5, in the right.
    EXPECT_EQ(pixelAt(replaced, 155, 112), kLeftColour);
    EXPECT_EQ(pixelAt(replaced, 165, 112), kRightColour);
}

TEST_F(TextureReplacement, WithNothingOnNothingIsDoneAndACaptureIsTheTexturesOwnTexels)
{
    const TextureRef uses[] = {use()};
    mirror().FollowVramWithReplacements(packs, gpu().maxTextureSize(), vram, {.Extra = uses});
    EXPECT_TRUE(mirror().FollowVram(vram)); // The call above followed nothing.

    packs.Configure({folder.path(), false, true, 255});
    // Its last wait is for the capture's file, which is read straight afterwards.
    followTwice();
    const fs::path captured = folder / "original/captured" / (formatHexKey(vram.textureKey(use())) + ".png");
    const auto file = readFileIfPresent(captured);
    ASSERT_TRUE(file.ok() && *file);
    EXPECT_EQ(platform::decodeImage(**file, 256)->rgba, decodeTexture(vram, use()).texels);
}

TEST_F(TextureReplacement, TexturesThatReadWhatTheGpuDrawsAreNeverReplaced)
{
    // The first area runs past the 1024 columns of VRAM: 1020 + 8 is 1028, so its last four
    // columns wrap round to x 0 to 3, which the texture at page 0 reads.
    mirror().GpuDrawnAreas = {VramRect{1020, 0, 8, 8}, VramRect{0, 480, 16, 1}};
    const auto use = [](s32 pageX, TexelDepth depth, ClutPosition clut) {
        return makeTextureRef(encodeTextureFlags({pageX, 0, depth}, clut), 0, 0, 15, 7);
    };
    const struct {
        TextureRef texture;
        bool modelUse;
        bool touches;
    } cases[] = {
        {use(0, TexelDepth::Bits15, {}), false, true}, // Across the right edge of VRAM.
        {use(128, TexelDepth::Bits15, {}), false, false},
        {use(128, TexelDepth::Bits4, {0, 480}), false, true}, // Its palette is drawn.
        {use(128, TexelDepth::Bits4, {0, 480}), true, false}, // A model brings its own palette.
        {use(128, TexelDepth::Bits8, {16, 481}), false, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(mirror().TouchesGpuDrawnArea(each.texture, each.modelUse), each.touches) << each.texture.flags;
}

/// `count` pictures of `size`, each over its own page and palette.
std::vector<FTextureReplacement> replacementsOf(int count, Size size)
{
    std::vector<FTextureReplacement> list;
    for (int i = 0; i < count; ++i) {
        auto picture = std::make_shared<FTexturePicture>(
            FTexturePicture{size.width, size.height, std::vector<u8>(size.area() * 4, u8(i))});
        // The entries differ in their palettes, 64 to a row: entry 39 takes x = 16 * 39 = 624 in
        // row 0.
        const TextureFlags flags = encodeTextureFlags({64, 0, TexelDepth::Bits15}, {16 * (i % 64), i / 64});
        list.push_back({makeTextureRef(flags, 0, 0, 15, 15), picture, nullptr});
    }
    return list;
}

TEST_F(TextureReplacement, TheTablesStopAtTheLargestTextureAndLeaveTheRestUnreplaced)
{
    // At 512 texels the atlas holds 8 rows of 128 blocks, and the maps texture 32 maps.
    FTextureReplacementTables tables(512);
    // A block is 8192 / 128 = 64 pixels wide, so a picture of 512 takes 8 by 8 = 64 of the 1024
    // blocks: 16 pictures fill the atlas, and a 17th is left out without an error.
    tables.Update(replacementsOf(16, {512, 512}));
    EXPECT_EQ(tables.AtlasRows(), 8);
    EXPECT_EQ(tables.LiveMaps(), 16u);
    tables.Update(replacementsOf(17, {512, 512}));
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    EXPECT_EQ(tables.LiveViews(), 16u);

    // Small pictures leave room in the atlas, so here the limit of 32 maps decides, and eight of
    // the 40 go unreplaced.
    tables.Update(replacementsOf(40, {16, 16}));
    EXPECT_EQ(tables.LiveMaps(), 32u);
    EXPECT_EQ(tables.Atlas().size(), (Size{8192, 512}));
    EXPECT_LE(tables.RegionMaps().size().height, 512);

    tables.Update({});
    EXPECT_EQ(tables.ReplacementMask(), 7u);
    EXPECT_EQ(tables.ReplacementCount(), 0u);
}

} // namespace
} // namespace corvath::test
