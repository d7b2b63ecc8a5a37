/*
 * Checks the lists of flat packets built for captions, written words, fades, the pointer, menus
 * and the versus screen. The fixture wraps a ready-made arena and takes away its captions and
 * waiting glyphs, so a list holds only what a test sets up. The builders append to the list, and
 * draw modes matter by position, since each governs the packets after it; the tests therefore
 * check neighbours as well as contents. Practice matches are used where the gauges would otherwise
 * get in the way.
 */
#include "Support/ArenaRig.h"
#include "arena/drawing/SkirrowCaptionBars.h"
#include "arena/drawing/SkirrowScreenPrimitives.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "graphics/glyphs/GlyphRequests.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// As the packet keeps it: the dithering bit goes.
u32 mode(u32 bits)
{
    // Expected words go through the same packet maker as the drawn ones: 0xE1000240 becomes
    // 0xE1000040. Without that, a comparison with the raw word would fail on the dithering bit.
    return makeDrawModePacket(bits).drawMode;
}

struct ScreenText : testing::Test {
    ScreenText()
    {
        // A width of 0 means a caption that was never drawn, and such a bar is left out.
        rig.renderer.captionWidths = {0, 0};
        arena.screenList.clear();
    }

    /// The primitives of a command, in order.
    std::vector<GpuPrimitive> withCommand(u8 command) const
    {
        // Returns copies, so a packet's neighbours have to be looked up in `list` itself.
        std::vector<GpuPrimitive> found;
        std::copy_if(list.begin(), list.end(), std::back_inserter(found),
                     [&](const GpuPrimitive& p) { return p.command == command; });
        return found;
    }

    test::ArenaRig rig;
    // Refers into `rig`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    SkirrowArena& arena = rig.arena;
    std::vector<GpuPrimitive> list;
    std::vector<TextGlyphRequest> uses;
};

TEST_F(ScreenText, ACaption264PixelsWideStartsAtX28AndTheLowerBarComesFirst)
{
    // Each bar is centred on the 320-pixel screen: (320 - 264) / 2 = 28 and (320 - 100) / 2 = 110.
    rig.renderer.captionWidths = {100, 264};
    // The mark's quad number is counted within the caption, from 0.
    rig.renderer.captionUses[1] = {TextGlyphRequest{.quad = 0, .markX = 12, .markWidth = 9}};
    // Three uses already in the list show that new ones are appended, so the caption's mark lands
    // at index 3.
    uses.resize(3);
    emitSkirrowCaptions(rig.renderer, {true, true}, list, &uses);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].drawMode, mode(0xE1000005));
    const GpuPrimitive &lower = list[1], &upper = list[2];
    EXPECT_EQ(lower.command, 0x65);
    EXPECT_EQ((std::array{lower.vertices[0].x, lower.vertices[0].y, lower.rectSize.width, lower.rectSize.height}),
              (std::array<s16, 4>{28, 195, 264, 13}));
    EXPECT_EQ((std::array{lower.vertices[0].u, lower.vertices[0].v}), (std::array<u8, 2>{0, 48}));
    // The bars differ in palette by one row entry; each palette brings out the two bits of a texel
    // that belong to its own caption.
    EXPECT_EQ(lower.clut, 0x3FD5);
    EXPECT_EQ((std::array{upper.vertices[0].x, upper.vertices[0].y}), (std::array<s16, 2>{110, 180}));
    EXPECT_EQ(upper.clut, 0x3FD4);
    // The lower caption's mark names its own bar.
    ASSERT_EQ(uses.size(), 4u);
    // The stored 0 has become 1, the lower bar's index in `list`, where the draw mode takes place
    // 0.
    EXPECT_EQ(uses[3].quad, 1u);
    EXPECT_EQ(uses[3].markX, 12);

    // A bar not shown, or never drawn, leaves out the draw mode too.
    list.clear();
    emitSkirrowCaptions(rig.renderer, {false, false}, list, nullptr);
    // The other way to have no bars: both asked for, but neither has a width.
    rig.renderer.captionWidths = {0, 0};
    emitSkirrowCaptions(rig.renderer, {true, true}, list, nullptr);
    EXPECT_TRUE(list.empty());
}

