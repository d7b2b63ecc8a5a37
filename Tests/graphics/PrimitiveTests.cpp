/*
 * Converts lists of GPU primitives into screen quads and compares corners, texels and texture
 * state with exact numbers, after a short check of the layer lists that order primitives. The
 * converter fixture keeps a current and a previous list and shows the picture a quarter of the way
 * from the earlier to the later one. Calls to convert replace the primitives of both lists but
 * leave cameras and text glyphs alone, so a test sets those beforehand. The quads are stored in
 * the fixture and are overwritten by the next conversion.
 */
#include "QuadCoordinates.h"
#include "graphics/primitives/LayerLists.h"
#include "graphics/primitives/PrimitiveQuadConverter.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

GpuPrimitive quadAt(int x, int y, u32 key = 0, TransformKind kind = TransformKind::Final)
{
    GpuPrimitive quad{.command = gpu::kFlatQuad, .transformKind = kind, .key = key};
    setQuadVertices(quad, x, y, 16, 8);
    centreLayerEntries({&quad, 1}, 0);
    return quad;
}

GpuPrimitive polyline(u8 count)
{
    return {.command = gpu::kLine | gpu::kPolyline, .lineCount = count};
}

class Converter : public testing::Test {
protected:
    // The result refers to the fixture's own quads, so a value needed after the next call must be
    // copied first.
    const std::vector<ScreenQuad>& convert(std::vector<GpuPrimitive> primitives, std::vector<GpuPrimitive> earlier = {})
    {
        list.primitives = std::move(primitives);
        previous.primitives = std::move(earlier);
        converter.convert(list, &previous, quads, 0.25f);
        return quads;
    }

    PrimitiveQuadConverter converter;
    GpuPrimitiveList list;
    GpuPrimitiveList previous;
    std::vector<ScreenQuad> quads;
};

// The order of the console's ordering table: the highest slot first, and in a slot the primitive added last.
TEST(LayerLists, TheHighestLayerComesFirstAndEachLayerItsLastPrimitive)
{
    LayerLists layers;
    layers.append(0, {.key = 1});
    layers.append(15, {.key = 2});
    layers.append(15, {.key = 3});
    layers.append(0, {.key = 4});
    std::vector<GpuPrimitive> output(1);
    // Flushing appends, which is why the entry already in the output stays in front, and it
    // empties the layers, so the second flush adds nothing.
    layers.flushInto(output);
    layers.flushInto(output);
    const auto keyed = [](u32 key) { return testing::Field(&GpuPrimitive::key, key); };
    EXPECT_THAT(output, ElementsAre(keyed(0), keyed(3), keyed(2), keyed(4), keyed(1)));
}

TEST_F(Converter, LinesBecomeQuadsOnePixelWide)
{
    const auto line = [&](GpuVertex from, GpuVertex to) {
        return cornersOf(convert({{.command = gpu::kLine, .vertices = {from, to}}}).at(0));
    };
    // Both end pixels are covered: x 10 to 13 makes a quad from 10 to 14, whichever end comes
    // first.
    EXPECT_EQ(line({10, 5}, {13, 5}), (Floats{10, 5, 10, 6, 14, 5, 14, 6}));
    EXPECT_EQ(line({13, 5}, {10, 5}), (Floats{10, 5, 10, 6, 14, 5, 14, 6}));
    // A steep line is one pixel wide across instead of down, and starts at its upper end.
    EXPECT_EQ(line({1, 9}, {2, 3}), (Floats{2, 3, 3, 3, 1, 10, 2, 10}));
    EXPECT_EQ(convert({polyline(1)}).size(), 0u);
    EXPECT_EQ(convert({polyline(4)}).size(), 3u);
    // A primitive holds at most four points, so a larger count still gives three segments.
    EXPECT_EQ(convert({polyline(200)}).size(), 3u);
}

