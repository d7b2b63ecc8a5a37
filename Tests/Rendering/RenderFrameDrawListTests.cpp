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
    // Just short of 0 the strip starts just short of the wrap, which its first half a texel reaches.
    ASSERT_EQ(SplitWrappedStrip(strip(0, 128), -0.5f, pieces), 2);
    EXPECT_THAT(pieces[0].Texels[0].u, FloatEq(127.5f));
    EXPECT_THAT(pieces[1].Texels[1].u, FloatEq(127.5f));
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
        frame.depthShift = 328;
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

// The arena's frames are narrower than the picture: every transform is stretched across by 320 / the frame's width.
TEST_F(RenderFrameBuild, AFramesTransformsAreStretchedAcrossAndShiftedDownByDepth)
{
    InterpolatedFrame blend;
    blend.transforms.resize(2);
    blend.transforms[0].rows = {{{2, 0, 0, 10}, {0, 3, 0, 20}, {0, 0, 4, 30}}};
    blend.projection = 256;
    blend.centreY = 150;
    BuildRenderFrameDrawList({.Frame = frame,
                              .Blend = &blend,
                              .Settings = settings,
                              .Data = data,
                              .Records = records,
                              .HeightBase = 218,
                              .Scale = 0.5f});
    ASSERT_EQ(data.Objects.size(), 3u);
    // With a blend of as many records its centre line holds: g = (150 - 109) / 256; row 1 takes row 2 times g.
    const float g = (150 - 109) / 256.0f;
    const FloatTransform& placed = data.Objects[0];
    EXPECT_THAT(placed.rows[0][0], FloatEq(1));
    EXPECT_THAT(placed.rows[0][3], FloatEq(5));
    EXPECT_THAT(placed.rows[1][2], FloatEq(4 * g));
    EXPECT_THAT(placed.rows[1][3], FloatEq(20 + 30 * g));
    EXPECT_THAT(placed.rows[2][3], FloatEq(30));
    EXPECT_THAT(data.Objects[2].rows[0][0], FloatEq(0.5f));
    EXPECT_THAT(data.ProjectionDistance, FloatEq(224.0f * 256 / 218));
}

// In the painter's order an untextured semi-transparent polygon blends as the textured one before it does.
TEST_F(RenderFrameBuild, InThePaintersOrderAnUntexturedPolygonBlendsAsTheTexturedOneBeforeIt)
{
    DepthPrimEntry ground;
    ground.textured = true;
    ground.texturePage = encodeTexturePage({.blendMode = BlendMode::Subtract});
    DepthPrimEntry glow;
    glow.semiTransparent = true;
    frame.entries = {ground, glow};
    build();
    ASSERT_FALSE(data.Passes.empty());
    EXPECT_EQ(data.Passes.back().Kind, DrawPassKind::SemiTransparent);
    EXPECT_EQ(data.Passes.back().BlendMode, BlendMode::Subtract);
}

