#include "field/state/FieldState.h"
#include "field/state/FieldVramRequests.h"
#include "fielddraw/FieldDrawingTables.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/screen/FieldScreenLayer.h"
#include "fielddraw/screen/OverlayQuads.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct Corners {
    float left, top, right, bottom;
};

Corners cornersOf(const ScreenQuad& quad)
{
    return {quad.vertices[0].x, quad.vertices[0].y, quad.vertices[3].x, quad.vertices[3].y};
}

void expectCorners(const ScreenQuad& quad, Corners expected)
{
    const Corners corners = cornersOf(quad);
    EXPECT_FLOAT_EQ(corners.left, expected.left);
    EXPECT_FLOAT_EQ(corners.top, expected.top);
    EXPECT_FLOAT_EQ(corners.right, expected.right);
    EXPECT_FLOAT_EQ(corners.bottom, expected.bottom);
}

// The fade before the Menu darkens the whole screen, however wide, by four times its level: at its last level, 31,
// a channel loses 124.
TEST(FieldScreenLayer, TheMenuFadeSubtractsFourTimesItsLevelEverywhere)
{
    FieldState state;
    const FieldDrawingTables tables;
    FieldScreenLayer layer;
    const auto menuFades = [&] {
        FieldFrameRecord record;
        layer.buildFieldScreenFrame(state, tables, FramePhase::MenuFade, false, record);
        std::vector<ScreenQuad> fades;
        for (const ScreenQuad& quad : record.screenQuads)
            if (quad.key == kMenuFadeKey)
                fades.push_back(quad);
        return fades;
    };
    EXPECT_TRUE(menuFades().empty());

    state.vramRequests.menuFade = {.shown = true, .level = 31};
    const std::vector<ScreenQuad> fades = menuFades();
    ASSERT_EQ(fades.size(), 1u);
    const ScreenQuad& fade = fades[0];
    for (const ScreenVertex& corner : fade.vertices)
        EXPECT_EQ(corner.colour, Rgb::grey(124));
    EXPECT_EQ(fade.blendMode, BlendMode::Subtract);
    EXPECT_NE(fade.semiTransparent, SemiTransparency::Opaque);
    EXPECT_FALSE(fade.texture);
    expectCorners(fade, {-8192, -8192, -8192 + 16704, -8192 + 16608});
}

// The paused frame's picture stands 136 right and 100 down of its place, in the display page of the tick.
TEST(FieldScreenLayer, TheMovieFrameQuadTakesItsPageFromTheTicksParity)
{
    FieldDrawingTables tables;
    tables.pausePicture.rect = VramRect::of(10, 20, 100, 50);
    for (const u8 parity : {0, 1}) {
        SCOPED_TRACE(int{parity});
        std::vector<ScreenQuad> quads;
        addFieldMovieFrameQuad(tables, parity, quads);
        ASSERT_EQ(quads.size(), 1u);
        const ScreenQuad& quad = quads[0];
        expectCorners(quad, {146, 120, 246, 170});
        ASSERT_TRUE(quad.texture);
        EXPECT_EQ(quad.texture->page, (TexturePage{128, parity == 0 ? 256 : 0, TexelDepth::Bits15}));
        EXPECT_FLOAT_EQ(quad.vertices[0].u, 146 & 0x3F);
        EXPECT_FLOAT_EQ(quad.vertices[0].v, 120);
    }
}

// The five strips of the captured picture, at full size and at half size, where the console's projection of twice
// their coordinates puts them.
TEST(FieldScreenLayer, TheCaptureFadeDrawsFiveStripsScaledAboutTheMiddle)
{
    std::vector<ScreenQuad> quads;
    addCaptureFadeQuads({.active = true, .level = 100}, quads);
    ASSERT_EQ(quads.size(), 5u);
    for (s32 k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        expectCorners(quads[k], {256.0f - 64 * k, 0, 320.0f - 64 * k, 223});
        EXPECT_EQ(quads[k].texture->page, (TexturePage{960 - 64 * k, 256, TexelDepth::Bits15}));
        EXPECT_EQ(quads[k].vertices[0].colour, Rgb::grey(100));
    }

    quads.clear();
    addCaptureFadeQuads({.active = true, .scale = 2048}, quads);
    ASSERT_EQ(quads.size(), 5u);
    // Strip 0 runs from 48 to 80 and from -56 to 56 before scaling: ((c x 2048 >> 12) x 0x1FFFF + centre << 16) >> 16.
    expectCorners(quads[0], {207, 56, 239, 167});
    // Strip 4 runs from -80 to -48.
    expectCorners(quads[4], {80, 56, 112, 167});

    for (const FrameFade fade : {FrameFade{}, FrameFade{.active = true, .held = true}}) {
        quads.clear();
        addCaptureFadeQuads(fade, quads);
        EXPECT_TRUE(quads.empty());
    }
}

