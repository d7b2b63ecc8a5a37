#include "Pictures.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/FieldScenePasses.h"
#include "graphics/colour/Colour15.h"
#include "graphics/vram/Vram.h"

#include <functional>

namespace corvath::test {
namespace {

using platform::Image, platform::Size;

constexpr Size kPicture{320, 224};
constexpr Rgba kBackdrop{0, 0, 255, 255};
/// A unit of view space 100 units away is a pixel of the console's picture.
constexpr float kDistance = 100;

/// Builds a scene of flat quads that face the eye at `kDistance`, in the view's own space.
struct SceneBuilder {
    SceneBuilder()
    {
        data.Objects.emplace_back();
        data.ProjectionDistance = kDistance;
        data.BackdropColor = {0, 0, 1, 1};
    }

    /// Its corners are (x0, y0) and (x1, y1) in pixels from the picture's centre, with texels 0 to `texels` across.
    void addQuad(float x0, float y0, float x1, float y1, FFieldPolygon polygon, u32 colour, DrawListPass pass,
                 float texels = 0)
    {
        const u32 number = static_cast<u32>(data.DynamicPolygons.size());
        const auto corner = [&](float x, float y, float u, float v, u32 index) {
            return FFieldCorner{{x, y, kDistance}, number, u, v, 0, index};
        };
        const std::array corners{corner(x0, y0, 0, 0, 0), corner(x1, y0, texels, 0, 1), corner(x0, y1, 0, texels, 2),
                                 corner(x1, y1, texels, texels, 3)};
        pass.First = static_cast<u32>(data.Order.size());
        pass.Count = 6;
        for (const u32 index : {0, 1, 2, 1, 3, 2}) {
            data.Order.push_back(static_cast<u32>(data.DynamicCorners.size()));
            data.DynamicCorners.push_back(corners[index]);
        }
        data.DynamicPolygons.push_back(polygon);
        data.Colors.push_back({colour, colour, colour, colour});
        data.Passes.push_back(pass);
    }

    FScreenDrawListData data;
};

struct FieldScenePass : GpuTest {
    /// `upscales` keeps VRAM's edges, without which nothing is enlarged.
    Image draw(const FScreenDrawListData& data, const Vram& vram = {}, bool upscales = false, Size size = kPicture)
    {
        FVramMirror mirror;
        mirror.SetKeepChanges(upscales);
        mirror.FollowVram(vram);
        platform::Texture target({"Target", size});
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering(size));
        return target.readImage();
    }

