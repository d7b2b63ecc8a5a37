/*
 * Checks the flat packets of the bout's display, namely gauges, heat bars, lamps, round markers,
 * flames and portraits, down to their commands, corners, texels and order. The fixture fills the
 * drawing tables with made-up points and picture places whose results can be worked out by hand,
 * then builds the gauge templates from them. The drawing functions append to a list, so a test
 * clears it between cases or counts on the earlier packets staying. The last test uses the sample
 * disc's tables instead and holds the fills against the outlines.
 */
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "arena/data/SkirrowData.h"
#include "arena/drawing/SkirrowGauges.h"
#include "arena/drawing/SkirrowScreenPrimitives.h"
#include "arena/state/SkirrowArena.h"
#include "disc/identity/DiscRelease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath {
namespace {

struct Packets : testing::Test {
    Packets()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        // Point i lies at (i, 2i) before it is placed for its side.
        for (u32 i = 0; i < 8; ++i)
            data.drawingTables.gaugePoints[i] = i | (2 * i) << 16;
        // Given as x, y, width and height in video memory, where one 16-bit word holds four 4-bit
        // texels; a width of 4 is therefore 16 pixels.
        data.pictures.words.picture22Rect = {100, 300, 4, 64};
        data.pictures.words.picture21Rect = {104, 300, 5, 70};
        // Must come after the tables are filled, since the templates are worked out from them
        // here; a later change to the tables would not reach them.
        templates = buildSkirrowGaugeTemplates(data.drawingTables, data.pictures.words);
    }

    static s32 segmentsOf(const std::vector<GpuPrimitive>& list) { return static_cast<s32>(list.size()); }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    SkirrowGaugeTemplates templates;
    std::vector<GpuPrimitive> list;
};

TEST_F(Packets, TheGaugeBlocksArePlacedForEachSideAndTheHeatBarIsMirroredOnTheRight)
{
    // Segment 0's corners are points 0, 7, 5 and 4.
    const GpuPrimitive& left = templates.slot(0, SkirrowGaugeSlot::FirstOutline);
    EXPECT_EQ(left.command, 0x28);
    EXPECT_EQ(left.vertices[0].colour, (Rgb{96, 96, 128}));
    // Point 7 is (7, 14). The left side adds (103, 6), which gives (110, 20); the right side
    // counts x leftwards from 218 and adds 4 to y, which gives (211, 18).
    EXPECT_EQ((std::array{left.vertices[1].x, left.vertices[1].y}), (std::array<s16, 2>{110, 20}));
    const GpuPrimitive& right = templates.slot(1, SkirrowGaugeSlot::FirstOutline);
    EXPECT_EQ((std::array{right.vertices[1].x, right.vertices[1].y}), (std::array<s16, 2>{211, 18}));
    const GpuPrimitive& rim = templates.slot(0, SkirrowGaugeSlot::UpperRim);
    EXPECT_EQ(rim.lineCount, 4);
    EXPECT_EQ((std::array{rim.vertices[0].x, rim.vertices[0].y}), (std::array<s16, 2>{29, 6}));

    // Picture 22 is 4 x 4 pixels wide and 64 high; its page is (100 >> 6) | 0x10 | 0x20.
    const GpuPrimitive& heat0 = templates.slot(0, SkirrowGaugeSlot::HeatBar);
    const GpuPrimitive& heat1 = templates.slot(1, SkirrowGaugeSlot::HeatBar);
    EXPECT_EQ(heat0.texturePage, 0x31);
    EXPECT_EQ((std::array{heat0.vertices[0].x, heat0.vertices[1].x, heat0.vertices[3].y}),
              (std::array<s16, 3>{6, 22, 96}));
    // Mirrored by swapping the ends: the first corner is the right one, at 314, and the second
    // lies 16 pixels to its left.
    EXPECT_EQ((std::array{heat1.vertices[0].x, heat1.vertices[1].x}), (std::array<s16, 2>{314, 298}));
    // The picture starts 100 - 64 = 36 words into its page, and 36 x 4 texels is 144. The mirrored
    // bar starts one texel lower.
    EXPECT_EQ((std::array{heat0.vertices[0].u, heat1.vertices[0].u, heat0.vertices[1].u}),
              (std::array<u8, 3>{144, 143, 160}));
    // 300 & 255, the picture's row within its 256-line page.
    EXPECT_EQ(templates.heatPictureY, 44);
    // A palette word is the row shifted left by 6, with the column divided by 16 in the low bits;
    // here that column is 0.
    EXPECT_EQ(templates.slot(1, SkirrowGaugeSlot::Emblem).clut, 503 << 6);
}

