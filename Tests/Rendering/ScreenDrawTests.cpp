/*
 * Checks the GPU's screen drawing against a second rendering worked out on the CPU in whole
 * numbers. Random VRAM goes through a texel lookup, a tint and a blend to give an expected pixel,
 * while the fixture draws the same quad into a texture and reads it back. Texels reach the GPU by
 * two routes, a mirror of VRAM and pages decoded beforehand, and both must agree with the CPU. A
 * mirror shows a change to VRAM after its next FollowVram, so tests that write call that before
 * they draw. The last tests look at batches, decoded pages and upload tracking directly.
 */
#include "Pictures.h"
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"
#include "graphics/vram/Vram.h"

#include <random>

namespace corvath::test {
namespace {

using platform::Image, platform::Rect, platform::Size;
using testing::ElementsAre;

constexpr Size kScreen{48, 32};
constexpr Rgba kBehind{100, 180, 40, 255};

/// Every word is random, and a tenth of them are colour 0.
Vram noisyVram()
{
    // The fixed seed gives the same words on every run, so a failing pixel can be found again.
    std::mt19937 random(7);
    VramImage image{VramRect::of(0, 0, kVramWidth, kVramRows), std::vector<u16>(kVramWidth * kVramRows)};
    for (u16& word : image.pixels)
        word = random() % 10 == 0 ? 0 : u16(random());
    Vram vram;
    vram.writeExtraRows(image);
    // The second write covers just the first kVramHeight rows, so the pixels are cut to the
    // smaller rectangle's area. They keep the words already written there.
    image.rect.height = kVramHeight;
    image.pixels.resize(image.rect.area());
    vram.writeImage(image);
    return vram;
}

u16 referenceColour(const Vram& vram, const QuadTexture& texture, int u, int v)
{
    // Columns wrap at 1024 within their row: entry 200 of a palette at column 896 is read from
    // column 72. Rows do not wrap, and neither do u and v at 256, so callers keep those in range.
    const auto word = [&](int x, int y) { return vram.pixels()[y * 1024 + x % 1024]; };
    const auto& [x, y, depth, mode] = texture.page;
    if (depth == TexelDepth::Bits15)
        return word(x + u, y + v);
    // The lowest bits hold the leftmost texel. At 4 bits, u = 6 reads the second word shifted by
    // 8; at 8 bits, u = 5 reads the third word's high byte.
    const int index = depth == TexelDepth::Bits4 ? word(x + u / 4, y + v) >> u % 4 * 4 & 15
                                                 : word(x + u / 2, y + v) >> u % 2 * 8 & 255;
    return word(texture.clut.x + index, texture.clut.y);
}

int referenceBlend(int back, int front, BlendMode mode)
{
    // The results stand in the order of BlendMode's numbers, which index them. They may leave the
    // byte range until the clamp: 200 over 100 gives 150, 300, -100 and 150, which end as 150,
    // 255, 0 and 150.
    const int results[] = {(back + front) / 2, back + front, back - front, back + front / 4};
    return std::clamp(results[int(mode)], 0, 255);
}

/// What a quad of one texel to a pixel leaves at (x, y) from its corner.
Rgba referencePixel(const Vram& vram, const ScreenQuad& quad, int x, int y)
{
    // Texel and tint both come from the first vertex, so this holds just for quads of a single
    // colour whose texels advance by one per screen pixel from that corner.
    const ScreenVertex& corner = quad.vertices[0];
    const u16 colour = referenceColour(vram, *quad.texture, int(corner.u) + x, int(corner.v) + y);
    // Colour 0 is left undrawn even when the whole quad blends. 0x8000 is black with the flag set,
    // so it does get drawn.
    if (colour == 0)
        return kBehind;
    const bool blends = quad.semiTransparent == SemiTransparency::Whole ||
                        (quad.semiTransparent == SemiTransparency::ByTexel && colour & 0x8000);
    const int tint[] = {corner.colour.r, corner.colour.g, corner.colour.b};
    Rgba pixel = kBehind;
    for (int channel = 0; channel < 3; ++channel) {
        const int five = colour >> 5 * channel & 31;
        // Five bits widen to eight by repeating the top ones, so 31 becomes 255 and 16 becomes
        // 132. A tint of 128 changes nothing, 64 turns 255 into 128, and 255 turns 132 into 263,
        // which is capped at 255.
        const int front = std::min(((five << 3 | five >> 2) * (quad.modulate ? tint[channel] : 128) + 64) / 128, 255);
        pixel[channel] = blends ? referenceBlend(kBehind[channel], front, quad.texture->page.blendMode) : front;
    }
    return pixel;
}

struct ScreenDraw : GpuTest {
    // Untextured quads need neither mirror nor pages. Each call starts from a new target filled
    // with kBehind, so nothing carries over between two drawings.
    Image draw(const ScreenQuadRun& run, Size size, const Rect& viewport, const FVramMirror* mirror = nullptr,
               const FScreenDrawTextures* pages = nullptr)
    {
        platform::Texture target({"Target", size});
        gpu().clear(target, {kBehind[0] / 255.0f, kBehind[1] / 255.0f, kBehind[2] / 255.0f});
        AddScreenDrawPass(gpu(), pages, mirror, run, target, viewport, kScreen);
        return target.readImage();
    }

