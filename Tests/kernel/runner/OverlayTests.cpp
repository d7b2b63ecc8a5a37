/*
 * Checks the quads and rendered pixels of what is laid over the game's picture: captions, notices,
 * the chapter card, the speed badge and the message log. Text is rendered into a small VRAM of the
 * overlay's own, as an outline that is subtracted and ink that is added, and quads then show it.
 * The draw calls replace the contents of the quad list, so each check sees one overlay. The VRAM
 * generation tells whether text was rendered again.
 */
#include "Formats/MessageWriter.h"
#include "Support/BootedGame.h"
#include "field/PictureLevel.h"
#include "field/state/FieldVramRequests.h"
#include "kernel/overlays/Captions.h"
#include "kernel/overlays/MessageLogOverlay.h"
#include "kernel/overlays/SpeedBadge.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

// Takes vertices 0 and 3 as opposite corners and cuts fractions off, so positions between pixels
// have to be checked on the vertices themselves.
PixelRect areaOf(const ScreenQuad& quad)
{
    const ScreenVertex &first = quad.vertices[0], &last = quad.vertices[3];
    return {s32(first.x), s32(first.y), s32(last.x - first.x), s32(last.y - first.y)};
}

Rgb colourOf(const ScreenQuad& quad)
{
    return quad.vertices[0].colour;
}

/// The sample font's ASCII glyphs are eight pixels apart.
struct Overlays : testing::Test {
    // Offers the window to the log after each of ten ticks. The log has to keep one entry for a
    // message it is offered repeatedly, since the height checks count each message once.
    void say(std::string_view text)
    {
        const TextContext context{.font = &font, .textSpeed = TextSpeed::Instant};
        window.reset(79, 4);
        window.queueMessage(sample::gameText(text));
        for (int tick = 0; tick < 10; ++tick) {
            window.tick(context);
            log.record(0, window);
        }
    }

    MessageLogOverlay openLog() const { return {log, game.kernel->textAssets, {0x88, 0x76, 0x54}}; }

    BootedGame game;
    // Refers into game, so game must be declared before it.
    const MessageFont& font = game.kernel->textAssets.font;
    MessageWindow window{1, 1};
    MessageLog log;
    std::vector<ScreenQuad> quads;
    std::vector<TextGlyphRequest> marks;
};

TEST_F(Overlays, ACaptionIsRenderedOnceInTwoLayersAndCutAtThePicturesWidth)
{
    CaptionStrip strip;
    EXPECT_EQ(strip.setText("", font), 12);
    // A strip is 12 pixels plus 8 for each character: 12 + 2 x 8 = 28.
    EXPECT_EQ(strip.setText("H*", font), 28) << "a character without a glyph is a space";
    const u32 generation = strip.vram().generation();
    EXPECT_EQ(strip.setText("H*", font), 28);
    // Setting the same text again must not render it again.
    EXPECT_EQ(strip.vram().generation(), generation);
    const auto setPixels = [&](s16 y) {
        return std::ranges::count(strip.vram().readImage({0, y, 320, 13}).pixels, 0xFFFF);
    };
    EXPECT_EQ(setPixels(16), 8 + 8 + 4) << "two stems and a bar";
    // The outline grows the ink by one pixel all round. Each stem of 1 x 8 becomes 3 x 10, and the
    // bar adds the 2 columns between the stems, 3 rows high.
    EXPECT_EQ(setPixels(0), 2 * 3 * 10 + 2 * 3);

    EXPECT_EQ(strip.setText(std::string(50, 'W'), font), 320);
    // The level of 300 is limited to 255. The 320 pixels pass the 256 of one page, so each layer
    // takes two quads, the second starting at 5 + 256 = 261.
    strip.draw(5, 7, 300, {}, quads);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(areaOf(quads[1]), (PixelRect{261, 7, 64, 13}));
    EXPECT_EQ(quads[1].texture->page, (TexturePage{256, 0, TexelDepth::Bits15, BlendMode::Subtract}));
    EXPECT_EQ(quads[2].texture->page.blendMode, BlendMode::Add);
    EXPECT_EQ(quads[2].vertices[0].v, 16);
    EXPECT_EQ(colourOf(quads[2]), Rgb::grey(255));

    strip.drawVersion("1.0", 255, font, quads);
    EXPECT_EQ(areaOf(quads.at(0)), (PixelRect{226, 134, 100, 13}));
    EXPECT_EQ(colourOf(quads[0]), Rgb::grey(127));
}

