/*
 * Checks how a message window's line becomes screen quads. The fixture gives the font letters one
 * pixel wide, so a line's letter count is its width in pixels, and hands that font to the drawing.
 * `typeLine` fills and draws the window, and each test then reads the quads it left in `quads`.
 */
#include "Formats/MessageWriter.h"
#include "Support/BootedGame.h"
#include "graphics/screen/ScreenQuad.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/program/WorldMapProgramTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// A message window's line of `glyphs` letters, each one pixel wide, in the drawing's picture areas.
struct WindowLines : testing::Test {
    test::BootedGame game;
    MessageFont font = game.kernel->textAssets.font;
    GameDisc disc = sample::require(game.kernel->currentDisc());
    WorldMapDrawing drawing{WorldMapDrawingTables{}, *disc.image, *disc.fileIndex, {}};
    MessageWindow window{301, 1};
    std::vector<ScreenQuad> quads;

    WindowLines()
    {
        MessageFont::PixelWidths widths;
        // With a width of 1 for each letter, 257 letters come to 257 pixels, which lets a test
        // land exactly on the 256-pixel limit of one quad.
        widths.fill(1);
        font.setPixelWidths(widths, widths);
        drawing.font = &font;
    }

    void typeLine(size_t glyphs, bool frameless = true)
    {
        window.reset(301, 1);
        window.queueMessage(sample::gameText(std::string(glyphs, 'A')));
        window.speed = 255;
        const TextContext context{.font = &font};
        for (s32 tick = 0; tick < 4; ++tick)
            window.tick(context);
        // A window without this flag draws nothing, as the end of the last test shows.
        window.flags.set(MessageWindowFlag::Active);
        if (frameless)
            window.flags.set(MessageWindowFlag::Frameless);
        // Emptied first so that the counts are of this drawing alone when a test types twice.
        quads.clear();
        drawing.drawMessageWindow(window, drawing.messageArea, quads);
    }
};

TEST_F(WindowLines, ALineOf256PixelsIsOneQuadAndOneOf257GoesOnInASecond)
{
    typeLine(256);
    ASSERT_EQ(window.line(0).width, 256);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].vertices[1].x - quads[0].vertices[0].x, 256);
    EXPECT_EQ(quads[0].vertices[0].y, 120);

    typeLine(257);
    ASSERT_EQ(window.line(0).width, 257);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].vertices[0].x, 416);
    EXPECT_EQ(quads[1].vertices[1].x - quads[1].vertices[0].x, 1);
    // The second quad reads the page at VRAM x 0 of the same rows.
    EXPECT_EQ(quads[1].texture->page.x, 0);
    // The page at 960 holds 256 four-bit pixels in 64 VRAM words, which reach VRAM's right edge at
    // 1024. Pixel 257 therefore wraps round to x 0.
    EXPECT_EQ(quads[0].texture->page.x, 960);
    // Both show the line picture unmodulated.
    EXPECT_FALSE(quads[0].modulate);
    EXPECT_FALSE(quads[1].modulate);
}

TEST_F(WindowLines, AWindowWithItsBackgroundDrawsItFirstAndAnIdleOneNothing)
{
    typeLine(10, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FALSE(quads[0].texture);
    EXPECT_EQ(quads[0].vertices[0].x, 153);
    // The width follows from the 301 given to the window: 4 x 301 + 13 = 1217.
    EXPECT_EQ(quads[0].vertices[3].x - quads[0].vertices[0].x, 4 * 301 + 13);
    EXPECT_EQ(quads[0].vertices[3].y - quads[0].vertices[0].y, 14 + 10);
    // The background is flat and blends as a whole, half and half.
    EXPECT_FALSE(quads[0].gouraud);
    EXPECT_EQ(quads[0].semiTransparent, SemiTransparency::Whole);
    EXPECT_EQ(quads[0].blendMode, BlendMode::Average);

    window.flags.clear(MessageWindowFlag::Active);
    quads.clear();
    drawing.drawMessageWindow(window, drawing.messageArea, quads);
    EXPECT_TRUE(quads.empty());
}

} // namespace
} // namespace corvath