    /// Draws a quad that fills the screen, from a mirror and from decoded pages, and checks every pixel.
    void expectAsReference(const Vram& vram, const ScreenQuad& quad, int scale, int tolerance)
    {
        FVramMirror mirror;
        mirror.FollowVram(vram);
        const auto pages = MakeScreenDrawTextures(vram, {&*quad.texture, 1});
        // The offset and the spare columns and rows leave a margin round the viewport, where every
        // pixel must still be kBehind.
        const Rect viewport{5, 3, kScreen.width * scale, kScreen.height * scale};
        const Size size{viewport.right() + 2, viewport.bottom() + 7};
        const Image fromVram = draw({{&quad, 1}}, size, viewport, &mirror);
        const Image fromPages = draw({{&quad, 1}}, size, viewport, nullptr, pages.get());

        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                // Dividing by the scale maps a block of target pixels to one texel: at scale 3,
                // columns 5 to 7 all expect texel column 0. The division is reached inside the
                // viewport alone, so it never sees a negative number.
                const Rgba expected = viewport.contains({x, y}) ? referencePixel(vram, quad, (x - viewport.x) / scale,
                                                                                 (y - viewport.y) / scale)
                                                                : kBehind;
                // Equal pixels skip the matchers. The assertions below leave this function at the
                // first pixel out of tolerance, and the calling test then goes on to its next
                // case.
                if (pixelAt(fromVram, x, y) == expected && pixelAt(fromPages, x, y) == expected)
                    continue;
                ASSERT_THAT(pixelAt(fromVram, x, y), isNear(expected, tolerance)) << "at " << x << ", " << y;
                ASSERT_THAT(pixelAt(fromPages, x, y), isNear(expected, tolerance)) << "at " << x << ", " << y;
            }
        }
    }
};

// Maps one texel to one screen pixel, as referencePixel expects. A start of u + 47 or v + 31 above
// 255 would run off the page, which the reference does not wrap.
ScreenQuad fullQuad(const QuadTexture& texture, u8 u = 0, u8 v = 0)
{
    return ScreenQuad::fromCoords(0, 0, kScreen.width, kScreen.height, texture, u, v, kNeutralColour);
}

