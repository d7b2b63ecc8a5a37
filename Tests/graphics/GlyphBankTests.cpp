/*
 * Runs a glyph bank against a small binding source and a painter whose output is predictable, then
 * compares quads, atlas places and slot names with values worked out by hand. The fixture holds
 * one source and one bank for each test. Labels go in through the source, and the bank reads them
 * back when a test asks for slots, the d-pad glyph or changed quads. A test that means its new
 * labels to be noticed must also raise the source's change count, which rebind does as its last
 * step.
 */
#include "QuadCoordinates.h"
#include "graphics/glyphs/PromptGlyphBank.h"
#include "graphics/sheet/SpriteSheet.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;
using enum ButtonIconStyle;

// Indices into the sixteen labels of Bindings, not button masks. The masks that the game's data
// carries are turned into these numbers first, so mask 32 becomes 14.
constexpr u8 kUp = 4, kRight = 5, kDown = 6, kLeft = 7, kTriangle = 12, kCircle = 13, kCross = 14, kSquare = 15;

struct Bindings : PromptGlyphSource {
    ButtonIconStyle style = KeyboardAndMouse;
    std::array<std::string, 16> labels;
    s32 changes = 0;

    ButtonGlyph glyphFor(u8 padBit) const override { return {style, "", labels.at(padBit)}; }
    s32 generation() const override { return changes; }
};

/// 24 pixels wide for each letter.
GlyphImage paintPlain(ButtonIconStyle, std::string_view name, GlyphVariant)
{
    // The image is filled with the name's first character, so one pixel read back tells which
    // glyph was drawn. The name must not be empty, because front() needs a character. "LB" gives
    // 48 by 24 pixels.
    return {24 * static_cast<s32>(name.size()), 24, std::vector<Colour15>(24 * 24 * name.size(), name.front())};
}

class GlyphBank : public testing::Test {
protected:
    void rebind(ButtonIconStyle style, std::initializer_list<std::pair<u8, const char*>> labels)
    {
        source.style = style;
        // Labels that are not listed keep their earlier text, and several tests build on that. The
        // index is not checked here and must stay below 16.
        for (const auto& [padBit, label] : labels)
            source.labels[padBit] = label;
        // Must follow the new labels: generation() reports this count, and without the step a slot
        // may go on answering with the old name.
        ++source.changes;
    }

    /// Quads of text side by side, each 40 pixels wide.
    static std::vector<ScreenQuad> line(int count)
    {
        std::vector<ScreenQuad> quads;
        for (int i = 0; i < count; ++i)
            quads.push_back(
                ScreenQuad::fromCoords(40 * i, 20, 40, 12, {.page = {.blendMode = BlendMode::Add}}, 100, 6, {}));
        return quads;
    }

    static Floats leftEdges(const std::vector<ScreenQuad>& quads)
    {
        Floats edges;
        for (const ScreenQuad& quad : quads)
            edges.push_back(quad.vertices[0].x);
        return edges;
    }

    Bindings source;
    PromptGlyphBank bank{paintPlain};
};

TEST(GlyphButtons, GameBitsLeadBackToThePadsButtons)
{
    // The numbering is not a plain bit index. The high byte drops by eight, as bit 11 gives 3 and
    // bit 15 gives 7, while the face buttons run backwards, bit 4 giving 15 and bit 7 giving 12.
    const std::pair<u16, int> cases[] = {{0, 0}, {1, 8}, {4, 10}, {16, 15}, {32, 14}, {128, 12}, {2048, 3}, {32768, 7}};
    for (const auto& [bits, number] : cases)
        EXPECT_EQ(glyphNumberOfButton(bits, false), number);
    EXPECT_EQ(glyphNumberOfButton(32, true), kCircle);
}

TEST_F(GlyphBank, SlotsLastUntilTheBindingsOrTheLayoutChange)
{
    source.labels[0] = "old";
    for (u16 key = 1; key <= 20; ++key)
        bank.glyphSlot(key, 0, source);
    // Written straight into the source, without raising the change count, so slots still held keep
    // "old". Key 19 already reads "new", which shows that a slot can be given up before a change
    // is announced.
    source.labels[0] = "new";
    EXPECT_EQ(bank.glyphSlot(17, 0, source).name, "old");
    EXPECT_EQ(bank.glyphSlot(20, 0, source).name, "old");
    EXPECT_EQ(bank.glyphSlot(19, 0, source).name, "new");
    bank.setSwappedLayout(true);
    EXPECT_EQ(bank.glyphSlot(1, 0, source).name, "new");
    rebind(Xbox, {{0, "newer"}});
    EXPECT_EQ(bank.glyphSlot(1, 0, source).name, "newer");
}