    FFieldStaticScene scene;
};

constexpr u32 kRed = 0x0000FF;

// Each drawing with kept buffers shows the draw list as it is then: the same as one drawn afresh, whether a corner far
// into the list moved, a colour changed, the list grew or nothing changed at all.
TEST_F(FieldScenePass, APictureDrawnAgainWithItsBuffersKeptShowsWhatChangedSince)
{
    SceneBuilder builder;
    // Enough quads that a change far into the list lies beyond the first run that is compared.
    for (int i = 0; i < 80; ++i)
        builder.addQuad(-150.0f + i, -100, -149.0f + i, -99, {}, kRed, {});
    builder.addQuad(-50, -50, 50, 50, {}, kRed, {});
    FScreenDrawListData& data = builder.data;
    FKeptSceneBuffers kept;
    const auto drawKept = [&] {
        FVramMirror mirror;
        mirror.FollowVram(Vram{});
        platform::Texture target({"Target", kPicture});
        AddFieldScenePasses(gpu(), scene, mirror, data, target, platform::Rect::covering(kPicture), &kept);
        return target.readImage();
    };
    const std::vector<std::function<void()>> changes{
        [] {},
        [&] {
            for (size_t corner = data.DynamicCorners.size() - 6; corner < data.DynamicCorners.size(); ++corner)
                data.DynamicCorners[corner].Position.x += 30;
        },
        [&] {
            data.Colors.back() = {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
        },
        [&] { builder.addQuad(60, 60, 90, 90, {}, kRed, {}); },
        [] {},
    };
    for (size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE(step);
        changes[step]();
        const Image afresh = draw(data);
        EXPECT_EQ(drawKept().rgba, afresh.rgba);
    }
    EXPECT_THAT(pixelAt(draw(data), 235, 187), isNear({255, 0, 0, 255}));
    EXPECT_THAT(pixelAt(draw(data), 190, 112), isNear({0, 255, 0, 255}));
}

TEST_F(FieldScenePass, AQuadLandsWhereItIsProjectedWithEveryAntiAliasing)
{
    SceneBuilder builder;
    builder.addQuad(-50, -50, 50, 50, {}, kRed, {});
    for (const AntiAliasing mode : {AntiAliasing::None, AntiAliasing::Msaa, AntiAliasing::Supersampling}) {
        SCOPED_TRACE(static_cast<int>(mode));
        builder.data.SampleMode = mode;
        const Image image = draw(builder.data);
        EXPECT_THAT(pixelAt(image, 160, 112), isNear({255, 0, 0, 255}));
        EXPECT_THAT(pixelAt(image, 111, 63), isNear({255, 0, 0, 255}));
        EXPECT_THAT(pixelAt(image, 208, 160), isNear({255, 0, 0, 255}));
        EXPECT_THAT(pixelAt(image, 108, 112), isNear(kBackdrop));
        EXPECT_THAT(pixelAt(image, 160, 60), isNear(kBackdrop));
        EXPECT_THAT(pixelAt(image, 211, 163), isNear(kBackdrop));
    }
}

// A triangle whose third corner lies far behind the eye, up and to the left of the other two, really passes the eye
// below and to the right of them: that is where it leaves the picture, and nothing of it shows above them.
TEST_F(FieldScenePass, APolygonThatPassesBehindTheEyeIsCutWhereItPassesIt)
{
    SceneBuilder builder;
    FScreenDrawListData& data = builder.data;
    for (const FloatVector& place : {FloatVector{100, 100, 100}, {150, 100, 100}, {0, -10, -1000}}) {
        data.Order.push_back(static_cast<u32>(data.DynamicCorners.size()));
        data.DynamicCorners.push_back({place, 0, 0, 0, 0, 0});
    }
    data.DynamicPolygons.push_back({});
    data.Colors.push_back({kRed, kRed, kRed, kRed});
    data.Passes.push_back({.First = 0, .Count = 3});
    const Image image = draw(data);
    // The two near corners stand at (260, 212) and (310, 212); the far side of the eye lies beyond the picture's
    // bottom right corner.
    EXPECT_THAT(pixelAt(image, 290, 218), isNear({255, 0, 0, 255}));
    EXPECT_THAT(pixelAt(image, 285, 20), isNear(kBackdrop));
    EXPECT_THAT(pixelAt(image, 285, 200), isNear(kBackdrop));
}

// A red quad's left edge cuts pixel column 109 at 0.7, right of the pixel's centre; a green quad shares the red one's
// right edge, off the grid at picture x 170.37.
TEST_F(FieldScenePass, SamplingSoftensEdgesAndQuadsThatShareAnEdgeLeaveNoSeam)
{
    constexpr u32 kGreen = 0x00FF00;
    SceneBuilder builder;
    builder.addQuad(-50.3f, -40, 10.37f, 40, {}, kRed, {});
    builder.addQuad(10.37f, -40, 50, 40, {}, kGreen, {});
    for (const AntiAliasing mode : {AntiAliasing::None, AntiAliasing::Msaa, AntiAliasing::Supersampling}) {
        SCOPED_TRACE(static_cast<int>(mode));
        builder.data.SampleMode = mode;
        const Image image = draw(builder.data);
        const Rgba edge = pixelAt(image, 109, 112);
        if (mode == AntiAliasing::None) {
            EXPECT_EQ(edge, (Rgba{0, 0, 255, 255})) << "the pixel's centre lies outside";
        } else {
            // A quarter of four samples, or one of the two columns of supersampling.
            EXPECT_GE(edge[0], 48);
            EXPECT_LE(edge[0], 144);
            EXPECT_NEAR(edge[0] + edge[2], 255, 1);
        }
        for (int y = 73; y < 152; ++y)
            for (int x = 110; x < 209; ++x)
                ASSERT_LT(pixelAt(image, x, y)[2], 2) << "the backdrop at " << x << ", " << y;
    }
}

/// A 4 x 4 picture whose texel (u, v) has the colour `colourAt(u, v)`, in VRAM as 15-bit pixels or as 4-bit indices.
Colour15 colourAt(int u, int v)
{
    return makeColour15(4 + 8 * u, 4 + 8 * v, 31 - 6 * u);
}

TEST_F(FieldScenePass, TexturesOfEveryDepthShowTheirTexels)
{
    Vram vram;
    std::vector<u16> direct, indices(4), bytes(8), palette;
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 4; ++u) {
            direct.push_back(colourAt(u, v));
            palette.push_back(colourAt(u, v));
            indices[v] |= static_cast<u16>((v * 4 + u) << 4 * u);
            bytes[v * 2 + u / 2] |= static_cast<u16>((v * 4 + u) << 8 * (u % 2));
        }
    vram.writeImage({VramRect::of(640, 0, 4, 4), direct});
    vram.writeImage({VramRect::of(704, 0, 1, 4), indices});
    vram.writeImage({VramRect::of(768, 0, 2, 4), bytes});
    vram.writeImage({VramRect::of(0, 480, 16, 1), palette});

    // 15-bit on the page at x 640; 4-bit on the one at 704 and 8-bit on the one at 768, with the palette at (0, 480).
    for (const TextureFlags flags : {encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(0)),
                                     encodeTextureFlags(decodeTexturePage(0x00B), decodeClutWord(480 << 6)),
                                     encodeTextureFlags(decodeTexturePage(0x08C), decodeClutWord(480 << 6))}) {
        SceneBuilder builder;
        FFieldPolygon polygon{flags};
        polygon.SetWindow({0, 0, 3, 3});
        builder.addQuad(-40, -40, 40, 40, polygon, 0x808080, {.Kind = DrawPassKind::OpaqueTexels}, 4);
        const Image image = draw(builder.data, vram);
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 4; ++u) {
                const Colour15 colour = colourAt(u, v);
                const auto channel = [](int five) { return five << 3 | five >> 2; };
                const Rgba expected{channel(colour & 31), channel(colour >> 5 & 31), channel(colour >> 10 & 31), 255};
                EXPECT_THAT(pixelAt(image, 120 + 20 * u + 10, 72 + 20 * v + 10), isNear(expected))
                    << "texel " << u << ", " << v;
            }
    }
}