// The quads of one run that show prompt glyphs draw from the glyphs' VRAM, and the rest from the program's, each in
// its place in the run.
TEST_F(ScreenDraw, EachQuadDrawsFromTheVramOfItsOwnSource)
{
    // One solid colour per VRAM makes the source of a pixel plain: 31 is full red and 31 << 10
    // full blue.
    const auto filled = [](u16 colour) {
        Vram vram;
        vram.writeImage({VramRect::of(960, 256, 64, 64), std::vector<u16>(64 * 64, colour)});
        return vram;
    };
    FVramMirror program, glyphs;
    program.FollowVram(filled(31));
    glyphs.FollowVram(filled(31 << 10));
    const QuadTexture fromProgram{.page = {960, 256, TexelDepth::Bits15}};
    // Both textures name the same page, so the source is all that tells them apart.
    QuadTexture fromGlyphs = fromProgram;
    fromGlyphs.source = QuadTextureSource::GlyphBank;
    // Four stripes of 12 columns change source, keep it, then change back. Drawing all of one
    // source before the other would still colour these right, as the stripes do not overlap.
    const ScreenQuad quads[] = {ScreenQuad::fromCoords(0, 0, 12, 32, fromProgram, 0, 0, kNeutralColour),
                                ScreenQuad::fromCoords(12, 0, 12, 32, fromGlyphs, 0, 0, kNeutralColour),
                                ScreenQuad::fromCoords(24, 0, 12, 32, fromGlyphs, 0, 0, kNeutralColour),
                                ScreenQuad::fromCoords(36, 0, 12, 32, fromProgram, 0, 0, kNeutralColour)};
    platform::Texture target({"Target", kScreen});
    gpu().clear(target, {0, 0, 0});
    AddScreenDrawPasses(gpu(), program, &glyphs, {quads}, target, Rect::covering(kScreen), kScreen);
    const Image image = target.readImage();
    constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    EXPECT_THAT(
        (std::array{pixelAt(image, 6, 16), pixelAt(image, 18, 16), pixelAt(image, 30, 16), pixelAt(image, 42, 16)}),
        ElementsAre(kRed, kBlue, kBlue, kRed));
}

TEST_F(ScreenDraw, EveryDepthIsTexelExactAtWholeScales)
{
    const Vram vram = noisyVram();
    // The second quad ends on the page's last texel, since 208 + 47 and 224 + 31 are both 255, and
    // its palette wraps past column 1023. The third starts at column 1001 and wraps to column 24.
    // The last takes its page and palette from rows 768 and 700.
    const ScreenQuad quads[] = {
        fullQuad({.page = {64, 0, TexelDepth::Bits4}, .clut = {32, 480}}, 3, 5),
        fullQuad({.page = {320, 256, TexelDepth::Bits8}, .clut = {896, 511}}, 208, 224),
        fullQuad({.page = {960, 256, TexelDepth::Bits15}}, 41, 1),
        fullQuad({.page = {128, 768, TexelDepth::Bits8}, .clut = {16, 700}}, 1, 0),
    };
    for (const ScreenQuad& quad : quads) {
        for (const int scale : {1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "page at " << quad.texture->page.x << ", scale " << scale);
            expectAsReference(vram, quad, scale, 0);
        }
    }
}

TEST_F(ScreenDraw, OnlyFlaggedTexelsBlendUnlessTheWholeQuadDoes)
{
    const Vram vram = noisyVram();
    for (const BlendMode mode : {BlendMode::Average, BlendMode::Add, BlendMode::Subtract, BlendMode::AddQuarter}) {
        for (const SemiTransparency semi : {SemiTransparency::ByTexel, SemiTransparency::Whole}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", semi-transparency " << int(semi));
            ScreenQuad quad = fullQuad({.page = {0, 0, TexelDepth::Bits8, mode}, .clut = {0, 300}});
            quad.semiTransparent = semi;
            // The reference drops fractions, so the GPU may differ by one: the average of 100 and
            // 255 is 177.5, and the reference says 177.
            expectAsReference(vram, quad, 1, 1);
        }
    }
}

TEST_F(ScreenDraw, TheVertexColourTintsTexelsUnlessTheyAreRaw)
{
    const Vram vram = noisyVram();
    ScreenQuad quad = fullQuad({.page = {0, 0, TexelDepth::Bits15, BlendMode::AddQuarter}});
    // The three channels cover a tint that halves, one that nearly doubles and runs into the cap,
    // and one that removes the channel.
    quad.setColour({64, 255, 0});
    quad.semiTransparent = SemiTransparency::ByTexel;
    expectAsReference(vram, quad, 1, 1);
    // The vertex colour stays set, so a draw that still applied it would miss the reference, which
    // uses 128 for raw texels.
    quad.modulate = false;
    expectAsReference(vram, quad, 1, 1);
}