TEST_F(Packets, AGaugeValueOf55DrawsOneSegment56TwoAnd72Three)
{
    // The values sit on both sides of the two segment borders. On the left the moving upper corner
    // is at 103 + value, so 55 gives 158 and 72 gives 175, while corner 3 trails it by 4 pixels at
    // 55 and by 8 at 72.
    const struct {
        s32 value;
        s32 segments;
        size_t moved;
        s16 corner1, corner3;
    } cases[] = {{55, 1, 0, 158, 154}, {56, 2, 1, 159, 155}, {71, 2, 1, 174, 167}, {72, 3, 2, 175, 167}};
    for (const auto& c : cases) {
        // The fill appends, so without this front() would still be the first case's segment.
        list.clear();
        drawSkirrowGaugeFill(templates, 0, c.value, {1, 2, 3}, true, list);
        ASSERT_EQ(segmentsOf(list), c.segments) << c.value;
        // The highest segment comes first.
        const GpuPrimitive& top = list.front();
        // The low bits are the index of the segment whose end moves, 0 to 2; 0x10 goes with the
        // flashing fill asked for by `true`.
        EXPECT_EQ(top.key, 0x110u | c.moved) << c.value;
        EXPECT_EQ(top.vertices[0].colour, (Rgb{1, 2, 3}));
        EXPECT_EQ(top.vertices[1].x, c.corner1) << c.value;
        EXPECT_EQ(top.vertices[3].x, c.corner3) << c.value;
    }
    list.clear();
    drawSkirrowGaugeFill(templates, 1, 60, {}, false, list);
    // On the right the key also carries 4, and the plain fill lacks 0x10: 0x100 | 4 | segment 1.
    EXPECT_EQ(list.front().key, 0x105u);
    // The right gauge grows leftwards from 218, so the value is subtracted.
    EXPECT_EQ(list.front().vertices[1].x, 218 - 60);
    EXPECT_EQ(list.front().vertices[3].y, 24 - 2);
}

TEST_F(Packets, AHotHeatBarPulsesWithTheBlinkByte)
{
    SkirrowGear gear;
    gear.heat = 1000;
    // Both bars go into the same list, so entry 0 is the cooler one and entry 1 the one at its
    // most.
    drawSkirrowHeatBar(templates, 0, gear, 9, list);
    gear.heat = kSkirrowHeatMost;
    drawSkirrowHeatBar(templates, 0, gear, 9, list);
    ASSERT_EQ(list.size(), 2u);
    // 1000 >> 6 is 15: the bar's top comes down to 81, its texels to 44 - 15 + 64.
    EXPECT_EQ(list[0].vertices[0].y, 81);
    // The top edge and its texel row move together, so the bar uncovers its picture rather than
    // squeezing it.
    EXPECT_EQ(list[0].vertices[1].v, 93);
    EXPECT_EQ(list[0].vertices[0].colour, (Rgb{255, 0, 0}));
    // 96 - 64: at the most heat the picture's whole height of 64 shows.
    EXPECT_EQ(list[1].vertices[0].y, 32);
    // 72 is 8 times the blink byte of 9; the bar at 1000 above stays at full red with the same
    // byte.
    EXPECT_EQ(list[1].vertices[0].colour, (Rgb{72, 0, 0}));
}

TEST_F(Packets, NoGaugesAreDrawnInPracticeNorInTheReplayOrTheRoundResult)
{
    EXPECT_TRUE(skirrowHudShown(arena));
    // It is the previous state that is set here and that hides the gauges.
    arena.previousState = SkirrowArenaState::Replay;
    EXPECT_FALSE(skirrowHudShown(arena));
    arena.previousState = SkirrowArenaState::RoundResult;
    EXPECT_FALSE(skirrowHudShown(arena));
    // Back to a state that shows them, so that the last check turns on the kind of match alone.
    arena.previousState = SkirrowArenaState::Bout;
    arena.match.kind = SkirrowMatchKind::Practice;
    EXPECT_FALSE(skirrowHudShown(arena));
}

TEST_F(Packets, TheGaugesShowTheLampWhenHotAndOneMarkerForEachRoundWon)
{
    // More wins than there are markers: five rounds still give only three green triangles.
    arena.gears[0].roundWins = 5;
    // Exactly the heat from which the lamp shows, so the comparison has to include the limit
    // itself.
    arena.gears[1].heat = kSkirrowHeatMost - kSkirrowDefaultHeatReserve;
    drawSkirrowGauges(templates, arena, list);
    // Tells packets apart by their command and first corner's colour, which is enough here because
    // the fills are yellow or red and the markers green.
    const auto count = [&](u8 command, Rgb colour) {
        return std::ranges::count_if(
            list, [&](const GpuPrimitive& p) { return p.command == command && p.vertices[0].colour == colour; });
    };
    EXPECT_EQ(count(0x20, {0, 255, 0}), 3);
    // The two fills of no value and the lamp.
    EXPECT_EQ(count(0x28, {255, 255, 0}) + count(0x28, {255, 0, 0}), 3);
    EXPECT_EQ(list.front().command, gpu::kDrawMode);
}