// A battle stage's floor tile repeats in the texture window that its state item sets: the window holds its offset
// and the two's complement of its size, so texels 0 to 3 across show the tile's two columns at 4 and 5 twice over,
// and the green texels beside the tile never.
TEST_F(FieldScenePass, ARepeatingWindowShowsItsTileOverAndOver)
{
    const Colour15 red = makeColour15(31, 0, 0), blue = makeColour15(0, 0, 31), green = makeColour15(0, 31, 0);
    Vram vram;
    vram.writeImage({VramRect::of(640, 0, 8, 2), std::vector<u16>(16, green)});
    vram.writeImage({VramRect::of(644, 0, 2, 2), {red, blue, red, blue}});
    FFieldPolygon polygon{.Texture = encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(0)),
                          .Flags = FFieldPolygon::kRepeatingWindow,
                          .WindowMin = 4,
                          .WindowMax = 0xFE | 0xFE << 8};
    SceneBuilder builder;
    builder.addQuad(-40, -40, 40, 40, polygon, 0x808080, {.Kind = DrawPassKind::OpaqueTexels}, 4);
    const Image image = draw(builder.data, vram);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            EXPECT_THAT(pixelAt(image, 120 + 20 * u + 10, 72 + 20 * v + 10),
                        isNear(u % 2 == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}))
                << "texel " << u << ", " << v;
}