TEST_F(Converter, ADrawModeGovernsTheRectanglesAfterIt)
{
    // The palette word 0x7801 splits into x 1 * 16 and y 0x7801 >> 6 = 480.
    const GpuPrimitive rectangle{
        .command = 0x67, .vertices = {{{10, 20, 250, 6}}}, .clut = 0x7801, .rectSize = {16, 8}};
    // 0xA5 holds page column 5, so x is 5 * 64 = 320, along with additive blending and 8-bit
    // texels. The last two primitives give no quads.
    convert({rectangle, makeDrawModePacket(0xA5), rectangle, {.command = 0x68}, {}});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture->page, TexturePage{});
    EXPECT_EQ(quads[1].texture,
              (QuadTexture{QuadTextureSource::Program, {320, 0, TexelDepth::Bits8, BlendMode::Add}, {16, 480}}));
    EXPECT_EQ(cornersOf(quads[1]), box(10, 20, 26, 28));
    // The right edge is 250 + 16 = 266 and is not wrapped at 256.
    EXPECT_EQ(texelsOf(quads[1]), box(250, 6, 266, 14));
    EXPECT_FALSE(quads[1].modulate);
    EXPECT_EQ(quads[1].semiTransparent, SemiTransparency::ByTexel);
    EXPECT_EQ(quads[1].clip, (VramRect{0, 0, 320, 224}));
}

TEST_F(Converter, APolygonSlidesOnlyFromATrueMatch)
{
    using enum TransformKind;
    converter.matchDistance = 16;
    const auto left = [&](GpuPrimitive now, GpuPrimitive before) { return convert({now}, {before})[0].vertices[0].x; };
    // A move of 16 is still within the match distance, and a quarter of it is 4. Key 0 never
    // matches, nor does a primitive of another transform kind.
    EXPECT_EQ(left(quadAt(16, 0, 7), quadAt(0, 0, 7)), 4);
    EXPECT_EQ(left(quadAt(16, 0, 0), quadAt(0, 0, 0)), 16);
    EXPECT_EQ(left(quadAt(16, 0, 7), quadAt(0, 0, 7, View)), 16);
    EXPECT_EQ(left(quadAt(20, 0, 7), quadAt(0, 0, 7)), 20);
    // The distance does not hold back quads of the View kind: 20 is past 16 and still slides to 5.
    EXPECT_EQ(left(quadAt(20, 0, 7, View), quadAt(0, 0, 7, View)), 5);
}

TEST_F(Converter, TheCameraTurnsTheShorterWay)
{
    // With 4096 steps to a turn, 4090 to 18 is 24 steps forward, and a quarter of them reaches
    // 4096, which is no turn at all. The distance blends to 768 + 256 = 1024. There the quad has
    // half its size around (160, 112), so x 200 becomes 180.
    previous.camera = {{0, 0, 4090}, {0, 0, 768}};
    list.camera = {{0, 0, 18}, {0, 0, 1792}};
    EXPECT_THAT(cornersOf(convert({quadAt(200, 112, 0, TransformKind::Camera)})[0]),
                testing::Pointwise(testing::FloatNear(1e-3f), box(180, 112, 188, 116)));

    // A quarter turn about each of the three axes also pins down the order in which they are
    // applied.
    const PrimitiveCamera turned{{1024, 1024, 1024}};
    EXPECT_LT(length(cameraTransformAt(turned, turned, 0).rotate({1, 2, 3}) - FloatVector{3, -2, 1}), 1e-5f);
}