TEST(FieldScreenLayer, IconMarksAreDrawnFromTheLastInTheirKindsColourAndSize)
{
    FieldVramRequests screen;
    screen.markerColours[0] = {10, 20, 30};
    screen.markerColours[2] = {40, 50, 60};
    screen.markerList = {{0, 5, 6}, {2, 70, 80}};
    std::vector<ScreenQuad> quads;
    addIconMarkQuads(screen, quads);
    ASSERT_EQ(quads.size(), 2u);
    expectCorners(quads[0], {70, 80, 78, 88});
    EXPECT_EQ(quads[0].vertices[0].colour, (Rgb{40, 50, 60}));
    EXPECT_FLOAT_EQ(quads[0].vertices[0].v, 96);
    expectCorners(quads[1], {5, 6, 21, 22});
    EXPECT_EQ(quads[1].vertices[0].colour, (Rgb{10, 20, 30}));
    EXPECT_FLOAT_EQ(quads[1].vertices[0].u, 224);
    EXPECT_FLOAT_EQ(quads[1].vertices[0].v, 112);
    EXPECT_EQ(quads[1].texture->page, (TexturePage{960, 256, TexelDepth::Bits4}));
    EXPECT_EQ(quads[1].texture->clut, (ClutPosition{256, 247}));
}

// Three strips of the 8-bit picture from the right, then the pointer; all of it cut at the picture's edges, which
// the right strip and a pointer near the edge reach past.
TEST(FieldScreenLayer, TheScenePictureIsThreeStripsAndAPointerClippedToThePicture)
{
    std::vector<ScreenQuad> quads;
    addScenePictureQuads({.shown = true, .markerX = 310, .markerY = 215, .level = 100}, quads);
    ASSERT_EQ(quads.size(), 4u);
    for (s32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const s32 x = 256 - 128 * k;
        expectCorners(quads[k], {float(x), 0, float(x + 128), 223});
        EXPECT_EQ(quads[k].texture->page, (TexturePage{896 - 64 * k, 256, TexelDepth::Bits8}));
        EXPECT_EQ(quads[k].texture->clut, (ClutPosition{0, 246}));
        EXPECT_EQ(quads[k].semiTransparent, SemiTransparency::ByTexel);
        EXPECT_FLOAT_EQ(quads[k].vertices[0].u, 0);
        EXPECT_FLOAT_EQ(quads[k].vertices[0].v, 0);
        EXPECT_FLOAT_EQ(quads[k].vertices[3].u, 128);
        EXPECT_FLOAT_EQ(quads[k].vertices[3].v, 223);
    }
    const ScreenQuad& pointer = quads[3];
    expectCorners(pointer, {310, 215, 326, 231});
    EXPECT_FLOAT_EQ(pointer.vertices[0].u, 224);
    EXPECT_FLOAT_EQ(pointer.vertices[0].v, 112);
    EXPECT_EQ(pointer.texture->page, (TexturePage{960, 256, TexelDepth::Bits4}));
    EXPECT_EQ(pointer.texture->clut, (ClutPosition{256, 247}));
    for (const ScreenQuad& quad : quads) {
        EXPECT_EQ(quad.vertices[3].colour, Rgb::grey(100));
        EXPECT_EQ(quad.clip, VramRect::of(0, 0, 320, 224));
    }
}

// Five strips of the 8-bit still picture from the right, each a whole page from its corner, in grey 128.
TEST(FieldScreenLayer, TheStillPictureIsFiveStripsOfItsPages)
{
    std::vector<ScreenQuad> quads;
    addStillPictureStrips(quads);
    ASSERT_EQ(quads.size(), 5u);
    for (s32 k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const s32 x = 512 - 128 * k;
        expectCorners(quads[k], {float(x), 0, float(x + 128), 224});
        EXPECT_FLOAT_EQ(quads[k].vertices[0].u, 0);
        EXPECT_FLOAT_EQ(quads[k].vertices[0].v, 0);
        EXPECT_EQ(quads[k].texture->page, (TexturePage{896 - 64 * k, 0, TexelDepth::Bits8}));
        EXPECT_EQ(quads[k].texture->clut, (ClutPosition{0, 232}));
        EXPECT_EQ(quads[k].vertices[0].colour, Rgb::grey(128));
    }
}

} // namespace
} // namespace corvath