TEST_F(ScreenDraw, UntexturedQuadsBlendInAllFourModes)
{
    std::vector<ScreenQuad> quads;
    for (s16 mode = 0; mode < 4; ++mode) {
        quads.push_back(flatQuad({mode, 0, 1, 1}, {200, 100, 20}));
        // Without a texel there is no flag bit to read, and ByTexel blends the whole untextured
        // quad.
        quads.back().semiTransparent = SemiTransparency::ByTexel;
        quads.back().blendMode = BlendMode(mode);
    }
    const Image image = draw({quads}, kScreen, Rect::covering(kScreen));
    EXPECT_THAT(pixelAt(image, 0, 0), isNear({150, 140, 30, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{255, 255, 60, 255}));
    EXPECT_EQ(pixelAt(image, 2, 0), (Rgba{0, 80, 20, 255}));
    EXPECT_EQ(pixelAt(image, 3, 0), (Rgba{150, 205, 45, 255}));
}

TEST_F(ScreenDraw, NoNeighbouringTexelShowsAtAnyScaleOrWayRound)
{
    VramImage image{{0, 0, 16, 16}, std::vector<u16>(256, 0x001F)};
    // Texels 4 to 11 are blue both ways and the rest red, so a sample one texel too far shows up
    // as red.
    for (int y = 4; y < 12; ++y)
        std::fill_n(&image.pixels[y * 16 + 4], 8, 0x7C00);
    Vram vram;
    vram.writeImage(image);
    FVramMirror mirror;
    mirror.FollowVram(vram);

    std::vector quads(3, fullQuad({.page = {.depth = TexelDepth::Bits15}}));
    // The first quad sits half a pixel off the grid. The second runs backwards from edge 12 to
    // edge 4, over the same blue texels. The third spans all 16 texels, and its inclusive bounds
    // must hold it to the blue ones.
    quads[0].setCorners(0.5f, 0.5f, 8, 8);
    quads[0].setTexels(4, 4, 8, 8);
    quads[1].setCorners(10.5f, 0.5f, 8, 8);
    quads[1].setTexels(12, 12, -8, -8);
    quads[2].setCorners(20, 0, 16, 16);
    quads[2].setTexels(0, 0, 16, 16);
    quads[2].texelBounds = {4, 4, 11, 11};
    // 113 by 75 is no whole multiple of the screen, so pixel centres fall at uneven places within
    // texels.
    for (const Size size : {kScreen, Size{113, 75}}) {
        const Image drawn = draw({quads}, size, Rect::covering(size), &mirror);
        // Without this check an empty drawing would pass, since kBehind's red is 100 and not 255.
        EXPECT_EQ(pixelAt(drawn, 4, 4), (Rgba{0, 0, 255, 255}));
        for (size_t red = 0; red < drawn.rgba.size(); red += 4)
            ASSERT_NE(drawn.rgba[red], 255) << "pixel " << red / 4;
    }
}

// One mirror draws the same quads while their texels and palettes change, each time as the texels now read.
TEST_F(ScreenDraw, AMirrorsQuadsShowWhatTheirTexelsReadAfterEveryUpload)
{
    Vram vram = noisyVram();
    FVramMirror mirror;
    mirror.FollowVram(vram);
    const ScreenQuad quads[] = {fullQuad({.page = {64, 0, TexelDepth::Bits4}, .clut = {32, 480}}, 3, 5),
                                fullQuad({.page = {128, 768, TexelDepth::Bits8}, .clut = {16, 700}}, 1, 0)};
    // Reads vram by reference, so the expected pixels follow each write at once, while the drawn
    // ones depend on the mirror having followed.
    const auto expectAsReference = [&](const char* step) {
        for (const ScreenQuad& quad : quads) {
            SCOPED_TRACE(testing::Message() << step << ", page at " << quad.texture->page.y);
            const Image drawn = draw({{&quad, 1}}, kScreen, Rect::covering(kScreen), &mirror);
            for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {7, 3}, {kScreen.width - 1, kScreen.height - 1}})
                EXPECT_EQ(pixelAt(drawn, x, y), referencePixel(vram, quad, x, y)) << "at " << x << ", " << y;
        }
    };
    expectAsReference("first");
    // All 16 entries of one palette and all 256 of the other become a single colour, so every
    // index must now show it in place of the earlier noise.
    vram.writeImage({VramRect::of(32, 480, 16, 1), std::vector<u16>(16, 0x7C1F)});
    vram.writeExtraRows({VramRect::of(16, 700, 256, 1), std::vector<u16>(256, 0x03FF)});
    mirror.FollowVram(vram);
    expectAsReference("palettes");
    vram.writeImage({VramRect::of(64, 5, 4, 4), std::vector<u16>(16, 0)});
    vram.writeExtraRows({VramRect::of(128, 768, 4, 4), std::vector<u16>(16, 0x0101)});
    mirror.FollowVram(vram);
    expectAsReference("texels");

    // Texels that leave the page across wrap around it.
    ScreenQuad wrapping = fullQuad({.page = {0, 0, TexelDepth::Bits15}}, 250, 0);
    // A left bound of 255 beyond a right bound of 0 marks texels that wrap. BuildScreenGeometry
    // gives the same bounds, packed as 255, to a quad that starts at texel 300.
    wrapping.texelBounds = TexelBounds{255, 0, 0, 0};
    const Image drawn = draw({{&wrapping, 1}}, kScreen, Rect::covering(kScreen), &mirror);
    for (const int x : {0, 5, 6, 40}) {
        ScreenQuad at = wrapping;
        // The reference does not wrap u, so the wrapped column is put into the corner and read at
        // x = 0: column 5 expects texel 255 and column 6 texel 0.
        at.vertices[0].u = static_cast<float>((250 + x) & 255);
        EXPECT_EQ(pixelAt(drawn, x, 2), referencePixel(vram, at, 0, 2)) << "at " << x;
    }
}