TEST_F(RenderFrameBuild, APrimitivesKindGivesItsPolygonsFlagsAndPlace)
{
    DepthPrimEntry sprite;
    sprite.kind = 3;
    sprite.vertexCount = 4;
    sprite.textured = true;
    sprite.key = 100;
    sprite.transformIndex = 1;
    sprite.texturePage = encodeTexturePage({.blendMode = BlendMode::Add});
    sprite.colours = {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    DepthPrimEntry mark = sprite;
    mark.kind = 5;
    mark.transformIndex = DepthPrimEntry::kNoTransform;
    mark.blendMode = BlendMode::Subtract;
    frame.entries = {sprite, mark};
    build();

    ASSERT_EQ(data.DynamicPolygons.size(), 2u);
    ASSERT_EQ(data.DynamicCorners.size(), 12u);
    // A sprite part stands at its order key plus the view's depth shift in keys, 328 / 16 rounded half up.
    EXPECT_EQ(data.DynamicPolygons[0].Flags, FFieldPolygon::kSprite + ((100u + 21) << 8) + 256);
    EXPECT_EQ(records[0].BlendMode, BlendMode::Add) << "a record blends as its texture page says";
    // A shadow lying on the ground, with its draw mode (2, subtracting) in bits 5 and 6.
    EXPECT_EQ(data.DynamicPolygons[1].Flags, 0x10u | 2u << 5);
    EXPECT_EQ(data.DynamicCorners[0].Object, 1u);
    EXPECT_EQ(data.DynamicCorners[6].Object, 2u) << "placed by the screen";
    EXPECT_EQ(data.Colors[0][3], 10u | 11u << 8 | 12u << 16);
    EXPECT_TRUE(records[0].DepthSprite);
    EXPECT_TRUE(records[1].FlatSprite);
}

// What each kind of primitive is to the passes when scenery is sorted by depth too: only ground, models' polygons and
// the other upright kinds (0, 4, 6, 7) are scenery in depth, and none that asks to stay out of the sorting.
TEST_F(RenderFrameBuild, OnlyTheGroundAndTheUprightKindsAreSceneryInDepth)
{
    settings.sorting = FieldSorting::SceneryToo;
    for (u8 kind = 0; kind <= 10; ++kind) {
        DepthPrimEntry entry;
        entry.kind = kind;
        frame.entries.push_back(entry);
    }
    DepthPrimEntry unsorted;
    unsorted.unsorted = true;
    frame.entries.push_back(unsorted);
    build();

    ASSERT_EQ(records.size(), 12u);
    const auto rolesOf = [&](size_t i) {
        const PolygonRecord& record = records[i];
        return std::array<bool, 4>{record.Scenery, record.Background, record.NoDepth, record.Model};
    };
    using Roles = std::array<bool, 4>;
    const std::array<Roles, 12> expected{{{1, 0, 0, 0},
                                          {0, 1, 0, 0},
                                          {0, 1, 0, 0},
                                          {0, 0, 0, 0},
                                          {1, 0, 0, 0},
                                          {0, 0, 0, 0},
                                          {1, 0, 0, 0},
                                          {1, 0, 0, 0},
                                          {0, 0, 0, 0},
                                          {0, 0, 0, 1},
                                          {0, 0, 1, 0},
                                          {0, 0, 0, 0}}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rolesOf(i), expected[i]) << "primitive " << i;

    settings.sorting = FieldSorting::PerPixel;
    build();
    EXPECT_FALSE(records[0].Scenery) << "the ground is in depth only when scenery is";
}

// The upright kind is a sprite to the filters, but keeps its corners' own depth; only a sprite part has a key.
TEST_F(RenderFrameBuild, AnUprightPolygonIsFilteredAsASpriteWithoutADepthKey)
{
    DepthPrimEntry upright;
    upright.kind = 6;
    upright.textured = true;
    upright.key = 100;
    frame.entries = {upright};
    build();
    ASSERT_EQ(data.DynamicPolygons.size(), 1u);
    EXPECT_EQ(data.DynamicPolygons[0].Flags, FFieldPolygon::kSprite);
}

// The screen's waver: each line of the picture, moved by its own shift, is two triangles in the picture's 224 lines
// that sample the world map's columns 64 to 256 of that line. Line 0 at shift 0 and line 1 at shift 10.
TEST_F(RenderFrameBuild, EachShiftedLineIsTwoTrianglesStretchedOverThePicture)
{
    frame.entries = {strip(0, 128)};
    frame.lineShifts = {0, 10};
    build();

    EXPECT_TRUE(data.WaveSplit);
    EXPECT_EQ(data.PassesBeforeWave, static_cast<s32>(data.Passes.size()));
    ASSERT_GT(data.PassesBeforeWave, 0);
    ASSERT_EQ(data.WaveGrid.size(), 12u);
    const auto expectVertex = [&](size_t i, float x, float y, float u) {
        const WaveVertex& vertex = data.WaveGrid[i];
        EXPECT_NEAR(vertex.X, x, 1e-4) << "vertex " << i;
        EXPECT_NEAR(vertex.Y, y, 1e-4) << "vertex " << i;
        EXPECT_NEAR(vertex.U, u, 1e-4) << "vertex " << i;
        EXPECT_NEAR(vertex.V, y, 1e-4) << "vertex " << i;
    };
    constexpr float k = 1.0370370f, u0 = 60.444443f, u1 = 259.55554f;
    const float lineTop[] = {(0 - 108) * k + 112, (1 - 108) * k + 112, (2 - 108) * k + 112};
    const float left[] = {(64 - 160) * k + 160, (74 - 160) * k + 160};
    const float right[] = {(256 - 160) * k + 160, (266 - 160) * k + 160};
    for (size_t line = 0; line < 2; ++line) {
        const float x0 = left[line], x1 = right[line], y0 = lineTop[line], y1 = lineTop[line + 1];
        const size_t first = 6 * line;
        expectVertex(first + 0, x0, y0, u0);
        expectVertex(first + 1, x1, y0, u1);
        expectVertex(first + 2, x0, y1, u0);
        expectVertex(first + 3, x1, y0, u1);
        expectVertex(first + 4, x1, y1, u1);
        expectVertex(first + 5, x0, y1, u0);
    }
    EXPECT_NEAR(data.WaveGrid[0].Y, 0, 1e-4) << "line 0 starts at the picture's top";
    EXPECT_NEAR(data.WaveGrid[0].X, 60.444443f, 1e-4);
    EXPECT_NEAR(data.WaveGrid[7].X, 269.92593f, 1e-4);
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
    frame.entries[0].kind = 1;
    build(&blend);
    EXPECT_THAT(data.DynamicCorners[0].U, FloatEq(0)) << "only the clouds scroll";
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
