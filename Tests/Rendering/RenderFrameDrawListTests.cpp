#include "Rendering/WorldMap/RenderFrameDrawList.h"
#include "graphics/texture/TexelClassCache.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::FloatEq;

/// A quad strip over texels `u0` to `u1` of a texture that wraps at 128.
DepthPrimEntry strip(float u0, float u1)
{
    DepthPrimEntry entry;
    entry.kind = 2;
    entry.vertexCount = 4;
    entry.split = 128;
    entry.positions = {FloatVector{0, 0, 100}, {100, 0, 100}, {0, 50, 100}, {100, 50, 100}};
    entry.texels = {DepthPrimEntry::Texel{u0, 0}, {u1, 0}, {u0, 63}, {u1, 63}};
    entry.texelBounds = {0, 0, 127, 63};
    return entry;
}

TEST(RenderFrameStrips, AStripThatEndsAtTheWrapIsOnePieceAndOneThatCrossesItTwo)
{
    std::array<FramePiece, 2> pieces;
    EXPECT_EQ(SplitWrappedStrip(strip(0, 128), 0, pieces), 1);
    EXPECT_THAT(pieces[0].Positions[1].x, FloatEq(100));
    EXPECT_EQ(pieces[0].Box, (TexelBounds{0, 0, 127, 63}));

    ASSERT_EQ(SplitWrappedStrip(strip(0, 128), 32, pieces), 2);
    // Three quarters of the strip lie before the wrap, from texel 32 to 128; the rest starts again at 0.
    EXPECT_THAT(pieces[0].Texels[0].u, FloatEq(32));
    EXPECT_THAT(pieces[0].Texels[1].u, FloatEq(128));
    EXPECT_THAT(pieces[0].Positions[1].x, FloatEq(75));
    EXPECT_EQ(pieces[0].Positions[1], pieces[1].Positions[0]);
    EXPECT_EQ(pieces[0].Positions[3], pieces[1].Positions[2]);
    EXPECT_THAT(pieces[1].Texels[1].u, FloatEq(32));
    EXPECT_EQ(pieces[1].Box, (TexelBounds{0, 0, 31, 63}));
    EXPECT_EQ(SplitWrappedStrip(strip(10, 10), 0, pieces), 0);
}

struct RenderFrameBuild : testing::Test {
    RenderFrame frame;
    FieldSettings settings;
    FScreenDrawListData data;
    std::vector<PolygonRecord> records;
    std::vector<StripSlot> slots;

    RenderFrameBuild()
    {
        frame.projection = 256;
        frame.centreY = 140;
        frame.wrapWidth = 32768;
        frame.depthShift = 320;
        frame.records.resize(2);
        settings.sorting = FieldSorting::PaintersOrder;
    }

    void build(const InterpolatedFrame* blend = nullptr)
    {
        BuildRenderFrameDrawList(
            {.Frame = frame, .Blend = blend, .Settings = settings, .Data = data, .Records = records, .Slots = &slots});
    }
};

TEST_F(RenderFrameBuild, TheWorldMapsLinesStretchOverThePicturesAndTheScreenHasATransformOfItsOwn)
{
    build();
    EXPECT_THAT(data.ProjectionDistance, FloatEq(224.0f * 256 / 216));
    ASSERT_EQ(data.Objects.size(), 3u);
    // g = (140 - 108) / 256. Without a blend of as many records every record is the identity, and so is drawn
    // through the screen's shift alone.
    const FloatTransform& screen = data.Objects[2];
    EXPECT_EQ(data.Objects[0], screen);
    EXPECT_THAT(screen.rows[0][0], FloatEq(1));
    EXPECT_THAT(screen.rows[1][2], FloatEq(0.125f));
    EXPECT_THAT(screen.rows[2][2], FloatEq(1));
}

