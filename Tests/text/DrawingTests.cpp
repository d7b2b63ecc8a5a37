/*
 * Checks how message text becomes pixels and GPU primitives: glyph drawing into 4-bit words, the
 * finding of button names, the cutting of window lines into textured rectangles, and the resampled
 * face pictures. A typist fixture types text into a window, whose state the layout and primitive
 * code then read. Expected pictures are written as strings of hexadecimal digits, one a pixel. Two
 * text lines share the same texture rows, one in the low two bits of each pixel and one in the
 * high two, and the palette picks between them.
 */
#include "Formats/TimWriter.h"
#include "TextFixtures.h"
#include "graphics/glyphs/GlyphRequests.h"
#include "text/drawing/GlyphRunLayout.h"
#include "text/drawing/WindowPrimitives.h"
#include "text/faces/VelkFaces.h"
#include "text/font/GlyphDrawing.h"

namespace corvath::test {
namespace {

/// Each row's pixels as hexadecimal digits, from the left.
Strings rowsOf(std::span<const u16> words, size_t stride)
{
    // The stride counts 16-bit words of four pixels.
    Strings rows(words.size() / stride);
    // The lowest four bits are the leftmost pixel, so the word 0x4321 prints as "1234".
    for (size_t pixel = 0; pixel < 4 * words.size(); ++pixel)
        rows[pixel / 4 / stride] += hexUpper(words[pixel / 4] >> 4 * (pixel % 4) & 15);
    return rows;
}

TEST(GlyphDrawing, OutlinesAGlyphInOnePlaneAndKeepsTheOther)
{
    MessageFont font = sampleAssets().font;
    // The top bit is the leftmost pixel, so pixels 0, 4, 5 and 11 are lit; the low four bits lie
    // outside the 12 columns.
    font.writeGlyph(0x20, {0b1000'1100'0001'0000});
    std::vector<u16> words(4 * 4, 0x5555);
    // The x of 1 is one word, or four pixels. A background of 5 has 1 in both planes; the low one
    // turns to 0 for empty, 2 for outline and 1 or 3 for the glyph, so the digits run from 4 to 7.
    // Rows below the buffer's four are dropped.
    drawGlyphPixels(&font, 0x20, words, 4, 1, 0, 0);
    EXPECT_THAT(rowsOf(words, 4),
                ElementsAre("5555666466664446", "5555656467764446", "5555666466664446", "5555444444444444"));
    // Without a font an empty cell is drawn. It clears the high plane over 12 pixels, so 5 becomes
    // 1 and 6 becomes 2, while the last four pixels keep both planes.
    drawGlyphPixels(nullptr, 0x20, words, 4, 0, 1, 0);
    EXPECT_EQ(rowsOf(words, 4)[1], "1111212023324446");
}

TEST(GlyphDrawing, PixelModeCastsAShadowAndSpillsByWidth)
{
    const auto draw = [](u8 width, s32 x, u8 stepRest) {
        MessageFont font = pixelFont(width);
        // Lit pixels are 0, 3, 7 and 9, placed so that the number of columns drawn can be read off
        // the result.
        font.writeGlyph(0x20, {0b1001'0001'0100'0000});
        std::vector<u16> words(4 * 3, 0x4444);
        drawGlyphPixels(&font, 0x20, words, 4, x, 0, stepRest);
        return rowsOf(words, 4);
    };
    // Here x counts single pixels. Each lit pixel, 5, throws a shadow, 6, to its right, below it
    // and diagonally. A glyph 4 wide shows 4 columns when it starts on a word.
    EXPECT_THAT(draw(4, 4, 0), ElementsAre("0000000044444444", "4444564544444444", "4444664644444444"));
    // One pixel further on, or with a step remainder of 9, the same glyph shows 8 columns, so its
    // pixel 7 appears but pixel 9 does not. Width 12 shows them all.
    EXPECT_THAT(draw(4, 5, 0), ElementsAre("0000000000000000", "4444456456445444", "4444466466446444"));
    EXPECT_EQ(draw(4, 4, 9)[1], "4444564564454444");
    EXPECT_EQ(draw(12, 0, 0)[1], "5645644565644444");
}

TEST(GlyphDrawing, RenderTextDrawsTheFirstLine)
{
    Typist typist("");
    VramImage picture{{0, 0, 8, 13}, std::vector<u16>(8 * 13)};
    EXPECT_EQ(typist.context.renderText(typist.window, gameText(""), picture, 0), 0);
    // The result is the width in pixels: two glyphs of 8, with nothing of the second line. Plane 1
    // is the high one, hence the digits 8 and C.
    EXPECT_EQ(typist.context.renderText(typist.window, gameText(" -\nA"), picture, 1), 16);
    EXPECT_EQ(rowsOf(picture.pixels, 8)[6], "000000008CCCCC80" + std::string(16, '0'));
}

/// "button at x + width" for each request of a row.
Strings marksOf(const Typist& typist, s32 row, s32 limit = 256)
{
    std::vector<TextGlyphRequest> requests;
    GlyphRunLayout().layoutWindowLine(typist.window, row, 0, limit, typist.context.font, 0, requests);
    Strings marks;
    for (const TextGlyphRequest& mark : requests)
        marks.push_back(concat(mark.glyphNumber, mark.dpad ? "d" : "", " at ", mark.markX, "+", mark.markWidth));
    return marks;
}

TEST(GlyphRunLayout, FindsButtonsInPicturesAndWords)
{
    // A name counts only as a word by itself with the word for buttons after it, and one such word
    // can serve two names. Glyphs here are 8 pixels wide, so L1 stands at 10 x 8 = 80 and is 16
    // wide. When the word falls on the next line, the mark runs to the limit: 16 + 240 = 256.
    const std::pair<const char*, Strings> cases[] = {
        {"Press the L1 button", {"10 at 80+16"}},
        {"L2 and R2 Buttons.", {"8 at 0+16", "9 at 56+16"}},
        {"Directional button", {"4d at 0+88"}},
        {"XL1 button L1x button R1,button", {}},
        {"Select buttonS L1 and a button", {}},
        {"A Start\nbutton", {"3 at 16+240"}},
        {"A{Circle}{Square}{Triangle}{Cross}", {"13 at 8+12", "15 at 20+12", "12 at 32+12", "14 at 44+12"}},
    };
    for (const auto& [text, expected] : cases) {
        Typist typist(text);
        typist.page();
        EXPECT_EQ(marksOf(typist, 0), expected) << text;
    }
    Typist halfTyped("{Circle}R1\nbutton");
    halfTyped.ticks(3);
    // R1 begins at 12, so a limit of 20 leaves it 8 pixels. With a limit of 11 the 12 pixels of
    // the circle do not fit, and its mark is dropped, not cut.
    EXPECT_THAT(marksOf(halfTyped, 0, 20), ElementsAre("13 at 0+12", "11 at 12+8"));
    EXPECT_THAT(marksOf(halfTyped, 0, 11), ElementsAre());
}

TEST(WindowPrimitives, CutsLinesFromTheTexturePageByPage)
{
    // The last line is 12 + 36 x 8 = 300 pixels long, more than the 256 that one texture page can
    // address at 4 bits a pixel.
    Typist typist("A\nA\n{Cross}" + std::string(36, 'A'), 77, 3);
    std::vector<GpuPrimitive> list;
    std::vector<TextGlyphRequest> requests;
    GlyphRunLayout layout;
    const TextPlacement place{960, 256 + 8, 20, 150, {100, 101}};
    // Before anything is typed not even the window's box is drawn.
    typist.window.emitPrimitives(place, list, {});
    EXPECT_TRUE(list.empty());

    typist.page();
    typist.window.highlightLine = 1;
    typist.window.emitPrimitives(place, list, {&layout, typist.context.font, &requests});
    Strings described;
    for (const GpuPrimitive& one : list) {
        const GpuVertex& at = one.vertices[0];
        described.push_back(one.command == gpu::kDrawMode
                                ? hexUpper(one.drawMode)
                                : concat(hexUpper(one.command), " ", at.x, ",", at.y, " ", one.rectSize.width, "x",
                                         one.rectSize.height, " v", at.v, " c", one.clut));
    }
    EXPECT_THAT(described,
                ElementsAre("E100001F", "62 13,145 321x52 v0 c0", "65 20,178 256x13 v21 c100", "64 20,164 8x13 v8 c101",
                            "65 20,150 8x13 v8 c100", "E1000010", "65 276,178 44x13 v21 c100"));
    EXPECT_THAT(requests, ElementsAre(TextGlyphRequest{2, 0, 12, 14, false, 0, 7}));
}

// A line's texture u is the low eight bits of the placement's texture x in 4-bit texels: 972 x 4 = 3888, u 48.
TEST(WindowPrimitives, ALinesTextureStartsAtTheTextureXOfItsPlacement)
{
    Typist typist("A\nA", 77, 3);
    typist.page();
    std::vector<GpuPrimitive> list;
    typist.window.emitPrimitives(TextPlacement{972, 256 + 8, 20, 150, {100, 101}}, list, {});
    std::vector<s32> us;
    // Only textured rectangles are read; the draw modes and the box have no texture position.
    for (const GpuPrimitive& one : list)
        if (one.command == 0x64 || one.command == 0x65)
            us.push_back(one.vertices[0].u);
    EXPECT_THAT(us, ElementsAre(48, 48));
}

TEST(WindowPrimitives, UploadsTheBandOfEachLineThatWasTyped)
{
    Typist typist("-\n\n\n-\n-", 5, 6);
    typist.context.textSpeed = TextSpeed::Instant;
    std::vector<u16> strip;
    std::vector<VramImage> uploads;
    // The second tick finds nothing new to upload, so the count stays at one for each line with
    // text.
    for (int tick = 0; tick < 2; ++tick) {
        typist.tick();
        renderWindowTextPixels(strip, typist.context.font, typist.window, 64, 100, uploads);
    }
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[1].rect, (VramRect{64, 113, 8, 13}));
    EXPECT_EQ(uploads[2].rect, (VramRect{64, 126, 8, 13}));
    EXPECT_THAT(rowsOf(uploads[0].pixels, 8)[6], testing::StartsWith("23333320"));
    EXPECT_THAT(rowsOf(uploads[1].pixels, 8)[6], testing::StartsWith("AFFFFFA0"));
}

/// Index n below 32 is grey n.
sample::IndexedPicture greyFace(int height = 64)
{
    std::vector<Colour15> greys(256);
    for (int level = 0; level < 32; ++level)
        greys[level] = makeColour15(level, level, level);
    return {64, height, greys};
}

int pixelOf(const Tim& tim, int x, int y)
{
    // Two 8-bit pixels share a word, the even one in the low byte, and the picture's width counts
    // words.
    return tim.image.pixels[y * tim.image.rect.width + x / 2] >> 8 * (x % 2) & 0xFF;
}

TEST(VelkFaces, AreMirroredResampledCutouts)
{
    // A dark left half and a light right half, over a ramp that uses every grey but 1.
    sample::IndexedPicture face = greyFace();
    // The ramp in the bottom row puts the greys in use, so that they can be chosen. Index 1 is
    // left free for the small face's line.
    face.paint({0, 0, 64, 64}, [](int x, int y) { return y < 63 ? (x < 32 ? 8 : 24) : x / 2 == 1 ? 0 : x / 2; });
    const Bytes file = sample::writeTim(face, 0, 0, {});
    const auto row = [](const Tim& tim, int first) {
        std::vector<int> pixels;
        for (int x = first; x < first + 6; ++x)
            pixels.push_back(pixelOf(tim, x, 10));
        return pixels;
    };
    // A three-lobed Lanczos filter's answer to that step, worked out apart from this code.
    const Tim portrait = *makeVelkPortrait(file);
    // The light half comes first because the picture is mirrored.
    EXPECT_THAT(row(portrait, 21), ElementsAre(24, 24, 23, 9, 8, 8));
    const Tim small = *makeSmallVelkFace(file);
    EXPECT_THAT(row(small, 10), ElementsAre(24, 24, 24, 10, 8, 8));
    EXPECT_EQ(small.image.rect, (VramRect{0, 0, 12, 24}));
    // One pixel on each edge: the line round the small face takes the free index 1, which the
    // palette below makes opaque black, 0x8000, where plain 0 would be transparent.
    for (const auto& [x, y] : {std::pair{0, 5}, {23, 5}, {5, 0}, {5, 23}})
        EXPECT_EQ(pixelOf(small, x, y), 1);
    EXPECT_THAT(std::vector(small.clut->pixels.begin(), small.clut->pixels.begin() + 3),
                ElementsAre(0, 0x8000, 0x8842));
}

TEST(VelkFaces, TheFirstOfTwoEquallyNearColoursIsChosen)
{
    std::vector<Colour15> palette(256);
    // The first of all is one that no pixel uses, which is never chosen.
    palette[30] = palette[40] = palette[50] = makeColour15(12, 12, 12);
    sample::IndexedPicture face(64, 64, palette);
    face.paint({0, 0, 64, 64}, [](int x, int) { return x < 32 ? 50 : 40; });
    const Tim portrait = *makeVelkPortrait(sample::writeTim(face, 0, 0, {}));
    // Half of the face is painted with 50, yet 40, the lower index in use, is found on both sides.
    for (const auto& [x, y] : {std::pair{0, 0}, {20, 30}, {47, 47}})
        EXPECT_EQ(pixelOf(portrait, x, y), 40) << x << " " << y;
}

TEST(VelkFaces, ChooseAmongTheColoursTheFaceUsesAndIndexZeroWhenThereAreNone)
{
    const auto portraitOf = [](std::initializer_list<std::pair<int, Colour15>> colours, auto paint) {
        // Entries that are not listed stay 0, the transparent colour.
        std::vector<Colour15> palette(256);
        for (const auto& [index, colour] : colours)
            palette[index] = colour;
        sample::IndexedPicture face(64, 64, palette);
        face.paint({0, 0, 64, 64}, paint);
        return *makeVelkPortrait(sample::writeTim(face, 0, 0, {}));
    };
    // Nothing but transparent pixels leaves no colour to choose.
    EXPECT_EQ(pixelOf(portraitOf({}, [](int, int) { return 0; }), 24, 24), 0);
    // Index 0 in a colour of its own is chosen as any other is; only red tells the two apart. The face shows
    // mirrored.
    const Tim halves = portraitOf({{0, makeColour15(31, 0, 0)}, {5, makeColour15(8, 0, 0)}},
                                  [](int x, int) { return x < 32 ? 0 : 5; });
    EXPECT_EQ(pixelOf(halves, 2, 24), 5);
    EXPECT_EQ(pixelOf(halves, 45, 24), 0);
    // Far from its two dots of colour the face is transparent, so black: nearer (1, 0, 0) than (1, 1, 1).
    const Tim dark = portraitOf({{1, makeColour15(1, 0, 0)}, {2, makeColour15(1, 1, 1)}}, [](int x, int y) {
        return x < 4 && y < 4 ? 1 : x >= 60 && y >= 60 ? 2 : 0;
    });
    EXPECT_EQ(pixelOf(dark, 24, 24), 1);
}

TEST(VelkFaces, RefuseAFaceTheyCannotUse)
{
    EXPECT_EQ(makeVelkPortrait(sample::writeTim(greyFace(32), 0, 0, {})).error(),
              "Velk's dialogue face is not a 64 x 64 picture of 256 colours");
    sample::IndexedPicture face = greyFace();
    // These 16 x 16 pixels use all 256 indices. The portrait can still be made, but no index is
    // left for the small face's line.
    face.paint({0, 0, 16, 16}, [](int x, int y) { return 16 * y + x; });
    const Bytes file = sample::writeTim(face, 0, 0, {});
    EXPECT_NE(pixelOf(*makeVelkPortrait(file), 20, 40), 0) << "transparent is never chosen";
    EXPECT_EQ(makeSmallVelkFace(file).error(), "Velk's dialogue face leaves no colour for the small face's line");

    const sample::OpenedDisc disc = openSampleDisc();
    EXPECT_EQ(readVelkDialogueFace(disc.image, {}).error(), "the disc lacks Velk's dialogue face");
    const Bytes sound = *readVelkDialogueFace(disc.image, disc.index);
    EXPECT_OK(makeSmallVelkFace(sound));
    // Damaged files may be refused or accepted. The first 544 bytes hold the headers and the
    // palette of an 8-bit TIM: 8 + 12 + 512 + 12.
    forEachMutation(sound, [](const Bytes& bytes) { return makeSmallVelkFace(bytes).ok(); },
                    {.cases = 60, .focusLength = 544});
}

} // namespace
} // namespace corvath::test
