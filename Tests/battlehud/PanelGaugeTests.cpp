/*
 * Drives the battle HUD through kernel fields and numbered bridge commands, then checks the
 * primitives that come out. Gauges, pips and boxes exist in two copies, so a test reads the copy
 * that the matching parity field selects and looks that field up afresh after a frame. What was
 * really drawn is searched for in `list` by key or by command, since a primitive that is laid out
 * need not be shown. A changed kernel field takes effect at the next frame() or runCommand(), so
 * the order of these calls matters.
 */
#include "HudFixture.h"

namespace corvath::test {
namespace {

s32 barWidth(const GpuPrimitive& bar)
{
    return bar.vertices[1].x - bar.vertices[0].x;
}

// Returns the matches in list order, as pointers into the list itself. They hold until the list
// next changes, so a caller looks them up again after each frame().
std::vector<const GpuPrimitive*> withKey(const GpuPrimitiveList& list, u32 key)
{
    std::vector<const GpuPrimitive*> found;
    for (const GpuPrimitive& primitive : list.primitives)
        if (primitive.key == key)
            found.push_back(&primitive);
    return found;
}

TEST_F(HudTest, TheWaitGaugeFillsFromNothingToFiftySixPixelsAsTheWaitRunsDown)
{
    struct Case {
        u16 wait, full;
        s32 width;
    };
    // 100 - wait * 100 / full, times 5,600 / 10,000; a full wait of 0 draws an empty bar rather than dividing.
    for (const Case c :
         {Case{120, 120, 0}, Case{60, 120, 28}, Case{1, 120, 56}, Case{2, 120, 55}, Case{0, 120, 56}, Case{0, 0, 0}}) {
        // Both divisions drop the remainder. A wait of 1 in 120 is 100 / 120 = 0, so the bar is
        // already full at 56; a wait of 2 is 200 / 120 = 1, and 99 * 5,600 / 10,000 = 55.44 gives
        // 55.
        kernel.clock.counters[1] = c.wait;
        kernel.clock.armedCounters[1] = c.full;
        frame();
        const MemberPanel& panel = hud().memberPanels[1];
        const GpuPrimitive& bar = panel.gradientBar[panel.barParity];
        EXPECT_EQ(bar.vertices[0].x, 45 + 96) << c.wait << "/" << c.full;
        EXPECT_EQ(barWidth(bar), c.width) << c.wait << "/" << c.full;
        EXPECT_EQ(bar.vertices[2].y - bar.vertices[0].y, 4);
        EXPECT_EQ(panel.barShown, 1);
        // Drawn with the key of the second panel's bar.
        const std::vector<const GpuPrimitive*> drawn = withKey(list, 0x20000001);
        ASSERT_EQ(drawn.size(), 1u) << c.wait << "/" << c.full;
        EXPECT_EQ(drawn[0]->vertices[0].x, 45 + 96);
    }
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, TheGaugeTakesTheDownPaletteOrTheSecondOne)
{
    kernel.clock.armedCounters[0] = 10;
    frame();
    // Reads barParity at each call, so it follows the copy that the latest frame selected; a
    // reference kept from the first frame could go on showing an old palette.
    const auto clut = [&] { return hud().memberPanels[0].gradientBar[hud().memberPanels[0].barParity].clut; };
    EXPECT_EQ(clut(), hud().cycledClutWords[0]);
    kernel.combatants[0].status0 = 0x1000;
    frame();
    EXPECT_EQ(clut(), hud().cycledClutWords[2]);
    // The bit in status0 is still set from the step before, so this fixes the precedence as well:
    // with both set, palette 3 wins over palette 2.
    kernel.combatants[0].status2 = 0x8000;
    frame();
    EXPECT_EQ(clut(), hud().cycledClutWords[3]);
}

TEST_F(HudTest, AGearsShadeBarShowsItsLowerFigureInThreeColours)
{
    struct Case {
        u16 value, maximum;
        s32 width;
        Rgb top;
    };
    hud().memberPanels[2].mode = MemberPanelMode::InGear;
    for (const Case c :
         {Case{100, 400, 14, {0, 0, 255}}, Case{99, 400, 13, {255, 255, 0}}, Case{49, 400, 6, {255, 127, 127}},
          Case{400, 400, 56, {0, 0, 255}}, Case{5, 0, 0, {0, 0, 255}}}) {
        // Widths are cut to whole pixels: 56 * 99 / 400 = 13.86 gives 13, and 56 * 49 / 400 = 6.86
        // gives 6. Blue holds at exactly a quarter, 100 of 400, and is gone at 99. A maximum of 0
        // gives an empty blue bar.
        kernel.combatants[2].fuel = c.value;
        kernel.combatants[2].maxFuel = c.maximum;
        frame();
        const GpuPrimitive& bar = hud().memberPanels[2].shadeBar[hud().parity];
        EXPECT_EQ(bar.vertices[0].x, 40 + 192) << c.value << "/" << c.maximum;
        EXPECT_EQ(barWidth(bar), c.width) << c.value << "/" << c.maximum;
        EXPECT_EQ(bar.vertices[0].colour, c.top) << c.value << "/" << c.maximum;
        EXPECT_EQ(bar.vertices[1].colour, c.top);
    }
    kernel.states[0].actionPoints = 9;
    frame();
    const GpuPrimitive& onFoot = hud().memberPanels[0].shadeBar[hud().parity];
    EXPECT_EQ(barWidth(onFoot), 18);
    EXPECT_EQ(onFoot.vertices[0].colour, (Rgb{0, 255, 0}));
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, TheMarkerFliesToTheLowerLeftAndLiesThereForTheCommandInput)
{
    kernel.clock.armedCounters = {10, 10, 10};
    kernel.input.hudReadiness[0] = 3;
    // Each step moves the marker 6 pixels down: it reaches y 152 on its 21st step.
    for (int step = 1; step <= 21; ++step) {
        EXPECT_NE(kernel.input.hudReadiness[0], 1) << "step " << step;
        // The frame that starts the flight needs no setLayout(), but the later ones do: the next
        // test leaves it out, and its second frame ends in fault 2.
        if (step > 1)
            bridge.setLayout(1);
        frame();
        EXPECT_EQ(hud().memberPanels[0].barShown, 0);
        ASSERT_EQ(withKey(list, 0x10000000).size(), 1u) << "step " << step;
    }
    EXPECT_EQ(kernel.input.hudReadiness[0], 1);
    EXPECT_EQ(hud().markerFlight.flightScale, 2048 + 21 * 102);
    EXPECT_EQ(hud().markerFlight.flightAngle, 21 * 128);

    frame();
    const std::vector<const GpuPrimitive*> marker = withKey(list, 0x10000000);
    ASSERT_EQ(marker.size(), 1u);
    // Turned a quarter back and at full size: the part's top right corner lies above its origin.
    const std::array<std::pair<s16, s16>, 4> corners{{{16, 152}, {16, 144}, {24, 152}, {24, 144}}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(marker[0]->vertices[k].x, corners[k].first) << k;
        EXPECT_EQ(marker[0]->vertices[k].y, corners[k].second) << k;
    }
    EXPECT_EQ(marker[0]->textureTag, 0);
    // The darkening shadow is the second piece; the list runs backwards.
    ASSERT_EQ(withKey(list, 0x10000001).size(), 1u);
    const GpuPrimitive& shadow = *withKey(list, 0x10000001)[0];
    EXPECT_EQ(shadow.command, 0x2E);
    EXPECT_EQ(shadow.vertices[0].colour, Rgb::grey(64));
    EXPECT_EQ(shadow.texturePage & 0x40, 0x40);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, AFlightWithoutAnimationStepsIsFaultTwoAndDrawsNoMarker)
{
    // Starts a flight for the second member with no setLayout() before the second frame. Readiness
    // ends at 2, short of the 1 that a landed marker has.
    kernel.input.hudReadiness[1] = 3;
    frame();
    frame();
    EXPECT_EQ(bridge.faultCode(), 2);
    EXPECT_TRUE(withKey(list, 0x10000000).empty());
    EXPECT_EQ(kernel.input.hudReadiness[1], 2);
}

TEST_F(HudTest, AMarkerAwayFromRestFillsTheCornerGaugeWhenTheKernelAsks)
{
    kernel.input.hudReadiness[0] = 1;
    kernel.clock.counters[0] = 75;
    kernel.hudBytes.cornerGauge = 1;
    frame();
    EXPECT_EQ(hud().cornerBarShown, 1);
    // The bar stands upright, so corner 1 is its upper end and corner 2 its right edge. The 14 is
    // 25 * 56 / 100, on the same 56-pixel scale as a panel's gauge.
    const GpuPrimitive& gauge = hud().cornerBar[hud().parity];
    // 100 - 75 gives 14 pixels, drawn twice as tall from y 206 up.
    EXPECT_EQ(gauge.vertices[0].y, 206);
    EXPECT_EQ(gauge.vertices[1].y, 206 - 28);
    EXPECT_EQ(gauge.vertices[2].x, 20);
    EXPECT_EQ(gauge.clut, hud().cycledClutWords[1]);
    EXPECT_EQ(withKey(list, 0x30000000).size(), 1u);
}

TEST_F(HudTest, ThePipColumnTakesItsRowsFromTheListSizeAndDropsTheLastAtTheEnd)
{
    // Two different row sets show which one was taken: 6 points of 9 use set 1, and 4 of 4 use set
    // 4.
    resources.hudTables.listRowY[1] = {0, 10, 20, 30, 40, 50};
    resources.hudTables.listRowY[4] = {5, 15, 25, 0, 0, 0};
    kernel.input.attackPointsStart = 9;
    kernel.input.attackPoints = 6;
    bridge.runCommand(2, 0, 0);
    EXPECT_EQ(hud().pipCount, 6u);
    for (size_t r = 0; r < 6; ++r) {
        const GpuPrimitive& pip = hud().pips[r][hud().pipParity];
        EXPECT_EQ(pip.vertices[0].y, 94 + 10 * r) << r;
        EXPECT_EQ(pip.vertices[1].x, 18);
    }
    // When the points equal the start, one pip fewer is laid out: 4 of 4 gives 3, while 6 of 9
    // gave all 6.
    kernel.input.attackPointsStart = kernel.input.attackPoints = 4;
    bridge.runCommand(2, 0, 0);
    EXPECT_EQ(hud().pipCount, 3u);
    EXPECT_EQ(hud().pips[2][hud().pipParity].vertices[0].y, 94 + 25);
    frame();
    EXPECT_EQ(std::ranges::count(list.primitives, u8{gpu::kLine}, &GpuPrimitive::command), 3);
}

TEST_F(HudTest, TheFractionLabelPlacesCurrentSlashAndTotalUntilCommandSevenClearsIt)
{
    kernel.input.attackPoints = 2;
    kernel.input.attackPointsStart = 7;
    bridge.runCommand(5, 0, 0);
    ASSERT_EQ(hud().fractionPrimCount, 3u);
    // Digit d sits in column 15 + d of 8-pixel cells: 2 is column 17, 7 is column 22, and the
    // slash follows the 9 in column 25.
    const std::array<std::pair<u8, s16>, 3> expected{{{8 * 17, 42}, {8 * 25, 50}, {8 * 22, 58}}};
    for (size_t k = 0; k < 3; ++k) {
        const GpuPrimitive& piece = hud().fraction[k][hud().fractionParity];
        EXPECT_EQ(piece.vertices[0].u, expected[k].first) << k;
        EXPECT_EQ(piece.vertices[0].x, expected[k].second) << k;
        EXPECT_EQ(piece.vertices[0].y, 208);
    }
    bridge.runCommand(6, 0, 1);
    ASSERT_EQ(hud().fractionShown, 1);
    bridge.runCommand(7, 0, 0);
    EXPECT_EQ(hud().fractionPrimCount, 0u);
    EXPECT_EQ(hud().fractionShown, 0);
}

TEST_F(HudTest, TheHighlightBoxBlinksOverItsPanelUntilCommandThirtySevenClearsIt)
{
    bridge.runCommand(37, 1, 1);
    const GpuPrimitive& box = hud().highlightBox[hud().highlightParity];
    EXPECT_EQ(box.vertices[0].x, 96 + 16);
    EXPECT_EQ(box.vertices[3].x, 96 + 40);
    EXPECT_EQ(box.vertices[3].y, 32);
    bridge.setLayout(1);
    frame();
    ASSERT_GE(list.primitives.size(), 2u);
    const auto shown =
        std::ranges::find(list.primitives, u8{gpu::kFlatQuad | gpu::kSemiTransparent}, &GpuPrimitive::command);
    ASSERT_NE(shown, list.primitives.end());
    EXPECT_EQ(shown->vertices[0].colour, Rgb::grey(static_cast<u8>(hud().highlightBrightness)));
    bridge.runCommand(37, 2, 0);
    EXPECT_EQ(hud().highlightShown, 0);
}

TEST_F(HudTest, AHighlightPastTheLastSlotReadsTheOffsetsOnIntoTheNextLayout)
{
    // Two members use row 1 of the offsets, three to a row, so slot 3 is entry 1 * 3 + 3 = 6,
    // which is panelX[2][0]. The box lands at 5 + 288 + 16 = 309. Slot 9 adds no offset, which
    // leaves 864 + 16 = 880.
    resources.hudTables.panelX[2][0] = 5;
    openWithParty({3, 4, 127});
    bridge.runCommand(37, 3, 1);
    EXPECT_EQ(hud().highlightBox[hud().highlightParity].vertices[0].x, 5 + 3 * 96 + 16);
    bridge.runCommand(37, 9, 1);
    EXPECT_EQ(hud().highlightBox[hud().highlightParity].vertices[0].x, 9 * 96 + 16);
}

TEST_F(HudTest, CommandThirtyEightChecksItsSlotAndLeavesCharacterSevenOnFoot)
{
    bridge.runCommand(38, 1, 0);
    EXPECT_EQ(hud().memberPanels[1].mode, MemberPanelMode::InGear);
    // Changed after the HUD opened, so command 38 must read the party as it stands when it runs.
    // Character 7 is passed over without a fault, while slot 3, past the last panel, raises one.
    kernel.party.characters[2] = 7;
    bridge.runCommand(38, 2, 0);
    EXPECT_EQ(hud().memberPanels[2].mode, MemberPanelMode::OnFoot);
    EXPECT_FALSE(bridge.isBusy());
    bridge.runCommand(38, 3, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
}

TEST_F(HudTest, CommandFortyOneHidesEveryBarUntilTheGaugesRunAgain)
{
    kernel.clock.armedCounters = {10, 10, 10};
    // Lets the gauges run first; without this frame the zeros below could just be the opening
    // state.
    frame();
    bridge.runCommand(41, 0, 0);
    for (const MemberPanel& panel : hud().memberPanels)
        EXPECT_EQ(panel.barShown, 0);
}

TEST_F(HudTest, AnEmptySlotDrawsNoPanelAndAPartyOfNoneHasNoOffsets)
{
    // 127 marks an empty slot. With none filled, the last index is 0 - 1, which is 255 in eight
    // bits.
    openWithParty({127, 127, 127});
    EXPECT_EQ(hud().lastPartyIndex, 255);
    frame();
    for (const MemberPanel& panel : hud().memberPanels) {
        EXPECT_EQ(panel.barShown, 0);
        EXPECT_EQ(panel.statePartCount, 0);
    }
    EXPECT_FALSE(bridge.isBusy());
}

} // namespace
} // namespace corvath::test