TEST_F(FieldScenePass, SemiTransparencyBlendsInAllFourModes)
{
    // Over a grey of 128, a front of (200, 100, 40).
    const Rgba results[]{{164, 114, 84, 255}, {255, 228, 168, 255}, {0, 28, 88, 255}, {178, 153, 138, 255}};
    for (int mode = 0; mode < 4; ++mode) {
        SceneBuilder builder;
        builder.addQuad(-60, -60, 60, 60, {}, 0x808080, {});
        builder.addQuad(-30, -30, 30, 30, {}, 0x2864C8,
                        {.Kind = DrawPassKind::SemiTransparent, .BlendMode = static_cast<BlendMode>(mode)});
        const Image image = draw(builder.data);
        EXPECT_THAT(pixelAt(image, 160, 112), isNear(results[mode])) << "mode " << mode;
        EXPECT_THAT(pixelAt(image, 105, 112), isNear({128, 128, 128, 255}));
    }
}

// A 4 x 4 picture lies among texels of pure green, which no filter and no sample may show: in 15-bit texels, and in
// 4-bit ones that the upscaled filter enlarges too.
TEST_F(FieldScenePass, NoTexelOfANeighbourShowsWithAnyFilterOrSampling)
{
    const Colour15 red = makeColour15(31, 0, 0), green = makeColour15(0, 31, 0);
    Vram vram;
    vram.writeImage({VramRect::of(638, 0, 8, 6), std::vector<u16>(48, green)});
    vram.writeImage({VramRect::of(640, 1, 4, 4), std::vector<u16>(16, red)});
    FFieldPolygon direct{encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(0))};
    direct.SetWindow({0, 1, 3, 4});

    // A picture of index 1 at texels 4 to 7 across and down, among pictures of index 2; each keeps its edges.
    vram.writeImage({.rect = VramRect::of(704, 0, 4, 16), .pixels = std::vector<u16>(64, 0x2222), .markEdges = true});
    vram.writeImage({.rect = VramRect::of(705, 4, 1, 4), .pixels = std::vector<u16>(4, 0x1111), .markEdges = true});
    vram.writeImage({VramRect::of(0, 480, 3, 1), {0, red, green}});
    FFieldPolygon indexed{encodeTextureFlags(decodeTexturePage(0x00B), decodeClutWord(480 << 6))};
    indexed.SetWindow({4, 4, 7, 7});

    struct Case {
        FFieldPolygon polygon;
        float u, v; ///< Of the picture's top left corner.
    };
    for (const auto& [polygon, u, v] : {Case{direct, 0, 1}, Case{indexed, 4, 4}})
        for (const TextureFilter filter :
             {TextureFilter::Nearest, TextureFilter::Crisp, TextureFilter::Bilinear, TextureFilter::Upscaled})
            for (const AntiAliasing mode : {AntiAliasing::None, AntiAliasing::Msaa, AntiAliasing::Supersampling}) {
                SCOPED_TRACE(testing::Message() << "texture " << polygon.Texture << ", filter " << int(filter)
                                                << ", sampling " << int(mode));
                SceneBuilder builder;
                builder.data.FilterMode = filter;
                builder.data.SampleMode = mode;
                // Off the grid of pixels, so that its edges cut through them.
                builder.addQuad(-37.3f, -41.7f, 43.1f, 38.9f, polygon, 0x808080, {.Kind = DrawPassKind::OpaqueTexels},
                                4);
                for (FFieldCorner& corner : builder.data.DynamicCorners) {
                    corner.U += u;
                    corner.V += v;
                }
                const Image image = draw(builder.data, vram, filter == TextureFilter::Upscaled);
                for (int y = 0; y < kPicture.height; ++y)
                    for (int x = 0; x < kPicture.width; ++x)
                        ASSERT_LT(pixelAt(image, x, y)[1], 8) << "at " << x << ", " << y;
                EXPECT_THAT(pixelAt(image, 163, 110), isNear({255, 0, 0, 255}));
            }
}

