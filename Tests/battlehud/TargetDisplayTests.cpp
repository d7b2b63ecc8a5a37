/*
 * Drives the HUD's target display through numbered bridge commands and checks which frames come
 * out and where. A test fills the kernel's gear-turn record, runs command 32 to build the
 * display's groups, and reads them back from the pool through group() or first(). Once command 34
 * has run, frame() emits the display into the list that emitted() searches. Command 33 writes one
 * slot's two values and needs command 0 before it.
 */
#include "HudFixture.h"
#include "SheetFrames.h"

namespace corvath::test {
namespace {

class TargetTest : public HudTest {
protected:
    u32 seed = 12345;

    void SetUp() override
    {
        // The kernel holds a pointer, so the seed is a fixture member and not a local. Both
        // assignments precede the base SetUp so that whatever it builds finds them.
        kernel.links.randomSeed = &seed;
        resources.hudTables.turnPanelFrames = {100, 101, 102, 114};
        HudTest::SetUp();
    }

    TargetDisplay& display() { return hud().target; }

    // A group's pieces lie consecutively from its start, with two primitives for each piece; the
    // record's parity picks the one to read. Pairs past count are ignored, so an emptied group
    // gives an empty vector whatever they still hold.
    std::vector<Placed> group(s32 g)
    {
        const TargetGroup& record = display().groups[g];
        std::vector<Placed> placed;
        for (s32 k = 0; k < record.count; ++k) {
            const GpuPrimitive& piece = display().targetDisplayPairs[targetDisplayGroupStarts[g] + k][record.parity];
            placed.push_back({frameOf(piece), piece.vertices[0].x, piece.vertices[0].y});
        }
        return placed;
    }

    // Doesn't look at count, so it means something only for a group known to be filled.
    const GpuPrimitive& first(s32 g)
    {
        return display().targetDisplayPairs[targetDisplayGroupStarts[g]][display().groups[g].parity];
    }

    // Wear and agility are fixed at 120 and 9, the values groups 15 and 16 show below. fuelCosts
    // is left alone, so a test that reads those digits sets them itself.
    void gearTurn(u16 number1, u8 number2, u8 stateB, u16 status)
    {
        kernel.gearTurn.attackFigure = number1;
        kernel.gearTurn.boosterChance = number2;
        kernel.gearTurn.wear = 120;
        kernel.gearTurn.agility = 9;
        kernel.gearTurn.attackLevel = stateB;
        kernel.gearTurn.displayWord = status;
        kernel.gearTurn.gearFlag = 1;
    }