TEST_F(ScreenDraw, QuadsAreClippedShiftedAndBlendedWithTheirMatch)
{
    const auto inkOf = [&](const ScreenQuadRun& run) {
        // The viewport is twice the screen's size and starts at (20, 10), so screen position (x,
        // y) lands at (20 + 2x, 10 + 2y).
        return boundsOfInk(draw(run, {136, 84}, {20, 10, 96, 64}), kBehind);
    };
    ScreenQuad quad = flatQuad({-100, -100, 300, 300}, {});
    // The run refers to quad itself, so the later changes to quad reach every drawing made from
    // run.Quads.
    const ScreenQuadRun run{{&quad, 1}};
    EXPECT_EQ(inkOf(run), (Rect{0, 10, 136, 64})) << "out to the sides, but in the viewport's rows";
    quad.clip = {2, 3, 10, 5};
    EXPECT_EQ(inkOf(run), (Rect{24, 16, 20, 10}));
    EXPECT_EQ(inkOf({.Quads = run.Quads, .Shift = 7}), (Rect{24, 16, 20, 10}));
    quad.shifted = true;
    // Shift counts target pixels, not screen ones: 24 becomes 31, not 38. The quad is far larger
    // than its clip, so the clip must have moved with it.
    EXPECT_EQ(inkOf({.Quads = run.Quads, .Shift = 7}), (Rect{31, 16, 20, 10}));
    EXPECT_EQ(inkOf({.Quads = run.Quads, .SkipShifted = true}), Rect{});

    quad = flatQuad({20, 8, 4, 4}, {});
    // Each entry of matches is an index into previous. The empty first quad makes sure that index
    // is used and not the quad's own place.
    const ScreenQuad previous[] = {flatQuad({}, {}), flatQuad({0, 0, 4, 4}, {})};
    const s32 matches[] = {1}, unmatched[] = {kNoMatch};
    // A quarter of the way from (0, 0) to (20, 8) is (5, 2), which lands at (30, 14). Without a
    // match the quad stays at its own place, (60, 26).
    EXPECT_EQ(inkOf({run.Quads, previous, matches, 0.25f}), (Rect{30, 14, 8, 8}));
    EXPECT_EQ(inkOf({run.Quads, previous, unmatched, 0.25f}), (Rect{60, 26, 8, 8}));
    // The flag overrides both the quad's small corners and its match.
    quad.wholePicture = true;
    EXPECT_EQ(inkOf({run.Quads, previous, matches, 0.25f}), (Rect{0, 10, 136, 64}));
}