// Two texels, red and green, drawn 40 pixels wide each: once as scenery on the left and once as a sprite on the right.
// A filter that blends shows colours between the two; the sprite filter decides for the sprite alone.
TEST_F(FieldScenePass, TheSpriteFilterSmoothsSpritesAndTheSceneryFilterTheRest)
{
    Vram vram;
    vram.writeImage({VramRect::of(640, 0, 2, 2),
                     {makeColour15(31, 0, 0), makeColour15(0, 31, 0), makeColour15(31, 0, 0), makeColour15(0, 31, 0)}});
    FFieldPolygon scenery{encodeTextureFlags(decodeTexturePage(0x10A), decodeClutWord(0))};
    scenery.SetWindow({0, 0, 1, 1});
    FFieldPolygon sprite = scenery;
    sprite.Flags |= FFieldPolygon::kSprite;
    // Pixels of the row through the middle that are neither of the two colours.
    const auto blendedIn = [](const Image& image, int left) {
        int blended = 0;
        for (int x = left; x < left + 80; ++x) {
            const Rgba pixel = pixelAt(image, x, 112);
            blended += pixel[0] > 16 && pixel[1] > 16;
        }
        return blended;
    };
    struct Case {
        TextureFilter scenery, sprites;
        bool sceneryBlends, spriteBlends;
    };
    for (const auto [sceneryFilter, spriteFilter, sceneryBlends, spriteBlends] :
         {Case{TextureFilter::Nearest, TextureFilter::Nearest, false, false},
          {TextureFilter::Nearest, TextureFilter::Bilinear, false, true},
          {TextureFilter::Bilinear, TextureFilter::Nearest, true, false},
          {TextureFilter::Nearest, TextureFilter::Crisp, false, true}}) {
        SCOPED_TRACE(testing::Message() << "filters " << int(sceneryFilter) << ", " << int(spriteFilter));
        SceneBuilder builder;
        builder.data.FilterMode = sceneryFilter;
        builder.data.SpriteFilterMode = spriteFilter;
        builder.addQuad(-120, -40, -40, 40, scenery, 0x808080, {.Kind = DrawPassKind::OpaqueTexels}, 2);
        // Half a pixel off the grid, so that the texels' edge cuts through a pixel.
        builder.addQuad(40.5f, -40, 120.5f, 40, sprite, 0x808080, {.Kind = DrawPassKind::OpaqueTexels}, 2);
        const Image image = draw(builder.data, vram);
        EXPECT_EQ(blendedIn(image, 40) > 0, sceneryBlends);
        EXPECT_EQ(blendedIn(image, 200) > 0, spriteBlends);
        // Crisp blends only within the pixel at a texel's edge, bilinear across the whole texel.
        if (spriteFilter == TextureFilter::Crisp) {
            EXPECT_LE(blendedIn(image, 200), 2);
            EXPECT_GE(blendedIn(image, 200), 1);
        } else if (spriteFilter == TextureFilter::Bilinear) {
            EXPECT_GE(blendedIn(image, 200), 30);
        }
    }
}

// A diagonal between red and green in 4-bit texels twelve pixels wide: the upscaled filter steps it in quarter texels,
// and blends no colour of its own.
TEST_F(FieldScenePass, TheUpscaledFilterDrawsTheEnlargedTexels)
{
    Vram vram;
    VramImage texels{.rect = VramRect::of(704, 0, 4, 16), .markEdges = true};
    for (int v = 0; v < 16; ++v)
        for (int unit = 0; unit < 4; ++unit) {
            u16 word = 0;
            for (int u = unit * 4; u < unit * 4 + 4; ++u)
                word |= static_cast<u16>((u + v < 16 ? 1 : 2) << 4 * (u % 4));
            texels.pixels.push_back(word);
        }
    vram.writeImage(texels);
    vram.writeImage({VramRect::of(0, 480, 3, 1), {0, makeColour15(31, 0, 0), makeColour15(0, 31, 0)}});
    FFieldPolygon polygon{encodeTextureFlags(decodeTexturePage(0x00B), decodeClutWord(480 << 6))};
    polygon.SetWindow({0, 0, 15, 15});
    const auto drawWith = [&](TextureFilter filter, bool sprite = false, bool upscales = true) {
        SceneBuilder builder;
        FFieldPolygon drawn = polygon;
        if (sprite)
            drawn.Flags |= FFieldPolygon::kSprite;
        (sprite ? builder.data.SpriteFilterMode : builder.data.FilterMode) = filter;
        builder.addQuad(-96, -96, 96, 96, drawn, 0x808080, {.Kind = DrawPassKind::OpaqueTexels}, 16);
        return draw(builder.data, vram, upscales);
    };
    const Image nearest = drawWith(TextureFilter::Nearest), upscaled = drawWith(TextureFilter::Upscaled);
    int moved = 0;
    for (int y = 16; y < 208; ++y)
        for (int x = 64; x < 256; ++x) {
            const Rgba pixel = pixelAt(upscaled, x, y);
            ASSERT_TRUE(pixel == (Rgba{255, 0, 0, 255}) || pixel == (Rgba{0, 255, 0, 255})) << "at " << x << ", " << y;
            moved += pixel != pixelAt(nearest, x, y);
        }
    EXPECT_GT(moved, 100);
    EXPECT_EQ(drawWith(TextureFilter::Upscaled, true).rgba, upscaled.rgba) << "the sprite filter";
    // Where VRAM keeps no edges there is nothing enlarged, and the filter is crisp.
    EXPECT_EQ(drawWith(TextureFilter::Upscaled, false, false).rgba, drawWith(TextureFilter::Crisp).rgba);
}