    bool emitted(int frame, s16 x, s16 y)
    {
        return std::ranges::any_of(list.primitives, [&](const GpuPrimitive& piece) {
            return frameOf(piece) == frame && piece.vertices[0].x == x && piece.vertices[0].y == y;
        });
    }
};

TEST_F(TargetTest, ThePoolIsCutInto19GroupsOf273Pairs)
{
    EXPECT_EQ(display().targetDisplayPairs.size(), 273u);
    ASSERT_EQ(targetDisplayGroupStarts.size(), 19u);
    EXPECT_EQ(targetDisplayGroupStarts[8], 199);
    EXPECT_EQ(targetDisplayGroupStarts[11], 226);
    EXPECT_EQ(targetDisplayGroupStarts[18], 268);
}

TEST_F(TargetTest, TheTurnsNumbersAreLeftAlignedAtTheRightEdge)
{
    struct Case {
        u16 number1;
        std::vector<Placed> shown;
    };
    // Digit d is frame 146 + d, in columns 6 pixels apart from x 282. So 507 gives 151, 146 and
    // 153, and zero still shows one digit.
    const Case cases[] = {
        {0, {{146, 282, 70}}},
        {1234, {{147, 282, 70}, {148, 288, 70}, {149, 294, 70}, {150, 300, 70}}},
        {507, {{151, 282, 70}, {146, 288, 70}, {153, 294, 70}}},
    };
    for (const Case& c : cases) {
        gearTurn(c.number1, 45, 1, 0);
        bridge.runCommand(32, 0, 0);
        EXPECT_EQ(group(13), c.shown) << c.number1;
    }
    // Number 2, the booster's chance, and number 3, the gear's wear, are percentages followed by frame 157; number 4,
    // the gear's agility, has two columns.
    EXPECT_EQ(group(14), (std::vector<Placed>{{150, 282, 78}, {151, 288, 78}, {157, 294, 78}}));
    EXPECT_EQ(group(15), (std::vector<Placed>{{147, 282, 86}, {148, 288, 86}, {146, 294, 86}, {157, 300, 86}}));
    EXPECT_EQ(group(16), (std::vector<Placed>{{155, 282, 94}}));
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(TargetTest, TheBoosterReplacesNumberTwoWithItsFrame)
{
    // Attack level 4 selects the booster: the chance of 45 would otherwise show as 150, 151, 157.
    gearTurn(10, 45, 4, 0);
    bridge.runCommand(32, 1, 0);
    EXPECT_EQ(group(14), (std::vector<Placed>{{162, 282, 78}}));
    EXPECT_EQ(group(9), (std::vector<Placed>{{167, 160, 100}}));
    EXPECT_EQ(group(10), (std::vector<Placed>{{223, 160, 100}}));
    EXPECT_EQ(group(7), (std::vector<Placed>{{161, 160, 100}}));
}

TEST_F(TargetTest, TheStatusMarksStackDownFromTheirBits)
{
    struct Case {
        u16 status;
        std::vector<Placed> marks;
    };
    // Bits 15 down to 11 stand for frames 196 to 200, and a mark takes the next free row, 10
    // pixels lower. In 0x8800 only bits 15 and 11 are set, so frame 200 stands at y 120; with all
    // five it stands at y 150.
    const Case cases[] = {
        {0x8800, {{196, 224, 110}, {200, 224, 120}}},
        {0x7000, {{197, 224, 110}, {198, 224, 120}, {199, 224, 130}}},
        {0xF800, {{196, 224, 110}, {197, 224, 120}, {198, 224, 130}, {199, 224, 140}, {200, 224, 150}}},
        {0x07FF, {}},
    };
    for (const Case& c : cases) {
        gearTurn(1, 1, 0, c.status);
        bridge.runCommand(32, 2, 0);
        EXPECT_EQ(group(12), c.marks) << std::hex << c.status;
    }
}

TEST_F(TargetTest, ThePanelsAddOrSubtractAndTheMarksStayOpaque)
{
    gearTurn(1, 1, 0, 0x8000);
    bridge.runCommand(32, 0, 0);
    EXPECT_EQ(group(4), (std::vector<Placed>{{100, 160, 100}, {101, 160, 100}}));
    EXPECT_EQ(group(5), (std::vector<Placed>{{102, 160, 100}, {114, 160, 100}}));
    EXPECT_EQ(group(0), (std::vector<Placed>{{168, 160, 100}}));
    // To the PlayStation's GPU, 0x2E is a semi-transparent textured quad tinted by its vertex
    // colour, so the neutral colour leaves the texture unchanged. Bits 5 and 6 of the texture page
    // choose the blend: 0x20 adds, 0x40 subtracts. The marks' 0x2D is opaque and ignores the
    // colour.
    EXPECT_EQ(first(4).command, 0x2E);
    EXPECT_EQ(first(4).texturePage & 0x60, 0x20);
    EXPECT_EQ(first(4).vertices[0].colour, kNeutralColour);
    EXPECT_EQ(first(5).command, 0x2E);
    EXPECT_EQ(first(5).texturePage & 0x60, 0x40);
    EXPECT_EQ(first(12).command, 0x2D);
    EXPECT_EQ(first(12).texturePage & 0x60, 0);
}

TEST_F(TargetTest, CommandThirtyTwoWritesTheFirstThreeComboValuesAsSubstitutedDigits)
{
    kernel.gearTurn.fuelCosts[0] = 7;
    kernel.gearTurn.fuelCosts[1] = 45;
    kernel.gearTurn.fuelCosts[2] = 0x100 + 203; // only the low byte counts
    bridge.runCommand(32, 1, 0);
    // Digit d is written as 131 + d, left-aligned, with 255 in unused places; values start four
    // bytes apart from byte 16. The third value is 459, whose low byte 203 gives 133, 131, 134.
    const std::array<u8, 28>& bytes = hud().frameSubstitutions[1].bytes;
    EXPECT_EQ((std::array<u8, 3>{bytes[16], bytes[17], bytes[18]}), (std::array<u8, 3>{138, 255, 255}));
    EXPECT_EQ((std::array<u8, 3>{bytes[20], bytes[21], bytes[22]}), (std::array<u8, 3>{135, 136, 255}));
    EXPECT_EQ((std::array<u8, 3>{bytes[24], bytes[25], bytes[26]}), (std::array<u8, 3>{133, 131, 134}));
}

TEST_F(TargetTest, TheMemberWhoNeverRidesAGearGetsTheDigitsButAnEmptyDisplay)
{
    gearTurn(99, 5, 0, 0x8000);
    bridge.runCommand(32, 0, 0);
    // Shows that the command fills group 4 for the opening party, so the zero counts below come
    // from the change of member.
    ASSERT_GT(display().groups[4].count, 0);
    kernel.gearTurn.fuelCosts[0] = 3;
    openWithParty({7, 4, 5});
    bridge.runCommand(32, 0, 0);
    EXPECT_EQ(hud().frameSubstitutions[0].bytes[16], 134);
    EXPECT_EQ(hud().comboRow.turnPanelsReady, 1);
    for (s32 g = 0; g < 19; ++g)
        EXPECT_EQ(display().groups[g].count, 0) << g;
    EXPECT_EQ(display().reticle.x, 160);
    EXPECT_EQ(display().reticle.y, 100);
}

TEST_F(TargetTest, TwoTurnsInARowBuildTheSameGroups)
{
    gearTurn(1234, 45, 2, 0x9800);
    bridge.runCommand(32, 0, 0);
    std::vector<std::vector<Placed>> before;
    for (s32 g = 0; g < 19; ++g)
        before.push_back(group(g));
    bridge.runCommand(32, 0, 0);
    for (s32 g = 0; g < 19; ++g)
        EXPECT_EQ(group(g), before[g]) << g;
}

TEST_F(TargetTest, TheSlotsValuesStandAOverBAtTheBottomLeft)
{
    kernel.combatants[2].fuel = 5;
    kernel.combatants[2].maxFuel = 120;
    bridge.runCommand(0, 0, 0);
    bridge.runCommand(33, 2, 0);
    // The first value is right-aligned: its last digit stays at x 56, so 1234 starts at 56 - 3 * 8
    // = 32. The second grows rightwards from x 72, and the separator, frame 156, comes last in its
    // group although it stands left of the digits.
    EXPECT_EQ(group(17), (std::vector<Placed>{{151, 56, 204}}));
    EXPECT_EQ(group(18), (std::vector<Placed>{{147, 72, 204}, {148, 80, 204}, {146, 88, 204}, {156, 65, 204}}));
    kernel.combatants[2].fuel = 1234;
    bridge.runCommand(33, 2, 0);
    EXPECT_EQ(group(17), (std::vector<Placed>{{147, 32, 204}, {148, 40, 204}, {149, 48, 204}, {150, 56, 204}}));
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(TargetTest, OutOfTurnOrOutOfRangeTheDisplayStopsTheHud)
{
    bridge.runCommand(33, 0, 0);
    EXPECT_EQ(bridge.faultCode(), 6);
    // Reopens the HUD for each case, so that the fault read comes from that case's own commands.
    const auto faultOf = [&](auto run) {
        openWithParty({3, 4, 5});
        run();
        return bridge.faultCode();
    };
    EXPECT_EQ(faultOf([&] { bridge.runCommand(32, 3, 0); }), 3);
    EXPECT_EQ(faultOf([&] {
                  bridge.runCommand(0, 0, 0);
                  bridge.runCommand(33, 3, 0);
              }),
              3);
    // Command 1 ends what command 0 made ready, so 33 faults with 6 as it did before any command.
    EXPECT_EQ(faultOf([&] {
                  bridge.runCommand(0, 0, 0);
                  bridge.runCommand(1, 0, 0);
                  bridge.runCommand(33, 0, 0);
              }),
              6);
    EXPECT_EQ(faultOf([&] { bridge.runEventCommand({26, 0, {3}}); }), 3);
    EXPECT_EQ(faultOf([&] {
                  kernel.links.randomSeed = nullptr;
                  bridge.runCommand(34, 0, 0);
                  frame();
              }),
              3);
}

TEST_F(TargetTest, EventOperationTwentySixPreparesTheTurnDisplay)
{
    gearTurn(8, 1, 0, 0);
    bridge.runEventCommand({26, 0, {0x0101}});
    EXPECT_FALSE(bridge.isBusy());
    EXPECT_EQ(group(13), (std::vector<Placed>{{154, 282, 70}}));
    EXPECT_EQ(hud().comboRow.turnPanelsReady, 1);
}

TEST_F(TargetTest, TheStatusMarksShowFourteenFramesOfTwentyOne)
{
    gearTurn(1, 1, 0, 0x8000);
    bridge.runCommand(32, 0, 0);
    bridge.runCommand(34, 0, 0);
    std::string blink;
    // Two whole cycles of 21 frames, so the second shows that the blink repeats.
    for (int f = 0; f < 42; ++f) {
        frame();
        blink += emitted(196, 224, 110) ? '#' : '.';
    }
    const std::string cycle = std::string(14, '#') + std::string(7, '.');
    EXPECT_EQ(blink, cycle + cycle);
    // Command 35 hides them with the rest of the main part, and keeps the detail.
    bridge.runCommand(35, 0, 0);
    frame();
    EXPECT_FALSE(emitted(196, 224, 110));
    EXPECT_FALSE(emitted(161, 160, 100));
    EXPECT_TRUE(emitted(163, 160, 100));
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(TargetTest, WhileTheReticleMovesItsTwentyDigitsChangeEveryFrame)
{
    gearTurn(1, 1, 0, 0);
    bridge.runCommand(32, 0, 0);
    bridge.runCommand(34, 0, 0);
    int moving = 0;
    // Three frames of movement are enough; the cap of 2000 ends the loop if the reticle stays
    // still, and the count after it then fails.
    for (int f = 0; f < 2000 && moving < 3; ++f) {
        const s16 x = display().reticle.x, y = display().reticle.y;
        frame();
        const HudReticle& reticle = display().reticle;
        // The reticle and its lines follow it under their own keys; the x readout stays at the centre.
        const auto keyed = [&](u32 key) {
            return std::ranges::find_if(list.primitives, [&](const GpuPrimitive& p) { return p.key == key; });
        };
        ASSERT_NE(keyed(0x70000000), list.primitives.end());
        EXPECT_EQ(frameOf(*keyed(0x70000000)), 185);
        EXPECT_EQ(keyed(0x70000000)->vertices[0].x, reticle.x);
        EXPECT_EQ(frameOf(*keyed(0x80000000)), 130);
        // The low four bits choose among 16 frames: x 160 gives 169 + 0, and y 100 gives 201 + 4 =
        // 205.
        EXPECT_TRUE(emitted(169 + (reticle.x & 15), 160, 100));
        EXPECT_TRUE(emitted(201 + (reticle.y & 15), reticle.x, reticle.y));
        if (reticle.idle || (x == reticle.x && y == reticle.y))
            continue;
        ++moving;
        for (int i = 0; i < 20; ++i) {
            // Two rows of ten: i = 13 lies at x 130 + 6 * 3 = 148, y 199.
            const s16 dx = static_cast<s16>(130 + 6 * (i % 10)), dy = static_cast<s16>(i < 10 ? 10 : 199);
            EXPECT_TRUE(emitted(186 + reticle.digits[i], dx, dy)) << i;
            // Pair 226 is where group 11 starts, hence that group's parity.
            const GpuPrimitive& piece = display().targetDisplayPairs[226 + i][display().groups[11].parity];
            EXPECT_EQ(piece.command, 0x2E);
            EXPECT_EQ(piece.texturePage & 0x60, 0x20);
        }
    }
    EXPECT_EQ(moving, 3);
    EXPECT_FALSE(bridge.isBusy());
}

} // namespace
} // namespace corvath::test