TEST_F(Packets, TheGaugesComeInTheirOrderTheRightSideFirstButForTheHeatBars)
{
    // Flashing bars and full heat on both sides bring out the optional fills and lamps, so their
    // places in the order are covered too.
    for (SkirrowGear& gear : arena.gears) {
        gear.barFlash = 40;
        gear.heat = kSkirrowHeatMost;
    }
    // Different numbers of wins, so that markers swapped between the sides would be noticed.
    arena.gears[0].roundWins = 1;
    arena.gears[1].roundWins = 2;
    drawSkirrowGauges(templates, arena, list);

    // Each packet as its command, its side (1 for the right, told by where it starts) and its key; a draw mode by
    // its word, which keeps the page bits alone (0xE1000240 loses its dithering).
    constexpr u8 kMode = gpu::kDrawMode;
    // The order matters because packets without a depth are painted as they come: a later one
    // covers an earlier one, and each draw mode holds for what follows it until the next. Only the
    // 0x2C pair, the heat bars, has the left side first.
    const std::vector<std::tuple<u8, int, u32>> expected{
        {kMode, 0, 0xE1000040},
        {0x28, 1, 0},
        {0x28, 1, 0},
        {0x28, 1, 0},
        {0x28, 0, 0},
        {0x28, 0, 0},
        {0x28, 0, 0},
        // The flashing fills, then the gauge's own.
        {0x28, 1, 0x114},
        {0x28, 0, 0x110},
        {0x28, 1, 0x104},
        {0x28, 0, 0x100},
        {0x4C, 1, 0},
        {0x4C, 1, 0},
        {0x4C, 0, 0},
        {0x4C, 0, 0},
        {0x28, 1, 0},
        {0x28, 0, 0},
        {0x2C, 0, 0},
        {0x2C, 1, 0},
        {kMode, 0, 0xE100001E},
        {0x65, 1, 0},
        {0x65, 0, 0},
        {kMode, 0, 0xE100009E},
        {0x65, 1, 0},
        {0x2D, 1, 0},
        {0x65, 0, 0},
        {0x2D, 0, 0},
        // The lamps, then two markers on the right and one on the left.
        {0x28, 1, 0},
        {0x28, 0, 0},
        {0x20, 1, 0},
        {0x20, 1, 0},
        {0x20, 0, 0}};
    std::vector<std::tuple<u8, int, u32>> drawn;
    // The middle of the 320-pixel screen tells the sides apart by the first corner. A draw mode
    // has no corner, so it is recorded as side 0 with its word in the key's place.
    for (const GpuPrimitive& packet : list) {
        if (packet.command == kMode)
            drawn.emplace_back(kMode, 0, packet.drawMode);
        else
            drawn.emplace_back(packet.command, packet.vertices[0].x > 160 ? 1 : 0, packet.key);
    }
    EXPECT_EQ(drawn, expected);
    // The right side's markers are slots 15 and then 14.
    EXPECT_EQ(list[29].vertices[0].x, 301);
    // Entries 29 and 30 follow the two lamps at 27 and 28; adding a packet earlier in the order
    // moves these indices.
    EXPECT_EQ(list[30].vertices[0].x, 300);
}

TEST(Flames, TheirLevelDecidesTheDarkeningAndTheQuadsBrightness)
{
    std::vector<GpuPrimitive> list;
    emitSkirrowFlames(128, true, list);
    // A level of 128 gives a draw mode and the quad. Above, at 200, a rectangle over the whole
    // picture comes between them and makes three.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].command, 0x2E);
    EXPECT_EQ(list[1].vertices[3].colour, Rgb::grey(85));
    EXPECT_EQ((std::array{list[1].vertices[3].x, list[1].vertices[3].y}), (std::array<s16, 2>{320, 218}));
    EXPECT_EQ((std::array{list[1].vertices[3].u, list[1].vertices[3].v}), (std::array<u8, 2>{111, 42}));
    EXPECT_EQ((std::array{list[1].clut, list[1].texturePage}), (std::array<u16, 2>{0x7F40, 0xB5}));

    list.clear();
    emitSkirrowFlames(192, false, list);
    ASSERT_EQ(list.size(), 2u);
    // Bit 0 of a textured command turns off the blending with the corner colour, so at 192 the
    // picture appears with its own colours.
    EXPECT_EQ(list[1].command, 0x2F);

    list.clear();
    emitSkirrowFlames(200, true, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].command, 0x63);
    EXPECT_EQ(list[1].vertices[0].colour, (Rgb{144, 145, 145}));
    EXPECT_EQ((std::array{list[1].rectSize.width, list[1].rectSize.height}), (std::array<s16, 2>{320, 218}));
}