TEST_F(FieldScenePass, TheStaticSceneIsUploadedOnceForAllItsDraws)
{
    FScreenDrawListData data;
    const FFieldSceneBuffers first = CreateFieldSceneBuffers(scene, data, kPicture);
    const FFieldSceneBuffers second = CreateFieldSceneBuffers(scene, data, {640, 448});
    EXPECT_EQ(first.Corners, second.Corners);
    EXPECT_EQ(first.Polygons, second.Polygons);
    EXPECT_NE(first.Objects, second.Objects);
    const FFieldStaticScene another;
    EXPECT_NE(CreateFieldSceneBuffers(another, data, kPicture).Corners, first.Corners);
}

/// One cell over the whole picture, every corner drawn `shift` pixels right of where it samples.
std::vector<WaveVertex> shiftedGrid(float shift)
{
    const auto corner = [&](float u, float v) { return WaveVertex{u + shift, v, u, v}; };
    return {corner(0, 0), corner(320, 0), corner(0, 224), corner(320, 0), corner(320, 224), corner(0, 224)};
}

TEST_F(FieldScenePass, TheWaveBendsWhatLiesBehindItAndNothingDrawnAfter)
{
    constexpr u32 kGreen = 0x00FF00;
    SceneBuilder builder;
    builder.addQuad(-50, -50, 50, 50, {}, kRed, {});
    builder.addQuad(-150, 60, -110, 100, {}, kGreen, {});
    builder.data.WaveSplit = true;
    builder.data.PassesBeforeWave = 1;
    builder.data.WaveGrid = shiftedGrid(16);
    for (const AntiAliasing mode : {AntiAliasing::None, AntiAliasing::Msaa, AntiAliasing::Supersampling}) {
        SCOPED_TRACE(static_cast<int>(mode));
        builder.data.SampleMode = mode;
        const Image image = draw(builder.data);
        // The red quad, calm from x 110 to 210, is moved 16 pixels right; the green one is not.
        EXPECT_THAT(pixelAt(image, 115, 112), isNear(kBackdrop));
        EXPECT_THAT(pixelAt(image, 220, 112), isNear({255, 0, 0, 255}));
        EXPECT_THAT(pixelAt(image, 12, 200), isNear({0, 255, 0, 255}));
        EXPECT_THAT(pixelAt(image, 52, 200), isNear(kBackdrop));
        // Left of the shifted grid the calm picture shows.
        EXPECT_THAT(pixelAt(image, 8, 112), isNear(kBackdrop));
    }
}

TEST_F(FieldScenePass, AWideSceneTakesTheWideGridAndCalmsItTowardsItsEdges)
{
    FScreenDrawListData data;
    data.WaveGrid = shiftedGrid(4);
    data.WideWaveGrid = shiftedGrid(8);
    // Exactly 320 : 224 the normal grid is drawn as it is, over the calm picture.
    std::vector<platform::Vec4> vertices = WaveVertices(data, {320, 224});
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[0].x, 0);
    EXPECT_FLOAT_EQ(vertices[7].x, 324);
    EXPECT_FLOAT_EQ(vertices[7].z, 320);
    // 360 wide, the scene spans picture x -20 to 340: the wide grid, whose corners 20 pixels from an edge keep
    // 20 / 32 of their shift.
    vertices = WaveVertices(data, {360, 224});
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[0].x, -20);
    EXPECT_FLOAT_EQ(vertices[1].x, 340);
    EXPECT_FLOAT_EQ(vertices[6].x, 5);
    EXPECT_FLOAT_EQ(vertices[7].x, 325);
    EXPECT_FLOAT_EQ(vertices[7].z, 320);
}