TEST_F(GlyphBank, TheDpadIsNamedAfterItsDirections)
{
    // Left has no label yet, so the four directions cannot be joined and the name for up stands
    // alone. Once left is added below, the order is up, left, down, right.
    rebind(KeyboardAndMouse, {{kUp, "W"}, {kDown, "S"}, {kRight, "D"}});
    EXPECT_EQ(bank.dpadGlyph(source).name, "W");
    rebind(KeyboardAndMouse, {{kLeft, "A"}});
    EXPECT_EQ(bank.dpadGlyph(source).name, "W|A|S|D");
    rebind(Xbox, {{kUp, "LeftStick_Up"}});
    EXPECT_EQ(bank.dpadGlyph(source).name, "LeftStick");
}

TEST_F(GlyphBank, TheAtlasFillsShelfByShelfAndThenRefuses)
{
    // Eight letters make a picture of 192 by 24. Another 100 pixels would pass the page's width of
    // 256, so the next image opens a shelf at y 24.
    const PixelRect first = bank.findOrDrawGlyph(Xbox, "ABCDEFGH", {})->rect;
    EXPECT_EQ(bank.placeInAtlas(GlyphImage::blank(100, 10))->rect, (PixelRect{0, 24, 100, 10}));
    EXPECT_EQ(bank.placeInAtlas(GlyphImage::blank(1, 257)), nullptr);
    // Each image fills a whole page, and pages run four to a row: page 5 lies at (256, 256).
    for (int page = 1; page < 8; ++page) {
        const GlyphPicture* picture = bank.placeInAtlas(GlyphImage::blank(256, 256));
        EXPECT_EQ(std::pair(picture->pageX, picture->pageY), std::pair(page % 4 * 256, page / 4 * 256));
    }
    // The first shelf of page 0 still has 64 free columns, but the bank does not go back to it.
    // Glyphs drawn earlier are still found.
    EXPECT_EQ(bank.findOrDrawGlyph(Xbox, "B", {}), nullptr);
    EXPECT_EQ(bank.findOrDrawGlyph(Xbox, "C", {}), nullptr);
    EXPECT_EQ(bank.findOrDrawGlyph(Xbox, "ABCDEFGH", {})->rect, first);
}

TEST_F(GlyphBank, IconsShowASheetFrameAnOwnImageOrADrawnGlyph)
{
    SpriteSheet sheet;
    sheet.setFrame(11, {{}, {.u = 8, .v = 16, .width = 10, .height = 10, .paletteY = 480, .pageX = 640}});
    sheet.addImage(GlyphImage::blank(5, 13));
    rebind(PlayStation, {{kCross, "Circle"}, {10, "Q"}});
    const NamedGlyph named[] = {{Xbox, "LB"}};
    // A tag below 256 is a button mask, 256 and up counts into the named glyphs, and 512 and up
    // into the sheet's own images. The last three requests find nothing: 257 and 513 are one past
    // the end of their lists, and 64 is circle, which has no label.
    const GlyphRequest requests[] = {{0, 32}, {1, 4, GlyphVariant::Shoulder}, {2, 512}, {3, 256}, {4, 257}, {4, 513},
                                     {4, 64}};
    std::vector<ScreenQuad> quads = line(5);
    bank.retextureQuads(quads, requests, source, sheet, battleSheetGlyphs(false), named);

    EXPECT_EQ(quads[0].texture, (QuadTexture{QuadTextureSource::Program, {640, 0, {}, BlendMode::Add}, {0, 480}}));
    EXPECT_EQ(texelsOf(quads[0]), box(8, 16, 18, 26));
    EXPECT_EQ(quads[1].texture,
              (QuadTexture{QuadTextureSource::GlyphBank, {0, 0, TexelDepth::Bits15, BlendMode::Add}}));
    // The shoulder variant gets a shape of its own, 30 by 16, around the centre (60, 26) that the
    // quad had before.
    EXPECT_EQ(cornersOf(quads[1]), box(45, 18, 75, 34));
    EXPECT_EQ(bank.vram().pixel(23, 23), 'Q');
    EXPECT_EQ(cornersOf(quads[2]), box(80, 20, 120, 32));
    // Atlas places follow the order of the requests: the drawn Q takes columns 0 to 24, this image
    // of 5 by 13 the next five, and the 48 columns of "LB" end at 77.
    EXPECT_EQ(texelsOf(quads[2]), box(24, 0, 29, 13));
    EXPECT_EQ(texelsOf(quads[3]), box(29, 0, 77, 24));
    EXPECT_EQ(texelsOf(quads[4]), box(100, 6, 140, 18));
}