TEST_F(RenderFrameBuild, APrimitivesKindGivesItsPolygonsFlagsAndPlace)
{
    DepthPrimEntry sprite;
    sprite.kind = 3;
    sprite.vertexCount = 4;
    sprite.textured = true;
    sprite.key = 100;
    sprite.transformIndex = 1;
    sprite.colours = {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    DepthPrimEntry mark = sprite;
    mark.kind = 5;
    mark.transformIndex = DepthPrimEntry::kNoTransform;
    mark.blendMode = BlendMode::Subtract;
    frame.entries = {sprite, mark};
    build();

    ASSERT_EQ(data.DynamicPolygons.size(), 2u);
    ASSERT_EQ(data.DynamicCorners.size(), 12u);
    // A sprite part stands at its order key plus the view's depth shift, 320 / 16.
    EXPECT_EQ(data.DynamicPolygons[0].Flags, FFieldPolygon::kSprite + ((100u + 20) << 8) + 256);
    // A shadow lying on the ground, with its draw mode (2, subtracting) in bits 5 and 6.
    EXPECT_EQ(data.DynamicPolygons[1].Flags, 0x10u | 2u << 5);
    EXPECT_EQ(data.DynamicCorners[0].Object, 1u);
    EXPECT_EQ(data.DynamicCorners[6].Object, 2u) << "placed by the screen";
    EXPECT_EQ(data.Colors[0][3], 10u | 11u << 8 | 12u << 16);
    EXPECT_TRUE(records[0].DepthSprite);
    EXPECT_TRUE(records[1].FlatSprite);
}

TEST_F(RenderFrameBuild, StripsAreWrittenAgainInPlaceUntilTheyCutDifferently)
{
    frame.entries = {strip(0, 96)};
    InterpolatedFrame blend;
    blend.transforms.resize(2);
    blend.projection = 256;
    blend.centreY = 140;
    build(&blend);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].PieceCount, 1);

    blend.angleCorrection = 16;
    EXPECT_TRUE(UpdateRenderFrameStrips(
        {.Frame = frame, .Blend = &blend, .Settings = settings, .Data = data, .Records = records, .Slots = &slots}));
    EXPECT_THAT(data.DynamicCorners[0].U, FloatEq(16));
    blend.angleCorrection = 64;
    EXPECT_FALSE(UpdateRenderFrameStrips(
        {.Frame = frame, .Blend = &blend, .Settings = settings, .Data = data, .Records = records, .Slots = &slots}));
}

// A semi-transparent texture is asked which kinds of texel its window holds; under the upscaled filter, which takes
// its colours from the neighbours of each texel, also the two texels beyond the window on every side. The only
// semi-transparent texel of this page lies at u 9, v 5, and the rest are opaque.
TEST_F(RenderFrameBuild, AnUpscaledTextureIsAskedForTheTwoTexelsBeyondItsWindowAndAnyOtherOnlyForItsOwn)
{
    Vram vram;
    std::vector<u16> palette(16, 0x0421);
    palette[0] = 0, palette[2] = 0x8421;
    vram.writeImage({.rect = {0, 480, 16, 1}, .pixels = palette});
    std::vector<u16> texels(4 * 16, 0x1111);
    texels[5 * 4 + 2] = 0x1121;
    vram.writeImage({.rect = {64, 0, 4, 16}, .pixels = texels});
    TexelClassCache classes;
    classes.bindVram(vram);

    const auto semiTransparent = [](u8 kind, TexelBounds window) {
        DepthPrimEntry entry;
        entry.kind = kind;
        entry.vertexCount = 4;
        entry.textured = entry.semiTransparent = true;
        entry.texturePage = 0x0001; // 4-bit texels at x 64
        entry.clut = 480 << 6;
        entry.texelBounds = window;
        return entry;
    };
    constexpr u8 kScenery = 0, kSpritePart = 3;
    frame.entries = {semiTransparent(kScenery, {4, 4, 7, 7}), semiTransparent(kScenery, {4, 4, 6, 6}),
                     semiTransparent(kSpritePart, {4, 4, 7, 7})};
    settings.sceneryFilter = TextureFilter::Upscaled;
    settings.spriteFilter = TextureFilter::Nearest;
    BuildRenderFrameDrawList(
        {.Frame = frame, .Settings = settings, .Data = data, .Records = records, .Texels = &classes});

    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].TexelClasses, kAllTexelClasses) << "u 9 lies two beyond the window";
    EXPECT_EQ(records[1].TexelClasses, kOpaqueTexels) << "u 9 lies three beyond the window";
    EXPECT_EQ(records[2].TexelClasses, kOpaqueTexels) << "a sprite takes the sprites' filter";
}

} // namespace
} // namespace corvath::test
