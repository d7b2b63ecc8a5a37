/*
 * Checks which draw passes are marked as keeping every texel they sample, and how quads that blend
 * by texel are settled to one kind. Both are judged on one small texture block, whose odd texels
 * at (10, 10) and (4, 4) decide a case by falling inside or outside a window. The fixture's passes
 * pile up in the draw-list data, and the marks come back in the order the passes were added.
 */
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/ScreenDraw/ScreenVertices.h"
#include "graphics/texture/TexelClassCache.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;

constexpr TexturePage kPage{.x = 320, .y = 0, .depth = TexelDepth::Bits4};
constexpr ClutPosition kClut{.x = 0, .y = 480};
// The palette's entries: 0 is the console's transparent colour, 2 has the semi-transparency bit.
constexpr u16 kOpaqueIndex = 1, kTransparentIndex = 0, kSemiIndex = 2;

/// A 16 x 16 block of opaque texels with one transparent texel at (10, 10) and one semi-transparent one at (4, 4).
Vram makeVram()
{
    Vram vram;
    vram.writeImage({.rect = {kClut.x, kClut.y, 16, 1},
                     .pixels = {0x0000, 0x7FFF, 0x8001, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234,
                                0x1234, 0x1234, 0x1234, 0x1234, 0x1234}});
    std::vector<u16> words(4 * 16);
    for (int v = 0; v < 16; ++v) {
        for (int u = 0; u < 16; ++u) {
            const u16 index = u == 10 && v == 10 ? kTransparentIndex : u == 4 && v == 4 ? kSemiIndex : kOpaqueIndex;
            // Four 4-bit texels share a word, the leftmost in the lowest bits: (4, 4) sets bits 0
            // to 3 of word 17, and (10, 10) leaves bits 8 to 11 of word 42 at 0.
            words[size_t(v * 4 + u / 4)] |= static_cast<u16>(index << (u % 4 * 4));
        }
    }
    vram.writeImage({.rect = {kPage.x, kPage.y, 4, 16}, .pixels = words});
    return vram;
}

struct KeptTexels : testing::Test {
    Vram vram = makeVram();
    FFieldStaticScene scene;
    FScreenDrawListData data;
    FTexelKinds kinds;

    /// A pass of one textured triangle that samples `window`.
    void addPass(TexelBounds window, DrawPassKind kind = DrawPassKind::Opaque,
                 DrawDepthMode depthMode = DrawDepthMode::PrePass, u32 flags = 0)
    {
        FFieldPolygon polygon{.Texture = encodeTextureFlags(kPage, kClut), .Flags = flags};
        polygon.SetWindow(window);
        const auto number = static_cast<u32>(data.DynamicPolygons.size());
        data.DynamicPolygons.push_back(polygon);
        const auto first = static_cast<u32>(data.Order.size());
        for (int corner = 0; corner < 3; ++corner) {
            data.Order.push_back(static_cast<u32>(data.DynamicCorners.size()));
            data.DynamicCorners.push_back({.Polygon = number});
        }
        data.Passes.push_back({.First = first, .Count = 3, .Kind = kind, .DepthMode = depthMode});
    }

    std::vector<u8> kept()
    {
        // Binding before each question lets a test write to the VRAM between two calls and get
        // marks for the new texels.
        kinds.bindVram(vram);
        FindPassesThatKeepEveryTexel(data, scene, &kinds);
        return data.PassKeepsEveryTexel;
    }
};

TEST_F(KeptTexels, APassThatWritesNoColourKeepsItsTexelsUnlessItSamplesOneThatItLeavesOut)
{
    // Bounds are inclusive. 8 to 11 takes in the transparent texel; 0 to 5 takes in the
    // semi-transparent one, which an Opaque pass draws but an OpaqueTexels pass leaves out. The
    // last window is wholly opaque, but a Sorted pass is not marked.
    addPass({0, 0, 3, 3});
    addPass({8, 8, 11, 11});
    addPass({0, 0, 5, 5});
    addPass({0, 0, 5, 5}, DrawPassKind::OpaqueTexels);
    addPass({4, 4, 4, 4}, DrawPassKind::SemiTransparentTexels, DrawDepthMode::SpriteDepth);
    addPass({0, 0, 3, 3}, DrawPassKind::Opaque, DrawDepthMode::Sorted);
    EXPECT_THAT(kept(), ElementsAre(1, 0, 1, 0, 1, 0));
}