TEST_F(ScreenDraw, AWindowAfterTheCompassDrawsOverItWhereverTheCompassMoves)
{
    // The field's order: the compass, then a window's darkening background, then its opaque frame and text.
    std::vector<ScreenQuad> quads{flatQuad({20, 8, 8, 8}, {200, 100, 20}), flatQuad({16, 4, 24, 16}, {40, 40, 40}),
                                  flatQuad({24, 10, 2, 2}, {255, 255, 255})};
    // The shift of 4 moves the compass from columns 20 to 27 to columns 24 to 31, while the window
    // stays put.
    quads[0].shifted = true;
    quads[1].semiTransparent = SemiTransparency::ByTexel;
    quads[1].blendMode = BlendMode::Subtract;
    const Image image = draw({.Quads = quads, .Shift = 4}, kScreen, Rect::covering(kScreen));
    EXPECT_EQ(pixelAt(image, 25, 11), (Rgba{255, 255, 255, 255})) << "the text wins over the moved compass";
    // 200, 100, 20 less 40 each is 160, 60 and -20, which stops at 0.
    EXPECT_EQ(pixelAt(image, 30, 12), (Rgba{160, 60, 0, 255})) << "the background darkens the compass";
    EXPECT_EQ(pixelAt(image, 21, 12), (Rgba{60, 140, 0, 255})) << "where the compass was, only the background";
}

TEST_F(ScreenDraw, LikeQuadsShareADrawAndUnknownPagesAreLeftOut)
{
    const QuadTexture texture{.page = {.blendMode = BlendMode::Subtract}};
    std::vector<ScreenQuad> quads{flatQuad({}, {}), fullQuad(texture), fullQuad(texture), flatQuad({}, {})};
    quads[1].setTexels(300, 0, 8, 8);
    quads[2].semiTransparent = SemiTransparency::ByTexel;
    quads[3].vertexCount = 3;
    const FScreenPlacement placement{kScreen, Rect::covering(kScreen), kScreen};

    const FScreenGeometry geometry = BuildScreenGeometry({quads}, placement, true, nullptr);
    // The first two quads share one batch of 12 vertices, textured or not. The quad that blends by
    // texel is drawn twice from the same six vertices, once for each kind of texel, and the
    // triangle adds three.
    EXPECT_THAT(geometry.Batches,
                ElementsAre(ScreenDrawBatch{0, 12},
                            ScreenDrawBatch{12, 6, DrawPassKind::OpaqueTexels, BlendMode::Subtract},
                            ScreenDrawBatch{12, 6, DrawPassKind::SemiTransparentTexels, BlendMode::Subtract},
                            ScreenDrawBatch{18, 3}));
    // The bounds pack left, top, right and bottom from the lowest byte up, so texels 0 to 47 by 0
    // to 31 give the value below.
    EXPECT_EQ(geometry.Vertices[6].TexelBounds, 255u);
    EXPECT_EQ(geometry.Vertices[12].TexelBounds, 47u << 16 | 31u << 24);
    // A range past the run's four quads yields no batches.
    EXPECT_THAT(BuildScreenGeometry({.Quads = quads, .First = 9, .End = 12}, placement, true, nullptr).Batches,
                ElementsAre());

    // Pages made from no keys know neither textured quad. The flat quad and the triangle then
    // become neighbours and join in one batch of 6 + 3 vertices.
    const auto pages = MakeScreenDrawTextures(Vram(), {});
    EXPECT_THAT(BuildScreenGeometry({quads}, placement, false, pages.get()).Batches,
                ElementsAre(ScreenDrawBatch{0, 9}));
}

