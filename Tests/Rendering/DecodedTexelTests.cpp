#include "Pictures.h"
#include "Rendering/DecodedTexels.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "Rendering/Field/FieldScreenUnits.h"
#include "graphics/colour/Colour15.h"
#include "graphics/texture/TextureWords.h"
#include "graphics/vram/Vram.h"

namespace corvath::test {
namespace {

using platform::Image, platform::Size;

constexpr Size kPicture{320, 224};
constexpr float kDistance = 100;

const Colour15 kRed = makeColour15(31, 0, 0), kGreen = makeColour15(0, 31, 0), kBlue = makeColour15(0, 0, 31);

/// 4-bit texels on the page at x 704, or at x 704 and y 512 in the extra rows, through the palette at `clutY`.
TextureFlags FourBitTexture(int clutY, bool extraRows = false)
{
    return encodeTextureFlags(decodeTexturePageExtended(0x00B | (extraRows ? 0x800 : 0)),
                              decodeClutWordExtended(static_cast<u32>(clutY) << 6));
}

/// Rows of quads of `size` pixels from the top left, one for each texture, each showing texels 0 to 3 across and
/// down.
FScreenDrawListData SceneOf(std::span<const FFieldPolygon> polygons, int size = 40)
{
    const int across = kPicture.width / size;
    FScreenDrawListData data;
    data.Objects.emplace_back();
    data.ProjectionDistance = kDistance;
    data.BackdropColor = {0, 0, 0, 1};
    for (const FFieldPolygon& polygon : polygons) {
        const u32 number = static_cast<u32>(data.DynamicPolygons.size());
        const auto side = static_cast<float>(size);
        const float x0 = -160.0f + side * static_cast<float>(static_cast<int>(number) % across);
        const float y0 = -112.0f + side * static_cast<float>(static_cast<int>(number) / across);
        const auto corner = [&](float dx, float dy, u32 index) {
            return FFieldCorner{{x0 + dx, y0 + dy, kDistance}, number, dx * 4 / side, dy * 4 / side, 0, index};
        };
        const std::array corners{corner(0, 0, 0), corner(side, 0, 1), corner(0, side, 2), corner(side, side, 3)};
        data.Passes.push_back(
            {.First = static_cast<u32>(data.Order.size()), .Count = 6, .Kind = DrawPassKind::OpaqueTexels});
        for (const u32 index : {0, 1, 2, 1, 3, 2}) {
            data.Order.push_back(static_cast<u32>(data.DynamicCorners.size()));
            data.DynamicCorners.push_back(corners[index]);
        }
        data.DynamicPolygons.push_back(polygon);
        data.Colors.push_back({0x808080, 0x808080, 0x808080, 0x808080});
    }
    return data;
}

FFieldPolygon Textured(TextureFlags texture, TexelBounds window = {0, 0, 3, 3})
{
    FFieldPolygon polygon{texture};
    polygon.SetWindow(window);
    return polygon;
}

struct DecodedTexels : GpuTest {
    /// With `kept`, the scene's buffers are kept from one drawing to the next.
    Image draw(const FVramMirror& mirror, const FScreenDrawListData& data, FKeptSceneBuffers* kept = nullptr)
    {
        platform::Texture target({"Target", kPicture});
        mirror.RunEnqueuedDraws(gpu());
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering(kPicture), kept);
        return target.readImage();
    }

    /// As a mirror draws it that has never decoded a texel.
    Image drawAnew(const Vram& vram, const FScreenDrawListData& data)
    {
        FVramMirror fresh;
        fresh.FollowVram(vram);
        return draw(fresh, data);
    }

    FFieldStaticScene scene;
};

// One mirror draws the same scene while what its textures read changes in every way that VRAM can change: a palette
// entry, a page's indices, rows of the extra rows that VRAM notes no change in, a wider window of a texture already
// decoded, a pass drawing into VRAM and an upload that takes it back. Each picture is the one that a mirror that has
// never decoded a texel draws, whether or not the scene's buffers are kept from one drawing to the next.
TEST_F(DecodedTexels, EveryChangeToWhatATextureReadsShowsInTheNextPicture)
{
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "kept buffers" : "buffers of each drawing");
        FKeptSceneBuffers keptBuffers;
        FKeptSceneBuffers* const kept = keeps ? &keptBuffers : nullptr;
        Vram vram;
        vram.writeImage({VramRect::of(0, 480, 4, 1), {kRed, kGreen, kBlue, kGreen}});
        vram.writeExtraRows({VramRect::of(0, 600, 4, 1), {kBlue, kRed, kGreen, kRed}});
        vram.writeImage({VramRect::of(704, 0, 1, 4), {0x3210, 0x0123, 0x2301, 0x1032}});
        vram.writeExtraRows({VramRect::of(704, 512, 1, 4), {0x0123, 0x3210, 0x1032, 0x2301}});
        const std::array polygons{Textured(FourBitTexture(480)), Textured(FourBitTexture(600, true), {0, 0, 1, 1})};
        FScreenDrawListData data = SceneOf(polygons);
        FVramMirror mirror;
        mirror.FollowVram(vram);