TEST(Portraits, AtScale64TheyAre60By64AndSmallerAndDimmerBelow)
{
    std::vector<GpuPrimitive> list;
    // Gear, side, x offset and scale. Both calls use gear 8, so the two quads differ only by side,
    // offset and scale.
    emitSkirrowPortrait(8, 0, 0, 64, list);
    emitSkirrowPortrait(8, 1, 10, 0, list);
    ASSERT_EQ(list.size(), 2u);
    const GpuPrimitive& whole = list[0];
    EXPECT_EQ(whole.command, 0x2D);
    EXPECT_EQ((std::array{whole.vertices[0].x, whole.vertices[0].y, whole.vertices[3].x, whole.vertices[3].y}),
              (std::array<s16, 4>{51, 48, 111, 112}));
    // Gear 8 lies at (448, 64): u = 896 & 255, v = 64; its palette at (512, 503).
    EXPECT_EQ((std::array{whole.vertices[0].u, whole.vertices[0].v, whole.vertices[3].u, whole.vertices[3].v}),
              (std::array<u8, 4>{128, 64, 187, 127}));
    // With 8-bit texels a word holds two. Page 6 starts at x 384, and the picture's 64 words
    // beyond that make u = 128; 0x80 marks the 8-bit depth.
    EXPECT_EQ(whole.texturePage, 0x86);
    // The palette's column 512 is stored as 512 / 16 = 32.
    EXPECT_EQ(whole.clut, 503 << 6 | 32);
    const GpuPrimitive& small = list[1];
    EXPECT_EQ(small.command, 0x2C);
    // The right side starts at 211 and the offset adds 10. At scale 0 the quad is drawn in by 4
    // pixels on every edge, so x runs from 225 to 277 and the size falls from 60 by 64 to 52 by
    // 56.
    EXPECT_EQ((std::array{small.vertices[0].x, small.vertices[0].y, small.vertices[3].x, small.vertices[3].y}),
              (std::array<s16, 4>{225, 52, 277, 108}));
    // Half of the neutral 128, so the portrait shows at half brightness; the raw command 0x2D used
    // at full scale ignores the colour.
    EXPECT_EQ(small.vertices[2].colour, Rgb::grey(64));
}

// The sample's gauge is as long as the bar is: at full hit points the bar stands at (128 x 300 + 299) / 300 = 128,
// and each segment filled to its end (55, 71, 128) covers that segment's outline corner for corner, on both sides.
TEST(SampleGauges, EachSegmentFilledToItsEndCoversItsOutlineExactly)
{
    // Real tables are needed here: the fixture's made-up points do not form a gauge whose segments
    // meet.
    const sample::OpenedDisc disc = test::openSampleDisc();
    const auto data = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(data);
    const SkirrowGaugeTemplates templates = buildSkirrowGaugeTemplates((*data)->drawingTables, (*data)->pictures.words);
    constexpr std::array<s32, 3> kSegmentEnds{55, 71, 128};
    for (size_t side = 0; side < 2; ++side)
        for (size_t segment = 0; segment < 3; ++segment) {
            SCOPED_TRACE(testing::Message() << "side " << side << " segment " << segment);
            std::vector<GpuPrimitive> list;
            drawSkirrowGaugeFill(templates, side, kSegmentEnds[segment], {255, 0, 0}, false, list);
            // The segments below are drawn full as well, and the highest comes first, so front()
            // is the one to hold against the outline.
            ASSERT_EQ(list.size(), segment + 1);
            // Relies on the three outline slots following one another in the enumeration.
            const GpuPrimitive& outline =
                templates.sides[side][static_cast<size_t>(SkirrowGaugeSlot::FirstOutline) + segment];
            for (size_t corner = 0; corner < 4; ++corner) {
                EXPECT_EQ(list.front().vertices[corner].x, outline.vertices[corner].x) << corner;
                EXPECT_EQ(list.front().vertices[corner].y, outline.vertices[corner].y) << corner;
            }
        }
}

} // namespace
} // namespace corvath