TEST_F(KeptTexels, UpscalingAndRepeatingWindowsReachBeyondTheTexelsThatTheWindowNames)
{
    data.FilterMode = TextureFilter::Upscaled;
    // The window's own texels are opaque, but (10, 10) lies only two texels from its corner,
    // within the upscaler's reach. A sprite keeps to its window, unless the window repeats.
    addPass({12, 12, 13, 13});
    addPass({12, 12, 13, 13}, DrawPassKind::Opaque, DrawDepthMode::PrePass, FFieldPolygon::kSprite);
    addPass({0, 0, 3, 3}, DrawPassKind::Opaque, DrawDepthMode::PrePass,
            FFieldPolygon::kSprite | FFieldPolygon::kRepeatingWindow);
    EXPECT_THAT(kept(), ElementsAre(0, 1, 0));
}

TEST_F(KeptTexels, AChangeOfVramIsSeenAndNoVramMarksNothing)
{
    addPass({0, 0, 3, 3});
    addPass({}, DrawPassKind::Opaque);
    data.DynamicPolygons.back().Texture = FFieldPolygon::kUntextured;
    EXPECT_THAT(kept(), ElementsAre(1, 1));
    // One zero word makes the texels (0, 0) to (3, 0) transparent, which is enough to unmark the
    // first pass; the untextured one has no texels to lose.
    vram.writeImage({.rect = {kPage.x, kPage.y, 1, 1}, .pixels = {0}});
    EXPECT_THAT(kept(), ElementsAre(0, 1));

    FindPassesThatKeepEveryTexel(data, scene, nullptr);
    EXPECT_TRUE(data.PassKeepsEveryTexel.empty());
}

TEST(QuadTexelKinds, AQuadThatBlendsByTexelIsDrawnInOneGoWhenItsTexelsAreOfOneKind)
{
    using enum SemiTransparency;
    const Vram vram = makeVram();
    const QuadTexture texture{.page = kPage, .clut = kClut};
    const auto quad = [&](u8 u, u8 v, s32 size, SemiTransparency semi = ByTexel) {
        ScreenQuad made = ScreenQuad::fromCoords(0, 0, size, size, texture, u, v, {128, 128, 128});
        made.semiTransparent = semi;
        return made;
    };
    // Quad 3 covers (10, 10), yet becomes Opaque: a transparent texel does not count as a second
    // kind. The last quad is Opaque from the start and stays so, though its one texel is
    // semi-transparent.
    std::vector<ScreenQuad> quads{quad(0, 0, 4), quad(4, 4, 1), quad(0, 0, 6), quad(8, 8, 4),
                                  quad(4, 4, 1), quad(0, 0, 6), quad(0, 0, 6), quad(4, 4, 1, Opaque)};
    quads[4].texture->source = QuadTextureSource::GlyphBank;
    // The bounds cut 0 to 5 down to 0 to 3, which leaves out (4, 4), so this quad settles where
    // quad 2 cannot.
    quads[5].texelBounds = TexelBounds{0, 0, 3, 3};
    // Wholly off its page, it may show any of the page's texels, most of which are transparent.
    quads[6].setTexels(300, 0, 6, 6);
    TexelClassCache texels;
    texels.bindVram(vram);
    SettleTexelKinds(quads, texels);
    std::vector<SemiTransparency> settled;
    for (const ScreenQuad& each : quads)
        settled.push_back(each.semiTransparent);
    EXPECT_THAT(settled, ElementsAre(Opaque, Whole, ByTexel, Opaque, ByTexel, Opaque, ByTexel, Opaque));
}

} // namespace
} // namespace corvath::test