TEST_F(ScreenText, CaptionsAreTypedInTheFrameThatAsksAndEachTakesItsOwnPlane)
{
    const TextAssets assets = sample::require(buildTextAssets(rig.disc.image, rig.disc.index, rig.disc.executable));
    TextContext context;
    // The context only points at the font, so `assets` has to outlive it.
    context.font = &assets.font;
    // Starts with one picture, so the empty list below proves that the call clears what an earlier
    // frame left.
    std::vector<VramImage> pictures{VramImage{}};
    prepareSkirrowCaptions(rig.renderer, arena, pictures);
    EXPECT_TRUE(pictures.empty()) << "nothing is typed without a text context";

    arena.textContext = &context;
    arena.messages = &rig.data->messages.table;
    arena.menus.upperCaption = 1;
    prepareSkirrowCaptions(rig.renderer, arena, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    // 66 words of four texels make the 264 pixels a caption may be wide, and 66 x 13 rows make the
    // 858 words.
    EXPECT_EQ(pictures[0].rect, (VramRect{320, 48, 66, 13}));
    ASSERT_EQ(pictures[0].pixels.size(), 858u);
    EXPECT_GT(rig.renderer.captionWidths[0], 0);
    EXPECT_LE(rig.renderer.captionWidths[0], 264);
    // Both captions share this one picture. The upper one uses the low two bits of each 4-bit
    // texel (0x3333) and the lower one the high two (0xCCCC).
    const auto planeBits = [&](u16 mask) {
        return std::count_if(pictures[0].pixels.begin(), pictures[0].pixels.end(),
                             [&](u16 word) { return (word & mask) != 0; });
    };
    EXPECT_GT(planeBits(0x3333), 0);
    EXPECT_EQ(planeBits(0xCCCC), 0);

    // A copy, because the next call replaces the pictures.
    const std::vector<u16> upperOnly = pictures[0].pixels;
    // Only the lower caption is asked for now, yet the whole picture is sent again, so the upper
    // one's bits must be kept and sent with it.
    arena.menus.upperCaption = 0;
    arena.menus.lowerCaption = 21;
    prepareSkirrowCaptions(rig.renderer, arena, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_GT(planeBits(0xCCCC), 0);
    for (size_t k = 0; k < upperOnly.size(); ++k)
        ASSERT_EQ(pictures[0].pixels[k] & 0x3333, upperOnly[k] & 0x3333) << "the upper caption stays, word " << k;

    // Asked for once, a caption stays shown: the next frames type nothing.
    arena.menus.lowerCaption = 0;
    prepareSkirrowCaptions(rig.renderer, arena, pictures);
    EXPECT_TRUE(pictures.empty());
    // The width is what keeps the bar on the screen, so clearing the request must not reset it.
    EXPECT_GT(rig.renderer.captionWidths[1], 0);
}

TEST_F(ScreenText, TheBoutWritesItsWordsLastFirstInPicture14BeforeItsGauges)
{
    arena.match.kind = SkirrowMatchKind::PlayerVersusComputer;
    // Set before anything is written, since the text takes its tables through this pointer.
    arena.text.tables = rig.data.get();
    arena.text.x = 160;
    arena.text.y = 40;
    arena.text.writeLeft("AB", 0);
    const std::span<const SkirrowGlyph> glyphs = arena.text.takeGlyphs(0);
    // The bout screen reads its words from this list, not from the text writer, so the glyphs are
    // handed over by hand.
    arena.screenList.assign(glyphs.begin(), glyphs.end());
    buildSkirrowBoutScreen(rig.renderer, arena, list, &uses);
    ASSERT_GE(list.size(), 3u);
    const SkirrowTextureWords& words = rig.data->pictures.words;
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(list[k].command, 0x2C);
        EXPECT_EQ(list[k].clut, words.picture14Palette);
        EXPECT_EQ(list[k].texturePage, words.picture14Page);
    }
    // The second glyph, B, comes out first, and A, written at x 160, follows it.
    EXPECT_EQ(list[0].vertices[0].x, arena.screenList[1].left);
    EXPECT_EQ(list[1].vertices[0].x, 160);
    EXPECT_EQ(list[2].drawMode, mode(0xE1000240)) << "then the gauges";
}

TEST_F(ScreenText, TheSequencesFadeAddsWhileFallingSubtractsWhileRisingAndIsNotDrawnBelow0)
{
    // Practice has no gauges, so the fade's draw mode is the first packet and an empty list is
    // possible at the end.
    arena.match.kind = SkirrowMatchKind::Practice;
    SkirrowTutorial& tutorial = arena.tutorial;
    struct Case {
        bool rising;
        s16 value;
        u32 mode;
        bool drawn;
    };
    // Bits 5 and 6 choose the blending: 0x20 adds and 0x40 subtracts. 247 and 255 fit a colour
    // byte; -8 and 256 lie just outside on either side and leave out the rectangle, though the
    // draw mode still comes.
    for (const Case c : {Case{false, 247, 0xE1000220, true}, Case{true, 255, 0xE1000240, true},
                         Case{false, -8, 0xE1000220, false}, Case{true, 256, 0xE1000240, false}}) {
        tutorial.fadeOn = true;
        tutorial.rising = c.rising;
        tutorial.fadeValue = c.value;
        list.clear();
        buildSkirrowBoutScreen(rig.renderer, arena, list, nullptr);
        ASSERT_GE(list.size(), 1u);
        EXPECT_EQ(list[0].drawMode, mode(c.mode)) << c.value;
        const std::vector<GpuPrimitive> fades = withCommand(0x62);
        ASSERT_EQ(fades.size(), c.drawn ? 1u : 0u) << c.value;
        if (c.drawn) {
            // The cast loses nothing, as only values from 0 to 255 get here.
            EXPECT_EQ(fades[0].vertices[0].colour, Rgb::grey(static_cast<u8>(c.value)));
            EXPECT_EQ((std::array{fades[0].rectSize.width, fades[0].rectSize.height}), (std::array<s16, 2>{320, 218}));
            EXPECT_TRUE(fades[0].coversDisplay);
        }
    }
    tutorial.fadeOn = false;
    list.clear();
    buildSkirrowBoutScreen(rig.renderer, arena, list, nullptr);
    // With the fade off even its draw mode is gone, unlike a fade whose value is out of range.
    EXPECT_TRUE(list.empty());
}

TEST_F(ScreenText, ThePointerBlinksAt16By16InPicture23)
{
    arena.match.kind = SkirrowMatchKind::Practice;
    arena.tutorial.drawnPointerX = 200;
    arena.tutorial.drawnPointerY = 90;
    buildSkirrowBoutScreen(rig.renderer, arena, list, nullptr);
    EXPECT_TRUE(withCommand(0x65).empty());

    arena.tutorial.pointerBlink = true;
    // The list is not cleared, so this adds to the first build; the single 0x65 found below must
    // come from this one.
    buildSkirrowBoutScreen(rig.renderer, arena, list, nullptr);
    const SkirrowTextureWords& words = rig.data->pictures.words;
    const std::vector<GpuPrimitive> pointers = withCommand(0x65);
    ASSERT_EQ(pointers.size(), 1u);
    const GpuPrimitive& pointer = pointers[0];
    EXPECT_EQ(
        (std::array{pointer.vertices[0].x, pointer.vertices[0].y, pointer.rectSize.width, pointer.rectSize.height}),
        (std::array<s16, 4>{200, 90, 16, 16}));
    // Puts the two texel bytes back into one word, u low and v high, as the picture tables hold
    // them.
    EXPECT_EQ(pointer.vertices[0].u | pointer.vertices[0].v << 8, words.picture23Uv);
    EXPECT_EQ(pointer.clut, words.picture23Palette);
    // Searched in the full list, because the packet just before the pointer has to be the draw
    // mode that selects its page. The mask 0x9FF leaves out the dithering bit, 0x200.
    const auto at = std::find_if(list.begin(), list.end(), [](const GpuPrimitive& p) { return p.command == 0x65; });
    EXPECT_EQ((at - 1)->drawMode, 0xE1000000 | (words.picture23Page & 0x9FF));
}

TEST_F(ScreenText, AMenuOverTheBoutDarkensItsBoxAndReportsTheBoxOrAResume)
{
    arena.text.tables = rig.data.get();
    arena.menus.current = static_cast<u8>(SkirrowMenu::Pause);
    arena.menus.shown = true;
    EXPECT_TRUE(buildSkirrowScriptScreen(rig.renderer, arena, list, &uses));
    // Laid out a second time on its own, so the box's x and width, which depend on the text, need
    // not be written here as numbers.
    const SkirrowMenuLayout layout = layoutMenu(0, rig.data->program.words, arena.text);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].drawMode, mode(0xE1000040));
    const GpuPrimitive& box = list[1];
    EXPECT_EQ(box.command, 0x62);
    // Two items: the box starts 99 - 20 up and is 20 x 2 + 20 high.
    EXPECT_EQ((std::array{box.vertices[0].y, box.rectSize.height}), (std::array<s16, 2>{79, 60}));
    EXPECT_EQ((std::array{box.vertices[0].x, box.rectSize.width}), (std::array{layout.boxX, layout.boxWidth}));
    EXPECT_EQ(box.vertices[0].colour, (Rgb{32, 32, 16}));

    struct Case {
        u8 menu;
        bool shown, resumed, result;
    };
    // No menu though shown, a menu not shown, and a resume with no menu. Only the last returns
    // true, and none of them draws a box, so a true result does not mean that a box is in the
    // list.
    for (const Case c : {Case{kSkirrowNoMenu, true, false, false}, Case{0, false, false, false},
                         Case{kSkirrowNoMenu, false, true, true}}) {
        arena.menus.current = c.menu;
        arena.menus.shown = c.shown;
        arena.menus.resumed = c.resumed;
        list.clear();
        EXPECT_EQ(buildSkirrowScriptScreen(rig.renderer, arena, list, nullptr), c.result);
        EXPECT_TRUE(withCommand(0x62).empty());
    }
}