TEST_F(Overlays, AStripsLinesKeepToTheirOwnRows)
{
    CaptionStrip strip;
    strip.setText("H", font);
    EXPECT_EQ(strip.setText("HH", font, 9), 28);
    const auto setPixels = [&](s16 y) {
        return std::ranges::count(strip.vram().readImage({0, y, 320, 13}).pixels, 0xFFFF);
    };
    // Line 9 is the second line of the second page: outline at row 288, ink at row 304.
    EXPECT_EQ(setPixels(304), 2 * (8 + 8 + 4));
    EXPECT_EQ(setPixels(16), 8 + 8 + 4);
    strip.draw(5, 7, 255, {}, quads, 9);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture->page, (TexturePage{0, 256, TexelDepth::Bits15, BlendMode::Subtract}));
    EXPECT_EQ(quads[0].vertices[0].v, 32);
    EXPECT_EQ(quads[1].vertices[0].v, 48);
    EXPECT_EQ(areaOf(quads[1]), (PixelRect{5, 7, 28, 13}));
}

// The text's outline and then its ink stand at (12, 10), with nothing drawn round them to hide what lies behind.
TEST_F(Overlays, ANoticeStandsInTheCornerAndFadesAfterTwoSeconds)
{
    NoticeCaption notice;
    notice.text = "Saved";
    // The fade takes half a second after the second one: at 2.25 half of 255 is left, cut to 127.
    // The level -1 stands for nothing drawn, as at 2.5 and at a time far beyond it.
    for (const auto& [seconds, level] : {std::pair{0.0, 255}, {2.0, 255}, {2.25, 127}, {2.5, -1}, {1e12, -1}}) {
        SCOPED_TRACE(seconds);
        notice.seconds = seconds;
        notice.draw(font, quads);
        if (level < 0) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 2u);
        for (const ScreenQuad& quad : quads) {
            ASSERT_TRUE(quad.texture.has_value());
            EXPECT_EQ(areaOf(quad), (PixelRect{12, 10, 52, 13}));
            EXPECT_EQ(colourOf(quad).r, level);
        }
        EXPECT_EQ(quads[0].texture->page.blendMode, BlendMode::Subtract);
        EXPECT_EQ(quads[1].vertices[0].v, 16);
    }
}