        const auto expectAsDrawnAnew = [&](const char* step) {
            SCOPED_TRACE(step);
            const Image image = draw(mirror, data, kept);
            EXPECT_EQ(image.rgba, drawAnew(vram, data).rgba);
            return image;
        };
        expectAsDrawnAnew("first");
        // The mirror now keeps what it uploads, and tells the changes apart.
        vram.writeImage({VramRect::of(0, 0, 1, 1), {kGreen}});
        mirror.FollowVram(vram);
        const Image first = expectAsDrawnAnew("unrelated");
        vram.writeImage({VramRect::of(1, 480, 1, 1), {kBlue}});
        mirror.FollowVram(vram);
        EXPECT_NE(expectAsDrawnAnew("palette").rgba, first.rgba);
        vram.writeImage({VramRect::of(704, 2, 1, 1), {0x1111}});
        mirror.FollowVram(vram);
        expectAsDrawnAnew("indices");
        vram.writeExtraRows({VramRect::of(704, 513, 1, 1), {0x2222}});
        mirror.FollowVram(vram);
        expectAsDrawnAnew("extra rows");
        data.DynamicPolygons[1].SetWindow({0, 0, 3, 3});
        expectAsDrawnAnew("wider window");

        mirror.GpuDrawnAreas = {VramRect::of(704, 0, 1, 2)};
        mirror.EnqueueDraw([](platform::Gpu& gpu, platform::Texture& texture) {
            AddFieldScreenUnitsPass(gpu, nullptr, texture, {.X0 = 704, .Y0 = 0, .X1 = 705, .Y1 = 2, .Brightness = 128});
        });
        const Image drawnOver = draw(mirror, data, kept);
        // The first quad's top two texel rows now take palette entry 0, which is red, where they took 1 and 3.
        EXPECT_EQ(Rgba(pixelAt(drawnOver, 15, 5)), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(Rgba(pixelAt(drawnOver, 5, 15)), (Rgba{255, 0, 0, 255}));
        vram.writeImage({VramRect::of(0, 0, 1, 1), {kBlue}});
        mirror.FollowVram(vram);
        expectAsDrawnAnew("upload over what a pass drew");
    }
}

// Each quad's palette is a texture of its own, more than there are tiles for: the textures are read from VRAM.
TEST_F(DecodedTexels, MoreTexturesThanTilesAreReadFromVram)
{
    Vram vram;
    vram.writeImage({VramRect::of(704, 0, 1, 4), std::vector<u16>(4, 0x1111)});
    std::vector<FFieldPolygon> polygons;
    for (int clut = 0; clut < static_cast<int>(FDecodedTexels::kTileCount) + 1; ++clut) {
        const Colour15 colour = makeColour15(clut % 32, clut / 32 * 4, 31 - clut % 32);
        vram.writeImage({VramRect::of(0, 256 + clut, 2, 1), {kRed, colour}});
        polygons.push_back(Textured(FourBitTexture(256 + clut)));
    }
    const FScreenDrawListData data = SceneOf(polygons, 10);
    FVramMirror mirror;
    mirror.FollowVram(vram);
    const Image image = draw(mirror, data);
    for (const int quad : {0, 64, 127, 128}) {
        const Colour15 colour = makeColour15(quad % 32, quad / 32 * 4, 31 - quad % 32);
        const auto channel = [](int five) { return five << 3 | five >> 2; };
        EXPECT_EQ(Rgba(pixelAt(image, quad % 32 * 10 + 5, quad / 32 * 10 + 5)),
                  (Rgba{channel(colour & 31), channel(colour >> 5 & 31), channel(colour >> 10 & 31), 255}))
            << "quad " << quad;
    }
}

TEST(TexelUses, EachTextureTakesTheWindowsOfAllItsPolygonsAndARepeatingOneItsWholePage)
{
    const TextureFlags fourBit = FourBitTexture(480), otherPalette = FourBitTexture(481);
    const TextureFlags direct = encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(480 << 6));
    const TextureFlags directOtherPalette = encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(7 << 6));
    FFieldPolygon repeating = Textured(otherPalette, {4, 0, 0xFE, 0xFE});
    repeating.Flags = FFieldPolygon::kRepeatingWindow;
    const std::vector<FFieldPolygon> polygons{
        Textured(fourBit, {8, 2, 11, 5}), FFieldPolygon{},
        Textured(fourBit, {12, 9, 4, 3}), repeating,
        Textured(direct, {0, 0, 1, 1}),   Textured(directOtherPalette, {6, 6, 7, 7})};
    std::vector<FTexelUse> expected{{DecodedTexelKey(fourBit), 4, 2, 12, 9},
                                    {DecodedTexelKey(otherPalette), 0, 0, 255, 255},
                                    {DecodedTexelKey(direct), 0, 0, 7, 7}};
    std::ranges::sort(expected, {}, &FTexelUse::Key);
    EXPECT_EQ(TexelUsesOf(polygons), expected);
    EXPECT_EQ(DecodedTexelKey(direct), DecodedTexelKey(directOtherPalette));
    EXPECT_NE(DecodedTexelKey(fourBit), DecodedTexelKey(otherPalette));
    EXPECT_EQ(MergeTexelUses(TexelUsesOf(std::span(polygons).first(2)), TexelUsesOf(std::span(polygons).subspan(2))),
              expected);
}

TEST(TexelUses, AChangedAreaMarksTheCellsItCoversAcrossVramsEdges)
{
    FVramChanges changes{};
    MarkVramChanges(changes, VramRect::of(1016, 1020, 24, 5));
    FVramChanges expected{};
    for (const size_t row : {127, 0})
        expected[row] = u64{1} << 63 | 1;
    EXPECT_EQ(changes, expected);
    FVramChanges wide{};
    MarkVramChanges(wide, VramRect::of(8, 0, 1020, 1));
    EXPECT_EQ(wide[0], ~u64{0});
}

} // namespace
} // namespace corvath::test
