/*
 * Checks what the HUD draws and how its state moves with frames and calls. Most tests put values
 * into the kernel, VRAM or the sprite sheet, open the HUD or run a command, advance it by a frame
 * or a layout call, and compare primitives, palettes or counters. Sheet frames, faces and edge
 * records are read on opening, so a test that changes them opens the HUD again before it looks.
 * Primitives come in two halves, and a stored parity tells which one to read. The emitted list
 * runs backward, with the first piece drawn at its end.
 */
#include "HudFixture.h"
#include "kernel/state/GameState.h"

#include <functional>

namespace corvath::test {
namespace {

// The defaulted equality lets one expectation compare a window's whole placement.
struct Size {
    s32 x, y, width, height;
    friend bool operator==(const Size&, const Size&) = default;
};

// Reads the place back from the drawn background rather than from stored sizes, so it shows what a
// frame really displays. Vertex 0 is the top left corner and vertex 3 the bottom right.
Size placed(const HudWindow& window)
{
    const GpuPrimitive& background = window.background[window.placedParity];
    return {background.vertices[0].x, background.vertices[0].y, background.vertices[3].x - background.vertices[0].x,
            background.vertices[3].y - background.vertices[0].y};
}

TEST_F(HudTest, WindowZeroGrowsToItsSizeInFiveFramesAndThenTellsTheKernel)
{
    bridge.runEventCommand({29, 0, {24, 24, 144, 160, 1}});
    // The window grows by 32 each way around its centre (96, 104) until it reaches its own size.
    // In the fifth frame the width stops at 144 while the height reaches 160.
    const std::vector<Size> expected{
        {80, 88, 32, 32}, {64, 72, 64, 64}, {48, 56, 96, 96}, {32, 40, 128, 128}, {24, 24, 144, 160}};
    for (size_t f = 0; f < expected.size(); ++f) {
        // Checked before the frame, so the kernel's flag must still be 0 after four frames and
        // turn to 1 with the fifth.
        EXPECT_EQ(kernel.hudBytes.windowZeroOpened, 0) << "frame " << f;
        frame();
        EXPECT_EQ(placed(hud().windows[0]), expected[f]) << "frame " << f;
    }
    EXPECT_EQ(hud().windows[0].opened, 1);
    EXPECT_EQ(kernel.hudBytes.windowZeroOpened, 1);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, AShownWindowIsEmittedWithItsCentreInItsKeys)
{
    // 127 marks an empty place; three of them keep member panels out of the list, so the count
    // below covers the window alone.
    openWithParty({127, 127, 127});
    bridge.runCommand(50, 1, 0);
    frame();
    // The two draw modes, the four corners, eight edge halves, the background and the window's draw mode.
    ASSERT_EQ(list.primitives.size(), 2u + 4 + 8 + 1 + 1);
    const u32 key = 0x60000000 + (1u << 25) + (156u << 15) + (164u << 5);
    // The list is reversed: the background sits second.
    EXPECT_EQ(list.primitives[1].key, key + 16);
    EXPECT_EQ(list.primitives[1].command, 0x3A);
    EXPECT_EQ(list.primitives.back().command, gpu::kDrawMode);
    EXPECT_EQ(list.primitives[list.primitives.size() - 3].key, key);
}

TEST_F(HudTest, TheHudDrawsNothingWhileSuspendedOrInAnUnknownMode)
{
    bridge.runCommand(50, 1, 0);
    // The second argument suspends drawing, even with a window shown and a valid mode.
    bridge.update(list, 1);
    EXPECT_TRUE(list.primitives.empty());
    kernel.input.inputMode = 3;
    bridge.update(list, 0);
    EXPECT_TRUE(list.primitives.empty());
}

TEST_F(HudTest, OnlyTheThreeModesDrawTheShownWindows)
{
    bridge.runCommand(50, 1, 0);
    for (const auto& [mode, draws] :
         std::vector<std::pair<u8, bool>>{{0, true}, {1, true}, {2, true}, {3, false}, {255, false}}) {
        kernel.input.inputMode = mode;
        bridge.update(list, 0);
        // The list is not cleared between passes, so mode 3, which follows a mode that drew, also
        // shows that update empties it.
        EXPECT_EQ(!list.primitives.empty(), draws) << "mode " << int{mode};
    }
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, TheSevenWindowsAndTheEightLinesTakeTheirNumbersAndNoMore)
{
    for (u8 window = 0; window < 7; ++window) {
        bridge.runCommand(51, window, 1);
        EXPECT_EQ(hud().windows[window].shown, 1) << "window " << int{window};
        bridge.runCommand(24, 0, window);
        EXPECT_EQ(hud().windows[window].shown, 0) << "window " << int{window};
    }
    for (u8 line = 0; line < 8; ++line) {
        hud().showLine(line);
        EXPECT_EQ(hud().lines[line].shown, 1) << "line " << int{line};
        // Showing any of the eight lines opens the message window, number 4, as well.
        EXPECT_EQ(hud().windows[4].shown, 1) << "line " << int{line};
        hud().hideLine(line);
        EXPECT_EQ(hud().lines[line].shown, 0) << "line " << int{line};
    }
    ASSERT_FALSE(bridge.isBusy());
    for (const auto& past :
         std::vector<std::function<void()>>{[&] { bridge.runCommand(51, 7, 1); }, [&] { bridge.runCommand(24, 0, 7); },
                                            [&] { hud().showLine(8); }, [&] { hud().hideLine(8); }}) {
        // Reopening clears the last fault and closes window 4, so a line number that is refused
        // must leave it closed.
        HudTest::openWithParty({3, 4, 5});
        past();
        EXPECT_EQ(bridge.faultCode(), 3);
        EXPECT_EQ(hud().windows[4].shown, 0);
    }
}

TEST_F(HudTest, ARunLongerThanItsRoomEmitsTheRoomAndIsFaultOne)
{
    std::array<HudPrimPair, 4> pairs{};
    for (HudPrimPair& pair : pairs)
        pair[0].command = gpu::kFlatQuad;
    pairs[1][0].command = gpu::kEmpty;
    list.primitives.clear();
    // The run is emitted outside a frame, so the target list has to be set by hand.
    hud().frameList = &list;
    hud().emitPrimitiveRun(pairs, 3, 0, 0, 5);
    EXPECT_TRUE(list.primitives.empty());
    // Room for 3, a count of 4, half 0 and a first key of 5. Pieces 0, 1 and 2 are visited; the
    // empty piece 1 is skipped but still uses up key 6, so the second one emitted has key 7. The
    // fourth does not fit and raises fault 1.
    hud().emitPrimitiveRun(pairs, 3, 4, 0, 5);
    ASSERT_EQ(list.primitives.size(), 2u);
    EXPECT_EQ(list.primitives[1].key, 7u);
    EXPECT_EQ(bridge.faultCode(), 1);
}

TEST_F(HudTest, TheLabelLineTypesIntoItsBoxAndTheMessageBoxGoesWithAnyLine)
{
    bridge.rebuildPanels();
    hud().lines[3].width = 40;
    bridge.setMarker(3, true);
    bridge.setMarker(2, true);
    bridge.setMarker(2, false);
    EXPECT_EQ(hud().windows[kMessageWindow].shown, 0);
    EXPECT_EQ(hud().lines[3].shown, 1);
    frame();
    // The line is found by its palette word. It is 40 wide and centred on x 154, so it starts at
    // 134, and its texels are the 13 rows from v 13.
    const auto line = std::ranges::find(list.primitives, hud().textClutWords[1], &GpuPrimitive::clut);
    ASSERT_NE(line, list.primitives.end());
    EXPECT_EQ(line->vertices[0].x, 154 - 20);
    EXPECT_EQ(line->vertices[0].y, 202);
    EXPECT_EQ(line->vertices[2].v, 13 + 13);
    EXPECT_EQ(hud().lines[3].strip.y, 13);
    EXPECT_EQ(hud().lines[3].plane, 1);
}

TEST_F(HudTest, APartyOfTwoOnFootCountsItsMembers)
{
    openWithParty({3, 127, 5});
    // The index counts members, not places: two members give 1, though the second of them stands
    // in place 2.
    EXPECT_EQ(hud().lastPartyIndex, 1);
    EXPECT_EQ(hud().memberPanels[0].mode, MemberPanelMode::OnFoot);
    EXPECT_EQ(hud().memberPanels[1].mode, MemberPanelMode::Empty);
    EXPECT_EQ(hud().memberPanels[2].mode, MemberPanelMode::OnFoot);
    EXPECT_EQ(hud().memberPanels[1].labelCount, 0);
}

TEST_F(HudTest, HitPointsTakeTheirStateColour)
{
    struct Case {
        u16 hp;
        Rgb colour;
        u8 command;
        s32 pieces;
    };
    // With a maximum of 120, a quarter is 30 and an eighth is 15, and both limits belong to the
    // lower state: 30 is yellow, 31 neutral, 15 red and 16 yellow. Command 0x2C tints the texture
    // with the colour, while 0x2D ignores it.
    for (const Case& c :
         {Case{30, {128, 128, 0}, 0x2C, 6}, Case{5, {128, 0, 0}, 0x2C, 5}, Case{31, kNeutralColour, 0x2D, 6},
          Case{15, {128, 0, 0}, 0x2C, 6}, Case{16, {128, 128, 0}, 0x2C, 6}}) {
        kernel.combatants[0].hp = c.hp;
        kernel.combatants[0].maxHp = 120;
        // The panel is redrawn on request: this flag asks for it, and the frame clears the flag
        // once done.
        kernel.turn.affectedCopy[0] = 1;
        frame();
        const MemberPanel& panel = hud().memberPanels[0];
        ASSERT_EQ(panel.hitPointCount, c.pieces) << c.hp;
        for (s32 k = 0; k < panel.hitPointCount; ++k) {
            EXPECT_EQ(panel.hitPoints[k][panel.hitPointParity].command, c.command) << c.hp;
            EXPECT_EQ(panel.hitPoints[k][panel.hitPointParity].vertices[0].colour, c.colour) << c.hp;
        }
        EXPECT_EQ(kernel.turn.affectedCopy[0], 0);
    }
}

TEST_F(HudTest, HitPointDigitsLeaveOutLeadingZeros)
{
    constexpr u8 none = PanelDigits::kNoDigit;
    kernel.combatants[0].hp = 5;
    kernel.combatants[0].maxHp = 120;
    PanelDigits digits = hud().hitPointDigits(0);
    EXPECT_EQ(digits.state, PanelDigits::State::Critical);
    EXPECT_EQ(digits.current, (std::array<u8, 3>{none, none, 5}));
    EXPECT_EQ(digits.maximum, (std::array<u8, 3>{1, 2, 0}));

    // Only zeros in front are dropped. Zeros inside a number stay, as in 305, and a value of 0
    // keeps its units digit.
    for (const auto& [hp, expected] : std::vector<std::pair<u32, std::array<u8, 5>>>{{12345, {1, 2, 3, 4, 5}},
                                                                                     {10000, {1, 0, 0, 0, 0}},
                                                                                     {9, {none, none, none, none, 9}},
                                                                                     {0, {none, none, none, none, 0}},
                                                                                     {305, {none, none, 3, 0, 5}}}) {
        kernel.combatants[0].gearHp = hp;
        EXPECT_EQ(hud().hitPointDigits(0).gear, expected) << hp;
    }
}

TEST_F(HudTest, TheLowerFigureShowsItsLastFourDigits)
{
    for (const auto& [value, pieces] : std::vector<std::pair<u8, s32>>{{0, 1}, {7, 1}, {42, 2}, {255, 3}}) {
        kernel.states[1].actionPoints = value;
        kernel.turn.affectedCopy[1] = 1;
        frame();
        const MemberPanel& panel = hud().memberPanels[1];
        EXPECT_EQ(panel.lowerFigureCount, pieces) << int{value};
        // The units digit stands at the panel's x + 92; a party of three has no offsets here.
        const GpuPrimitive& units = panel.lowerFigure[pieces - 1][panel.lowerFigureParity];
        EXPECT_EQ(units.vertices[0].x, 96 + 92) << int{value};
    }
}

TEST(HudButtonTags, TheFaceButtonFramesFollowTheLayout)
{
    // The second argument is the layout: frame 11 gives 64 in layout 0 but 32 in layout 1. A frame
    // that is no button picture, such as 10, gives the empty tag.
    EXPECT_EQ(buttonGlyphTag(11, 0), (ButtonGlyphTag{0, 64}));
    EXPECT_EQ(buttonGlyphTag(11, 1), (ButtonGlyphTag{0, 32}));
    EXPECT_EQ(buttonGlyphTag(73, 0), (ButtonGlyphTag{0, 128}));
    EXPECT_EQ(buttonGlyphTag(72, 5), (ButtonGlyphTag{0, 128}));
    // The attack buttons' marks and icons keep their buttons whatever the layout: 8 and 94 square, 95 triangle.
    EXPECT_EQ(buttonGlyphTag(8, 1), (ButtonGlyphTag{3, 0x10}));
    EXPECT_EQ(buttonGlyphTag(94, 0), (ButtonGlyphTag{2, 0x10}));
    EXPECT_EQ(buttonGlyphTag(95, 0), (ButtonGlyphTag{2, 0x80}));
    EXPECT_EQ(buttonGlyphTag(10, 0), ButtonGlyphTag{});
}

TEST_F(HudTest, ThePaletteCycleMovesEverySecondCall)
{
    // Each move adds 4 to the phase and happens on every second call, so 8 calls give 16. Another
    // 90 calls add 45 * 4 = 180, which makes 196, and the next move reaches 200 and wraps to 0.
    for (int call = 0; call < 8; ++call)
        bridge.setLayout(2);
    EXPECT_EQ(hud().paletteCyclePhase, 16);
    for (int call = 0; call < 2 * 45; ++call)
        bridge.setLayout(2);
    EXPECT_EQ(hud().paletteCyclePhase, 196);
    bridge.setLayout(2);
    bridge.setLayout(2);
    EXPECT_EQ(hud().paletteCyclePhase, 0);
}

TEST_F(HudTest, ThePaletteCycleTurnsTheFourRowsAboveFrameNinetyTwosPaletteByEightColoursAMove)
{
    // Frame 92's palette lies on row 480: the cycled rows are 479, 480, 478 and 477, from x 1 to 198.
    VramImage rows{{0, 477, 200, 4}, std::vector<u16>(800)};
    for (u16 y = 0; y < 4; ++y)
        for (u16 x = 0; x < 200; ++x)
            rows.pixels[200 * y + x] = static_cast<u16>(1000 * y + x);
    // Each colour encodes its own row and column, so a moved colour can be traced to its source.
    // The rows must be in VRAM before the HUD opens, because the cycle turns the colours it found
    // then.
    vram.writeImage(rows);
    openWithParty({3, 4, 5});
    const auto original = [](int x, int y) { return static_cast<u16>(1000 * (y - 477) + x); };
    const std::array<int, 4> places{479, 480, 478, 477};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(hud().paletteRowRects[k], (VramRect{1, static_cast<s16>(places[k]), 198, 1})) << k;

    // The first move writes the rows as they were, the second (two calls on) from their eighth colour. Row 480
    // holds the faces' palette here, all one colour.
    for (int call = 0; call < 3; ++call)
        bridge.setLayout(2);
    for (const int y : {479, 478, 477}) {
        // The turn runs within x 1 to 198: x 1 takes the colour from 9, x 190 from 198, and x 191
        // starts again at 1. Columns 0 and 199 lie outside and keep theirs.
        EXPECT_EQ(vram.pixel(1, y), original(9, y)) << y;
        EXPECT_EQ(vram.pixel(190, y), original(198, y)) << y;
        EXPECT_EQ(vram.pixel(191, y), original(1, y)) << y;
        EXPECT_EQ(vram.pixel(198, y), original(8, y)) << y;
        EXPECT_EQ(vram.pixel(0, y), original(0, y)) << y;
        EXPECT_EQ(vram.pixel(199, y), original(199, y)) << y;
    }
}

TEST_F(HudTest, TheDrawModesAndEdgeRecordsComeFromTheSheetsFrames)
{
    // Frame 92's only part: u 224 and v 16 on the page at x 640, 4-bit, so its texture lies at (654, 16).
    for (u8 half = 0; half < 2; ++half) {
        EXPECT_EQ(hud().drawModePairs[0][half].command, 0xE1);
        // The top bytes 0xE1 and 0xE2 are the GPU's draw mode and texture window commands. The low
        // digit 0xA picks page 10, which starts at x 10 * 64 = 640. The second pair's texture
        // window is zero and so masks nothing.
        EXPECT_EQ(hud().drawModePairs[0][half].drawMode, 0xE100000Au) << int{half};
        EXPECT_EQ(hud().drawModePairs[0][half].textureWindow, 0xE2010C00u) << int{half};
        EXPECT_EQ(hud().drawModePairs[1][half].drawMode, 0xE100000Au);
        EXPECT_EQ(hud().drawModePairs[1][half].textureWindow, 0xE2000000u);
    }
    // The top and bottom edges take their texture from the edge strips; the sides from frames 77 and 78.
    EXPECT_EQ(hud().edgeRecords[0].textureX, 960);
    EXPECT_EQ(hud().edgeRecords[0].textureY, 52);
    EXPECT_EQ(hud().edgeRecords[1].textureX, 968);
    EXPECT_EQ(hud().edgeRecords[1].textureY, 52);
    // Frame 77 is in column 13, row 2 of the sheet. 8 * 13 = 104 and 104 / 16 = 6, so its record
    // starts at x 646 and y 16; frame 78 comes out at 647.
    EXPECT_EQ(hud().edgeRecords[2].textureX, 640 + (8 * (77 % 32)) / 16);
    EXPECT_EQ(hud().edgeRecords[2].textureY, 8 * (77 / 32));
    EXPECT_EQ(hud().edgeRecords[3].textureX, 640 + (8 * (78 % 32)) / 16);
    EXPECT_EQ(hud().edgeRecords[2].clutY, 480);
}

TEST_F(HudTest, ASheetFramesPartsAreScaledTowardZeroAndAMirroredPartSamplesOneTexelOn)
{
    SpritePart flipped = sheetPart(16, 8);
    flipped.offsetX = -5;
    flipped.offsetY = 3;
    flipped.height = 6;
    flipped.mirrorX = true;
    SpritePart upsideDown = sheetPart(0, 0);
    upsideDown.height = 6;
    upsideDown.mirrorY = true;
    upsideDown.depth = 1;
    upsideDown.pageY = 0x300;
    upsideDown.paletteX = 48;
    resources.sheet.setFrame(50, {flipped, upsideDown});
    openWithParty({3, 4, 5});

    std::array<HudPrimPair, 2> pairs{};
    // The arguments are the frame, the pairs, their room, the first free index, the place and the
    // scale, where 4096 is full size. At 2048 an 8 by 6 part becomes 4 by 3.
    EXPECT_EQ(hud().composeSheetFrame(50, pairs, 2, 0, 100, 50, 2048), 2);
    const GpuPrimitive& first = pairs[0][hud().parity];
    // Half of -5 is -2 and half of 3 is 1: (98, 51) to (102, 54), left and right exchanged, u from 15 to 23.
    const std::array<std::array<int, 4>, 4> firstCorners{
        {{102, 51, 15, 8}, {98, 51, 23, 8}, {102, 54, 15, 14}, {98, 54, 23, 14}}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(
            (std::array<int, 4>{first.vertices[k].x, first.vertices[k].y, first.vertices[k].u, first.vertices[k].v}),
            firstCorners[k])
            << k;
    EXPECT_EQ(first.command, 0x2D);
    EXPECT_EQ(first.texturePage, 0x0A);
    EXPECT_EQ(first.clut, 0x7800);
    // At v 0 a flipped part keeps its start and loses a row.
    const GpuPrimitive& second = pairs[1][hud().parity];
    EXPECT_EQ(second.vertices[0].y, 53);
    EXPECT_EQ(second.vertices[2].y, 50);
    EXPECT_EQ(second.vertices[0].v, 0);
    EXPECT_EQ(second.vertices[2].v, 5);
    EXPECT_EQ(second.vertices[1].x, 104);
    // 0x80 is 8-bit colour and 10 the page across. Page y 0x300 has two bits to place: bit 8 goes
    // to 0x10 and bit 9 to 0x800.
    EXPECT_EQ(second.texturePage, 0x80 | 10 | 0x10 | 0x800);
    // The palette word holds x in steps of 16, so 48 becomes 3, with the row above it from bit 6.
    EXPECT_EQ(second.clut, 3 | 480 << 6);
    EXPECT_FALSE(bridge.isBusy());

    // No room for the second part: it still counts, and the HUD stops with fault 1.
    EXPECT_EQ(hud().composeSheetFrame(50, pairs, 2, 1, 100, 50, 4096), 2);
    EXPECT_EQ(bridge.faultCode(), 1);
}

TEST_F(HudTest, TheButtonFramesCarryTheirTagOnlyOnTheHudsSheet)
{
    std::array<HudPrimPair, 1> pairs{};
    hud().composeSheetFrame(11, pairs, 1, 0, 0, 0, 4096);
    EXPECT_EQ(pairs[0][hud().parity].textureTag, 64);
    EXPECT_EQ(pairs[0][hud().parity].shoulderTag, GlyphVariant::Normal);
    // Frames 0 to 228 all get a part on the result sheet, so frame 11 can be composed there and a
    // tag of 0 is not just a picture that is absent.
    for (int frame = 0; frame < 229; ++frame)
        resources.resultSheet.setFrame(frame, {sheetPart(0, 0)});
    bridge.runCommand(42, 0, 0);
    hud().composeSheetFrame(11, pairs, 1, 0, 0, 0, 4096);
    EXPECT_EQ(pairs[0][hud().parity].textureTag, 0);
}

TEST_F(HudTest, TheHighlightBlinksBetweenFourAndOneHundredAndTwentyEight)
{
    hud().highlightShown = 1;
    std::vector<s32> seen;
    for (int step = 0; step < 70; ++step) {
        bridge.setLayout(1);
        seen.push_back(hud().highlightBrightness);
    }
    // The brightness falls by 4 a step to 0 at step 31, then climbs by 4 back to 128.
    EXPECT_EQ(seen[0], 124);
    EXPECT_EQ(seen[31], 0);
    EXPECT_EQ(seen[32], 4);
    EXPECT_EQ(*std::ranges::max_element(seen.begin() + 1, seen.end()), 128);
    EXPECT_EQ(hud().animStep, 70);
    // The phase is a byte that gains 6 a step and wraps: 420 becomes 164.
    EXPECT_EQ(hud().animPhase, static_cast<u8>(6 * 70));
}

TEST_F(HudTest, AFaceBlockTooShortForAFaceIsFaultThree)
{
    // Face 1 is the second in the block, and its run now ends one byte short.
    resources.faceTims.resize(2 * kFaceTimSize - 1);
    openWithParty({1, 2, 3});
    EXPECT_EQ(bridge.faultCode(), 3);
}

TEST_F(HudTest, FacesLieSixUnitsApartFromTheirFramesPlace)
{
    openWithParty({3, 127, 1});
    const FrameBounds slot2 = resources.sheet.frameBounds(99);
    // Face 1 is filled with shade 2.
    EXPECT_EQ(vram.pixel(slot2.textureX + 12, slot2.textureY), 0x0202);
}

TEST_F(HudTest, WithoutVelksDialogueFaceTheFirstFaceStandsForHisSmallOne)
{
    GameState game;
    game.characterForms.zeroAlternate = true;
    kernel.links.game = &game;
    // Makes sure the alternate form really reached the kernel's switches; without bit 24 the test
    // would pass without trying the fallback.
    ASSERT_NE(kernel.characterSwitches() & 1u << 24, 0u);
    openWithParty({0, 127, 127});
    const FrameBounds first = resources.sheet.frameBounds(97);
    // Face 0 is filled with shade 1.
    EXPECT_EQ(vram.pixel(first.textureX, first.textureY), 0x0101);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, FixedFacesShowFaceElevenForTheSecondAndThirdMember)
{
    kernel.hudBytes.fixedFaces = 1;
    openWithParty({3, 4, 5});
    const FrameBounds first = resources.sheet.frameBounds(97), third = resources.sheet.frameBounds(99);
    // Face f is filled with shade f + 1.
    EXPECT_EQ(vram.pixel(first.textureX, first.textureY), 0x0404);
    // Character 5 would give shade 6, so 0x0C0C can only come from face 11. The first place still
    // shows its own character, 3.
    EXPECT_EQ(vram.pixel(third.textureX + 12, third.textureY), 0x0C0C);
}

TEST_F(HudTest, TheWindowsBlendModeReachesTheirPiecesAndBackground)
{
    for (const u8 blend : {0, 1, 3}) {
        // The blend mode is an option given when the bridge is built, so each value gets a bridge
        // of its own.
        BattleHudBridge blended{resources, nullptr, HudOptions{.windowBlend = blend}, nullptr, nullptr};
        blended.open(kernel, vram);
        blended.runCommand(50, 0, 0);
        const HudWindow& window = blended.hud()->windows[0];
        const u8 g = window.placedParity;
        // The pieces know just two cases: 0 keeps blend bits 0, and any other value tried gives
        // 0x40, which subtracts. The background's draw mode carries the option's own number in the
        // same two bits, so for 1 the two differ.
        EXPECT_EQ(window.corners[0][g].texturePage & 0x60, blend != 0 ? 0x40 : 0) << int{blend};
        EXPECT_EQ(window.edges[0][1][g].texturePage & 0x60, blend != 0 ? 0x40 : 0) << int{blend};
        EXPECT_EQ(window.corners[0][g].command, 0x2E) << int{blend};
        EXPECT_EQ(window.drawMode[g].drawMode >> 5 & 3, blend) << int{blend};
    }
}

// The top edge's record, moved to (960, 52), gives the background's page; the texture window of (0, 0, 256, 256)
// masks nothing. An edge whose record lies in the lower half of VRAM takes page y's bit 8 at bit 4.
TEST_F(HudTest, AWindowsWordsComeFromItsEdgeRecordsAndItsTextureWindow)
{
    SpritePart lower = sheetPart(0, 8);
    lower.pageY = 256;
    // Frame 78 supplies the record of the right edge, so moving its part to page y 256 affects
    // edge 3 and leaves the top edge on page 15 (960 / 64).
    resources.sheet.setFrame(78, {lower});
    openWithParty({3, 4, 5});
    bridge.runCommand(50, 1, 0);
    const HudWindow& window = hud().windows[1];
    const u8 g = window.placedParity;
    EXPECT_EQ(window.drawMode[g].drawMode, 0xE100000Fu);
    EXPECT_EQ(window.drawMode[g].textureWindow, 0xE2000000u);
    EXPECT_EQ(window.edges[0][0][g].texturePage, 15);
    EXPECT_EQ(window.edges[3][1][g].texturePage, 0x10 | 10);
}

} // namespace
} // namespace corvath::test