TEST_F(Overlays, TheChapterCardCentresItsTextOnABand)
{
    CaptionStrip label;
    drawChapterCard(label, "Chapter 1", 64, font, quads);
    ASSERT_EQ(quads.size(), 5u);
    // The band runs 8192 pixels past both sides of a 320 pixel picture, so it also covers a wider
    // one.
    EXPECT_EQ(areaOf(quads[1]), (PixelRect{-8192, 104, 16704, 16}));
    EXPECT_EQ(colourOf(quads[1]), Rgb::grey(44));
    // The nine characters take 72 pixels, and centred on 160 they start at 124. The strip's 12
    // extra pixels lie to the right and do not shift the text.
    EXPECT_EQ(areaOf(quads[4]), (PixelRect{124, 105, 84, 13}));
    EXPECT_EQ(colourOf(quads[4]), Rgb::grey(127));
    drawChapterCard(label, "Chapter 1", 0, font, quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(Overlays, TheSpeedBadgeEndsAtItsBoxsRightEdge)
{
    // The right edge is 1780 + 116 = 1896, which leaves the same margin of 24 as at the top.
    EXPECT_EQ(placeSpeedBadge(1920, 1080), (PixelRect{1780, 24, 116, 116}));

    SpeedBadge badge;
    badge.draw(1, font, quads);
    const VramImage twice = badge.vram().readImage({0, 0, 32, 13});
    badge.draw(2, font, quads);
    EXPECT_NE(badge.vram().readImage({0, 0, 32, 13}).pixels, twice.pixels);
    ASSERT_EQ(quads.size(), 5u);
    const PixelRect label = areaOf(quads[4]);
    EXPECT_EQ(label.x + label.width, 24);
    // The label's last column has to hold ink, or the text would look short of the edge even
    // though its quad reaches it.
    EXPECT_GT(std::ranges::count(badge.vram().readImage(VramRect::of(label.width - 1, 0, 1, 13)).pixels, 0x8C42), 0);
    badge.draw(0, font, quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(Overlays, AnEmptyLogSaysSoAndClosesOnANewPress)
{
    MessageLogOverlay overlay = openLog();
    // Buttons already down at the first step are not new presses, so Cross does not close the log.
    // Circle, added in the last step, does.
    EXPECT_TRUE(overlay.step({PadButton::Cross, PadButton::Up}, 0.02));
    EXPECT_EQ(overlay.scroll(), 0);
    overlay.draw(quads, marks);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(areaOf(quads[2]), (PixelRect{16, 12, 16 * 8, 13}));
    EXPECT_FALSE(overlay.step({PadButton::Cross, PadButton::Circle}, 0.02));
}

TEST_F(Overlays, TheLogTintsSpeakersAndAnswersAndFindsButtons)
{
    say("Wren\n\"Hello\"");
    say(std::string(33, 'a') + "{Cross}");
    say("Go?\nYes\nNo");
    window.highlightColour = {1, 2, 3};
    log.recordChoice(0, window, 2);

    MessageLogOverlay overlay = openLog();
    // Six lines of 14 pixels and two gaps of 7 between the messages: 84 + 14 = 98.
    EXPECT_EQ(overlay.totalHeight(), 98);
    overlay.draw(quads, marks);
    ASSERT_EQ(quads.size(), 2u + 7);
    EXPECT_EQ(colourOf(quads[2]), (Rgb{140, 126, 84}));
    EXPECT_EQ(colourOf(quads[6]), kNeutralColour);
    EXPECT_EQ(colourOf(quads[8]), (Rgb{1, 2, 3}));
    EXPECT_EQ(quads[3].texture->clut, (ClutPosition{16, 496}));
    // The row is 33 x 8 pixels of letters and then the button, 276 in all, so 20 are left after
    // the first 256. Its top is the view's 12 plus two lines and a gap, 35. The button falls in
    // this second piece, which is why the mark names quad 5.
    EXPECT_EQ(areaOf(quads[5]), (PixelRect{272, 47, 20, 13}));
    EXPECT_EQ(quads[5].texture->page.x, 64);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].quad, 5u);

    const u32 generation = overlay.vram().generation();
    overlay.draw(quads, marks);
    EXPECT_EQ(overlay.vram().generation(), generation);
}

TEST_F(Overlays, TheLogScrollsByRowsAndPages)
{
    // Tops at 0, 21, ... 609: 623 pixels, of which the view shows those from 423 on.
    for (int message = 0; message < 30; ++message)
        say(concat(message));
    MessageLogOverlay overlay = openLog();
    using enum PadButton;
    // Scroll counts up from the bottom, where the view starts at 423. Up lines a message's top up
    // with the view's: scroll 3 starts it at 420 = 20 x 21. Down lines up bottoms: scroll 420 ends
    // the view at 203 = 9 x 21 + 14. Held, Up waits before it repeats, while Left moves one page
    // of 273 per press. The ends hold at 0 and 423.
    const struct {
        PadButtons held;
        double seconds;
        s32 scroll;
    } steps[] = {
        {Down, 1, 0},   {Down, 1, 0}, {Up, 0.1, 3},      {Up, 0.34, 3}, {Up, 0.07, 45}, {Left, 1, 318},
        {Left, 1, 318}, {L1, 1, 423}, {Down, 0.01, 420}, {R1, 1, 147},  {{}, 1, 147},   {Right, 1, 0},
    };
    for (const auto& step : steps) {
        overlay.step(step.held, step.seconds);
        EXPECT_EQ(overlay.scroll(), step.scroll) << &step - steps;
    }

    // The scroll jumps to the top, but the thumb glides after it. It is 200 x 200 / 623, about 64
    // pixels, so it has 200 - 64 = 136 to travel up to 12.
    overlay.scrollRows(100);
    overlay.step({}, 1.0 / 24);
    overlay.draw(quads, marks);
    EXPECT_NEAR(quads.back().vertices[0].y, 12 + 136 * 0.3679, 0.1) << "the thumb has 1/e of its way left";
    EXPECT_NEAR(quads.back().vertices[3].y - quads.back().vertices[0].y, 64, 0.001);
}

TEST(FieldPictureLevel, FollowsTheDarkestFade)
{
    FieldVramRequests screen;
    screen.fade = {.colour = {0x1000, 0x6400, 0}, .active = true};
    screen.screenFade = {.colour = {0xFF00, 0, 0}, .mode = ColourTween::kBrightens, .active = true};
    screen.menuFade = {true, 50};
    // The fades are not added together; the darkest decides. Here the menu's fade leaves 55. With
    // true it is left out, and the strongest channel of the first fade, 0x64 in the high byte,
    // leaves 255 - 100 = 155. The brightening fade darkens nothing.
    EXPECT_EQ(fieldPictureLevel(screen, false), 55);
    EXPECT_EQ(fieldPictureLevel(screen, true), 155);
    screen.hiResStillHold = true;
    EXPECT_EQ(fieldPictureLevel(screen, true), 0);
}

} // namespace
} // namespace corvath::test