TEST_F(ScreenText, TheVersusScreenWritesVsBetweenTheNamesAndTheMenusShowTheCarouselLastFirst)
{
    buildSkirrowPresentationScreen(rig.renderer, arena, {0, 1}, false, list);
    const std::vector<GpuPrimitive> glyphs = withCommand(0x2C);
    const std::string& name0 = rig.data->program.roster[0];
    const std::string& name1 = rig.data->program.roster[1];
    // Characters without a glyph, such as any the font lacks, produce no quad and must not be
    // counted.
    const auto drawable = [](std::string_view s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return skirrowGlyphOf(c) != kSkirrowNoGlyph; });
    };
    // "VS" and the two names; the portraits are raw quads after them.
    ASSERT_EQ(static_cast<s64>(glyphs.size()), 2 + drawable(name0) + drawable(name1));
    for (const GpuPrimitive& glyph : glyphs)
        EXPECT_EQ(glyph.vertices[0].y, 120);
    EXPECT_LT(glyphs.back().vertices[0].x, 160) << "the first glyph written, VS's V, comes last";
    EXPECT_GT(glyphs.back().vertices[0].x, 140);
    // Full-size portraits use the raw command 0x2D, which keeps them out of the 0x2C count above.
    EXPECT_EQ(list.back().command, 0x2D);

    list.clear();
    // A left portrait at full scale and a right one at 0, so the two can be told apart by command
    // as well as by place.
    arena.presentation[0] = {.gear = 2, .side = 0, .x = 0, .scale = 64};
    arena.presentation[1] = {.gear = 3, .side = 1, .x = 36, .scale = 0};
    arena.presentationCount = 2;
    buildSkirrowMenuScreen(rig.renderer, arena, false, list, &uses);
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0].drawMode, mode(0xE1000240)) << "the flames first";
    const GpuPrimitive &first = list[list.size() - 2], &last = list.back();
    EXPECT_EQ(first.command, 0x2C) << "entry 1, scaled 0";
    // The entry's own x, the right side's start at 211, and the 4 pixels by which a portrait at
    // scale 0 is drawn in.
    EXPECT_EQ(first.vertices[0].x, 36 + 211 + 4);
    EXPECT_EQ(last.command, 0x2D);
    // Entry 0 comes last and so lies on top; at full scale it starts at the left side's 51 with
    // nothing added.
    EXPECT_EQ(last.vertices[0].x, 51);
}

} // namespace
} // namespace corvath