TEST_F(Converter, TexelsAreCentredAsTheConsoleSamplesThem)
{
    GpuPrimitive quad = quadAt(0, 0);
    quad.command = gpu::kTexturedQuad;
    setQuadTextureRect(quad, 32, 64, 16, 8);
    EXPECT_EQ(texelsOf(convert({quad})[0]), box(32, 64, 48, 72));
    // The bounds name the last texel itself, so 16 texels from 32 end at 47.
    EXPECT_EQ(quads[0].texelBounds, (TexelBounds{32, 64, 47, 71}));

    // A rectangle that reaches the page's end keeps to its last texels, where 8 bits would wrap its edge to 0 and
    // squeeze the whole page's row backwards into it.
    setQuadTextureRect(quad, 240, 240, 16, 16);
    const TexelBounds atTheEnd = *convert({quad})[0].texelBounds;
    EXPECT_GE(atTheEnd.left, 240);
    EXPECT_GE(atTheEnd.top, 240);
    setQuadTextureRect(quad, 32, 64, 16, 8);

    setQuadVertices(quad, 16, 0, -16, 16);
    // Texels move by half of one minus the texels per pixel. Mirrored at full size the step is -1,
    // which gives 1. Eight texels over 16 rows give a step of 0.5 and so 0.25. At a step of 1
    // nothing moves.
    EXPECT_EQ(texelsOf(convert({quad})[0]), box(33, 64.25, 49, 72.25));
    EXPECT_EQ(quads[0].texelBounds, (TexelBounds{33, 64, 48, 71}));

    // One column stretched across the quad moves half a texel, which is not past a half: it shows that column, the
    // page's last one too.
    setQuadVertices(quad, 0, 0, 16, 8);
    for (const u8 column : {40, 255}) {
        setQuadTextureRect(quad, column, 64, 0, 8);
        // The plus sign makes the failure message print the column as a number and not as a
        // character.
        EXPECT_EQ(texelsOf(convert({quad})[0]), box(column + 0.5f, 64, column + 0.5f, 72)) << +column;
        EXPECT_EQ(quads[0].texelBounds, (TexelBounds{column, 64, column, 71})) << +column;
    }

    // A polygon sliding from its place in the frame before is centred by where the frame itself puts it: 32 pixels
    // for 16 texels, and not the 20 that it spans a quarter of the way from 16.
    setQuadTextureRect(quad, 32, 64, 16, 8);
    quad.key = 7;
    GpuPrimitive before = quad;
    setQuadVertices(quad, 0, 0, 32, 8);
    EXPECT_EQ(cornersOf(convert({quad}, {before})[0]), box(0, 0, 20, 8));
    EXPECT_EQ(texelsOf(quads[0]), box(32.25, 64, 48.25, 72));
    quad.key = 0;

    setQuadVertices(quad, 0, 0, 16, 0);
    quad.coversDisplay = true;
    EXPECT_FALSE(convert({quad})[0].texelBounds);
    // The quad has no height of its own, but a primitive covering the display reaches 8192 past
    // each side of the 320 by 224 picture.
    EXPECT_EQ(cornersOf(quads[0]), box(-8192, -8192, 8512, 8416));
}

TEST_F(Converter, GlyphRequestsAreRenumberedFromPrimitivesToQuads)
{
    const GpuPrimitive icon{.command = gpu::kTexturedQuad, .textureTag = 4, .shoulderTag = GlyphVariant::Shoulder};
    const GpuPrimitive untextured{.command = gpu::kFlatQuad, .textureTag = 4};
    // Here quad and lineEnd are primitive indices, and follower is an index plus one, with 0 for
    // none.
    list.textGlyphs = {{.quad = 2, .lineEnd = 99, .follower = 4}, {.quad = 1}};
    convert({polyline(4), makeDrawModePacket(0), icon, untextured});
    // The polyline gives quads 0 to 2 and the draw mode none, so the icon is quad 3 and the flat
    // quad is 4. The flat quad asks for no glyph in spite of its tag.
    EXPECT_THAT(converter.glyphRequests, ElementsAre(GlyphRequest{3, 4, GlyphVariant::Shoulder}));
    // lineEnd 99 is cut to the five quads there are. Follower 4 means primitive 3, which is quad
    // 4, written as 5. A mark on the draw mode goes to the next quad, 3.
    EXPECT_THAT(converter.textGlyphs,
                ElementsAre(TextGlyphRequest{.quad = 3, .lineEnd = 5, .follower = 5}, TextGlyphRequest{.quad = 3}));
}

} // namespace
} // namespace corvath::test