/// A copy whose `count` passes from `first` are one pass, drawn with the state of the first of them.
FScreenDrawListData joinPasses(FScreenDrawListData data, size_t first, size_t count)
{
    const auto begin = data.Passes.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto pass = begin + 1; pass != begin + static_cast<std::ptrdiff_t>(count); ++pass)
        begin->Count += pass->Count;
    data.Passes.erase(begin + 1, begin + static_cast<std::ptrdiff_t>(count));
    return data;
}

// A red quad lies under a later green one. Each in a pass of its own, both are drawn; in one pass that draws neither
// depth nor blend, the red one may be left out, and the picture must stay the same, pixel for pixel.
TEST_F(FieldScenePass, AQuadLeftOutUnderALaterOneChangesNoPixel)
{
    constexpr u32 kGreen = 0x00FF00;
    constexpr DrawListPass kSemi{.Kind = DrawPassKind::SemiTransparent, .BlendMode = BlendMode::Add};
    // Drawn in depth order: the depth of key 3 is 48 units, nearer than the green quad's 100, and key 1's nearer still.
    constexpr DrawListPass kTested{.DepthMode = DrawDepthMode::Sorted, .Group = DrawGroup::Scenery};
    constexpr FFieldPolygon kNear{.Flags = 2 << FFieldPolygon::kDepthKeyShift};
    constexpr FFieldPolygon kBlocker{.Flags = 4 << FFieldPolygon::kDepthKeyShift};
    const struct {
        const char* name;
        std::function<void(SceneBuilder&)> build; ///< Its last two passes are joined.
        Size size = kPicture;
    } cases[] = {
        {"opaque",
         [](SceneBuilder& b) {
             b.addQuad(-20, -20, 20, 20, {}, kRed, {});
             b.addQuad(-40, -40, 40, 40, {}, kGreen, {});
         }},
        {"semi-transparent",
         [&](SceneBuilder& b) {
             b.addQuad(-20, -20, 20, 20, {}, kRed, kSemi);
             b.addQuad(-40, -40, 40, 40, {}, kGreen, kSemi);
         }},
        {"depth tested",
         [&](SceneBuilder& b) {
             b.data.TwoPassSprites = true;
             b.addQuad(-30, -30, 0, 30, kBlocker, kRed,
                       {.DepthMode = DrawDepthMode::PrePass, .DepthFlag = true, .Group = DrawGroup::Scenery});
             b.addQuad(-20, -20, 20, 20, kNear, kRed, kTested);
             b.addQuad(-40, -40, 40, 40, {}, kGreen, kTested);
         }},
        {"widened apart",
         [](SceneBuilder& b) {
             // A wide window moves what stands to the side outward by its place: the red quad, standing 49 units
             // right of the centre, moves out past the green one's edge, which stands at the centre.
             b.addQuad(40, -20, 58, 20, {}, kRed, {});
             b.addQuad(-60, -30, 60, 30, {}, kGreen, {});
             FScreenDrawListData& data = b.data;
             data.WideScene = true;
             data.TransformSlots = {FScreenDrawListData::kNone};
             data.CornerPositions.assign(12, {49, 0, kDistance});
             data.CornerHasPosition.assign(12, 1);
             std::fill_n(data.CornerHasPosition.begin() + 6, 6, 0);
         },
         {448, 224}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SceneBuilder builder;
        each.build(builder);
        const FScreenDrawListData& apart = builder.data;
        const Image drawn = draw(apart, {}, false, each.size);
        EXPECT_EQ(differingPixels(draw(joinPasses(apart, apart.Passes.size() - 2, 2), {}, false, each.size), drawn),
                  0u);
    }
}

// A pre-pass lays down depth where its texels are drawn, in front of a green quad that then shows only where they are
// not. A pre-pass whose texels are all kept looks none up and lays depth down all over: it must hide the same pixels.
TEST_F(FieldScenePass, APrePassThatLooksNoTexelUpHidesWhatItWouldHaveHidden)
{
    constexpr u32 kGreen = 0x00FF00;
    // Index 1 is opaque, 0 transparent and 2 semi-transparent, in a page of 4-bit texels of index 1. Beside the window
    // index 0 lies left of and above texel (4, 4), where the enlarged texels take it into the texel's top left
    // quarter; the repeating window of texels 248 to 255 shows texel (250, 250), which lies beyond its first texel.
    const auto vramWith = [](std::initializer_list<std::array<int, 3>> texels) {
        std::vector<u16> words(64 * 256, 0x1111);
        for (const auto& [u, v, index] : texels) {
            u16& word = words[size_t(v * 64 + u / 4)];
            word = static_cast<u16>((word & ~(15 << u % 4 * 4)) | index << u % 4 * 4);
        }
        Vram vram;
        vram.writeImage({.rect = VramRect::of(704, 0, 64, 256), .pixels = std::move(words), .markEdges = true});
        vram.writeImage({VramRect::of(0, 480, 3, 1), {0, makeColour15(31, 0, 0), makeColour15(0, 0, 31) | 0x8000}});
        return vram;
    };
    const Vram besideTheWindow = vramWith({{3, 4, 0}, {4, 3, 0}, {250, 250, 0}});
    const Vram inTheWindow = vramWith({{6, 6, 0}});
    const Vram semiInTheWindow = vramWith({{6, 6, 2}});
    const struct {
        const char* name;
        const Vram& vram;
        bool kept;
        TextureFilter filter = TextureFilter::Nearest;
        u32 flags = 0;
        DrawPassKind kind = DrawPassKind::Opaque;
    } cases[] = {
        {"transparent texels beside the window", besideTheWindow, true},
        {"transparent texels beside the window, enlarged", besideTheWindow, false, TextureFilter::Upscaled},
        {"a transparent texel in the window", inTheWindow, false},
        {"a semi-transparent texel in the window", semiInTheWindow, true},
        {"a semi-transparent texel left out", semiInTheWindow, false, TextureFilter::Nearest, 0,
         DrawPassKind::OpaqueTexels},
        {"a repeating window", besideTheWindow, false, TextureFilter::Nearest, FFieldPolygon::kRepeatingWindow},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SceneBuilder builder;
        FScreenDrawListData& data = builder.data;
        data.TwoPassSprites = true;
        data.FilterMode = each.filter;
        FFieldPolygon polygon{.Texture = encodeTextureFlags(decodeTexturePage(0x00B), decodeClutWord(480 << 6)),
                              .Flags = each.flags | 2 << FFieldPolygon::kDepthKeyShift};
        const bool repeats = each.flags & FFieldPolygon::kRepeatingWindow;
        if (repeats) {
            polygon.WindowMin = 248 | 248 << 8;
            polygon.WindowMax = 0xF8 | 0xF8 << 8;
        } else {
            polygon.SetWindow({4, 4, 7, 7});
        }
        builder.addQuad(-80, -80, 80, 80, polygon, 0x808080,
                        {.Kind = each.kind, .DepthMode = DrawDepthMode::PrePass, .Group = DrawGroup::Scenery},
                        repeats ? 8 : 4);
        for (FFieldCorner& corner : data.DynamicCorners) {
            corner.U += 4;
            corner.V += 4;
        }
        builder.addQuad(-100, -100, 100, 100, {}, kGreen,
                        {.DepthMode = DrawDepthMode::Sorted, .Group = DrawGroup::Scenery});

        const bool upscales = each.filter == TextureFilter::Upscaled;
        const Image lookingUp = draw(data, each.vram, upscales);
        FTexelKinds kinds;
        kinds.bindVram(each.vram);
        FindPassesThatKeepEveryTexel(data, scene, &kinds);
        EXPECT_EQ(data.PassKeepsEveryTexel.front(), each.kept);
        EXPECT_EQ(differingPixels(draw(data, each.vram, upscales), lookingUp), 0u);
    }
}

} // namespace
} // namespace corvath::test