TEST_F(GlyphBank, AMarkIsCutOutOfItsText)
{
    const TextGlyphRequest mark[] = {{.quad = 1, .markX = 8, .markWidth = 12, .glyphNumber = kCross, .lineEnd = 3}};
    std::vector<ScreenQuad> quads = line(4);
    rebind(PlayStation, {{kCross, "Cross"}});
    // On a PlayStation pad whose cross is still called "Cross" the text stays whole.
    bank.overlayButtonGlyphs(quads, mark, source);
    EXPECT_EQ(quads.size(), 4u);

    rebind(KeyboardAndMouse, {{kCross, "F1"}});
    std::vector<s32> matches{0, 1, 2, 3};
    u32 boundary = 2;
    bank.overlayButtonGlyphs(quads, mark, source, &matches, &boundary);
    // The mark covers 12 pixels from x 48. "F1" is 48 by 24, so at the line's height of 12 it is
    // 24 wide, and what follows shifts by 12: the rest of the text to 72 and quad 2 from 80 to 92.
    // Quad 3 stays at 120, as lineEnd is exclusive.
    EXPECT_EQ(leftEdges(quads), (Floats{0, 40, 48, 72, 92, 120}));
    EXPECT_EQ(texelsOf(quads[1]), box(100, 6, 108, 18));
    EXPECT_EQ(cornersOf(quads[2]), box(48, 20, 72, 32));
    EXPECT_EQ(texelsOf(quads[2]), box(0, 0, 48, 24));
    EXPECT_EQ(texelsOf(quads[3]), box(120, 6, 140, 18));
    // The three pieces of the cut quad lose their match, and the others carry theirs along to
    // their new indices. The boundary moves by the two quads added.
    EXPECT_THAT(matches, ElementsAre(0, -1, -1, -1, 2, 3));
    EXPECT_EQ(boundary, 4u);
}

TEST_F(GlyphBank, TwoMarksOnALinePushItsEndAndItsFollowerTwice)
{
    rebind(KeyboardAndMouse, {{kCross, "F1"}});
    // The last number is the follower's index plus one, so 5 means quad 4, and 0 can stand for
    // none.
    const TextGlyphRequest marks[] = {{0, 0, 12, kCross, false, 3, 5}, {1, 28, 12, kCross, false, 3, 5}};
    std::vector<ScreenQuad> quads = line(5);
    bank.overlayButtonGlyphs(quads, marks, source);
    // Each glyph adds 12 pixels. The second mark ends exactly at its quad's right edge, so no
    // empty piece is left behind it. Quad 2 moves from 80 to 104 and the follower from 160 to 184,
    // while quad 3 is past the line's end and stays.
    EXPECT_EQ(leftEdges(quads), (Floats{0, 24, 52, 80, 104, 120, 184}));
}

TEST_F(GlyphBank, FaceButtonsMoveAllOrNone)
{
    const auto piece = [](u16 button, u16 tag, int x, int y, int width = 10) {
        GpuPrimitive quad{.command = gpu::kTexturedQuad, .textureTag = tag, .faceButton = button};
        setQuadVertices(quad, x, y, width, 10);
        return quad;
    };
    // Cross at the bottom with a caption, circle on the right, square on the left.
    const auto arranged = [&](int captionWidth) {
        std::vector pieces{piece(32, 32, 20, 40), piece(32, 0, 30, 40, captionWidth), piece(64, 64, 40, 20),
                           piece(16, 16, 0, 20)};
        bank.arrangeFaceButtons(pieces, source);
        std::vector<int> xs;
        for (const GpuPrimitive& quad : pieces)
            xs.push_back(quad.vertices[0].x);
        return xs;
    };
    const std::vector unmoved{20, 30, 40, 0};
    rebind(Xbox, {{kCross, "X"}, {kCircle, "B"}, {kSquare, "A"}, {kTriangle, "Y"}});
    // Cross is labelled X and goes to the left place with its caption, and square is labelled A
    // and goes to the bottom. The caption then spans 10 to 40 and just touches circle at 40. One
    // pixel more would overlap it, and then nothing moves.
    EXPECT_THAT(arranged(30), ElementsAre(0, 10, 40, 20));
    EXPECT_EQ(arranged(31), unmoved);
    // Each label leaves circle without a place of its own: Y is also triangle's, A is also
    // square's, and LB is no face button.
    for (const char* circle : {"Y", "A", "LB"}) {
        rebind(Xbox, {{kCircle, circle}});
        EXPECT_EQ(arranged(30), unmoved) << circle;
    }
}

} // namespace
} // namespace corvath::test