TEST_F(ScreenDraw, PagesAreDecodedAgainOnlyFromAChangedRecord)
{
    Vram vram;
    vram.writeImage({{0, 0, 1, 1}, {0x001F}});
    const Vram* const records[] = {&vram};
    // The first two keys differ just in blend mode, which does not affect the decoded texels, so
    // they share a layer. The glyph key has no record here and adds none.
    const QuadTexture keys[] = {{.page = {.depth = TexelDepth::Bits15}},
                                {.page = {.depth = TexelDepth::Bits15, .blendMode = BlendMode::Add}},
                                {.source = QuadTextureSource::GlyphBank}};
    const FScreenDrawTextures first(records, keys), same(records, keys, &first);
    EXPECT_EQ(same.Texture().desc().layers, 1);
    EXPECT_EQ(same.Texture().read<u32>()[0], 0xFF0000FFu);
    vram.writeImage({{0, 0, 1, 1}, {0x83E0}});
    // Alpha carries the flag bit: 0x80 for a flagged texel, 0xFF for an unflagged one. Reusing the
    // earlier page would still read as red.
    EXPECT_EQ(FScreenDrawTextures(records, keys, &first).Texture().read<u32>()[0], 0x8000FF00u);
}

TEST_F(ScreenDraw, AMirrorUploadsOnlyWhatHasChanged)
{
    ChangedCells all, one{};
    all.fill(~u64{0});
    // Row 16 sets element 2 and column 48 sets bit 3, which fits cells of 16 words by 8 rows.
    one[2] = 1 << 3;
    Vram vram;
    const Vram older = vram;
    FVramMirror mirror;
    EXPECT_TRUE(mirror.FollowVram(vram));
    EXPECT_EQ(mirror.TakeChangedCells(), all);
    EXPECT_FALSE(mirror.FollowVram(vram));

    vram.writeImage({.rect = {48, 16, 1, 1}, .pixels = {0x1234}, .markEdges = true});
    EXPECT_TRUE(mirror.FollowVram(vram));
    // This write makes FollowVram report a change but marks no cell. The cells gathered over both
    // calls are taken together below.
    vram.writeExtraRows({{1, 600, 1, 1}, {0x5678}});
    EXPECT_TRUE(mirror.FollowVram(vram));
    EXPECT_EQ(mirror.TakeChangedCells(), one);
    EXPECT_TRUE(std::ranges::equal(mirror.VramTexture().read<u16>(), vram.pixels()));
    EXPECT_EQ(mirror.EdgesTexture(), nullptr);

    // Switching on and off again with no FollowVram between must leave nothing to upload.
    mirror.SetKeepChanges(true);
    mirror.SetKeepChanges(false);
    EXPECT_FALSE(mirror.FollowVram(vram));
    mirror.SetKeepChanges(true);
    // The VRAM is unchanged, yet the switch makes the mirror take everything again. The edge mark
    // was written before the mirror kept any, so it has to come from the Vram.
    EXPECT_TRUE(mirror.FollowVram(vram));
    EXPECT_EQ(mirror.TakeChangedCells(), all);
    ASSERT_NE(mirror.EdgesTexture(), nullptr);
    EXPECT_EQ(mirror.EdgesTexture()->read<u8>()[16 * 1024 + 48], 15);

    // Neither an earlier copy nor an unrelated Vram continues what the mirror last followed, so no
    // partial upload would do.
    for (const Vram& other : {older, Vram()}) {
        EXPECT_TRUE(mirror.FollowVram(other));
        EXPECT_EQ(mirror.TakeChangedCells(), all);
    }
}

} // namespace
} // namespace corvath::test
