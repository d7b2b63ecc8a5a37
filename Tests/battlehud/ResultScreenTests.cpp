/*
 * Checks the screens after a battle by reading digits, places and tints back from the primitives
 * that each command lays out. A made-up sheet puts digit d in frame d, so a piece's texture column
 * tells which digit it shows. Commands 42 and 43, in that order, build the screen; 44 to 49 then
 * fill the members' rows, 52 a character page, 53 and 54 a learned name and 55 the spoils, and a
 * flag in kernel.results lets a frame draw them. The second fixture repeats this on a bridge of
 * its own that has a font and name tables.
 */
#include "Formats/MessageWriter.h"
#include "HudFixture.h"
#include "kernel/state/GameState.h"
#include "text/TextFixtures.h"
#include "text/tables/KernelNameTables.h"

namespace corvath::test {
namespace {

/// Digit d is frame d; the marks, arrows and faces are frames of their own.
void giveResultSheet(HudResources& resources)
{
    // Lays the frames out 32 to a row in 8-pixel cells: frame 227 gets u 8 * (227 % 32) = 24 and v
    // 8 * 7 = 56. Frame 255 is emptied afterwards, so a caption that uses it has no piece.
    for (int frame = 0; frame < 256; ++frame)
        resources.resultSheet.setFrame(
            frame, {sheetPart(static_cast<u16>(8 * (frame % 32)), static_cast<u16>(8 * (frame / 32)))});
    resources.resultSheet.setFrame(255, {});
    resources.resultFaceTims = faceRun(12);
}

class ResultTest : public HudTest {
protected:
    GameState game;

    void SetUp() override
    {
        giveResultSheet(resources);
        kernel.links.game = &game;
        HudTest::SetUp();
        kernel.input.inputMode = static_cast<u8>(HudMode::None);
        bridge.runCommand(42, 0, 0);
        bridge.runCommand(43, 0, 0);
    }

    ResultScreen& screen() { return hud().result; }

    /// The digits of a run, read back from the frames they show.
    template <size_t N>
    std::string digits(const HudPairRun<N>& group)
    {
        // Holds for the digit frames 0 to 9. The u repeats in each sheet row, so mark 227, with u
        // 24, would read as a 3; runs that begin with a mark are therefore checked in other ways.
        std::string text;
        for (s32 k = 0; k < group.count; ++k)
            text += static_cast<char>('0' + group.pairs[k][group.parity].vertices[0].u / 8);
        return text;
    }

    template <size_t N>
    std::vector<s16> xs(const HudPairRun<N>& group)
    {
        std::vector<s16> places;
        for (s32 k = 0; k < group.count; ++k)
            places.push_back(group.pairs[k][group.parity].vertices[0].x);
        return places;
    }
};

TEST_F(ResultTest, ANumberFillsItsPlacesFromTheRightOrFromItsStart)
{
    struct Case {
        u32 value;
        s32 firstPlace;
        bool packed;
        std::string digits;
        std::vector<s16> xs;
    };
    // There are nine places, 8 pixels apart, and the x given belongs to firstPlace. From place 6
    // three remain, at 72, 80 and 88, so 1024 loses its 1 but keeps the zero after it, while 7
    // stands alone at 88. Packed, the same 7 moves to 72. From place 9 none remains and nothing is
    // laid out.
    const std::vector<Case> cases{
        {7, 6, false, "7", {88}},
        {0, 6, false, "0", {88}},
        {1024, 6, false, "024", {72, 80, 88}},
        {7, 6, true, "7", {72}},
        {120, 7, true, "20", {72, 80}},
        {123456789, 0, false, "123456789", {72, 80, 88, 96, 104, 112, 120, 128, 136}},
        {5, 9, false, "", {}},
    };
    for (const Case& c : cases) {
        HudPairRun<9> group;
        // layoutResultNumber() is not told the group's parity, so the group takes the HUD's;
        // otherwise digits() could read the copy that was not laid out.
        group.parity = hud().parity;
        hud().layoutResultNumber(group.pairs, group.kCapacity, group.count, c.value, c.firstPlace, 72, 50, c.packed);
        EXPECT_EQ(digits(group), c.digits) << c.value;
        EXPECT_EQ(xs(group), c.xs) << c.value;
    }
}

TEST_F(ResultTest, EachMembersRowLiesThirtyTwoPixelsBelowTheLast)
{
    kernel.results.etherTrack = 1;
    for (u8 r = 0; r < 3; ++r) {
        kernel.combatants[r].hp = 7 + r;
        kernel.combatants[r].ep = 30;
        kernel.baseStats[r].maxHp = 120;
        kernel.baseStats[r].words60 = {4321, 55};
        kernel.rewards.experienceGained[r] = 90;
        // The shift binds tighter than the or: the low byte holds 12 and the high byte 3, together
        // 780. Command 47 reads the two levels from here when its last argument is 0.
        kernel.states[r].savedWord = 12 | 3 << 8;
    }
    // Empties the middle slot. The third member's row keeps its own place, at y 32 + 64 = 96, and
    // does not move up.
    kernel.places[1].id = 127;
    for (u8 command = 44; command <= 49; ++command)
        bridge.runCommand(command, 0, 0);
    EXPECT_FALSE(bridge.isBusy());
    for (u8 r : {0, 2}) {
        const ResultRow& row = screen().rows[r];
        const s16 y = static_cast<s16>(32 + 32 * r);
        EXPECT_EQ(row.rowFace.pairs[0][row.rowFace.parity].vertices[0].y, y + 4) << int{r};
        EXPECT_EQ(row.rowFace.pairs[0][row.rowFace.parity].vertices[0].u, 8 * ((252 + r) % 32));
        EXPECT_EQ(digits(row.rowHitPoints), std::to_string(7 + r));
        EXPECT_EQ(xs(row.rowHitPoints), std::vector<s16>{88});
        EXPECT_EQ(row.rowHitPoints.pairs[0][row.rowHitPoints.parity].vertices[0].y, y);
        EXPECT_EQ(digits(row.rowSecondValue), "30");
        EXPECT_EQ(row.rowSecondValue.pairs[0][row.rowSecondValue.parity].vertices[0].y, y + 8);
        EXPECT_EQ(digits(row.rowMaxHitPoints), "120");
        EXPECT_EQ(digits(row.rowLongValue), "4321");
        EXPECT_EQ(xs(row.rowLongValue).back(), 176 + 7 * 8);
        EXPECT_EQ(digits(row.rowLongValueSecond), "55");
        EXPECT_EQ(digits(row.rowReward), "90");
        EXPECT_EQ(digits(row.rowLevel), "12");
        EXPECT_EQ(row.rowLevel.pairs[0][row.rowLevel.parity].vertices[0].colour, (Rgb{128, 64, 64}));
        EXPECT_EQ(digits(row.rowLevelSecond), "3");
        EXPECT_EQ(row.rowLevelSecond.pairs[0][row.rowLevelSecond.parity].vertices[0].colour, (Rgb{64, 128, 64}));
        // The two line marks close the captions.
        EXPECT_EQ(row.rowLabels.count, 18 + 2);
        EXPECT_EQ(row.rowLabels.pairs[19][row.rowLabels.parity].vertices[0].y, y + 8);
        EXPECT_EQ(row.rowLabels.pairs[18][row.rowLabels.parity].vertices[0].colour, (Rgb{128, 64, 64}));
    }
    EXPECT_EQ(screen().rows[1].rowFace.count, 0);
    EXPECT_EQ(screen().rows[1].rowHitPoints.count, 0);

    // This frame runs before the panel's flag is set and gives the count to compare with. Maximum
    // ep and the second reward are not set here but still draw one digit each, which brings the
    // figures to 19.
    frame();
    const size_t drawModes = list.primitives.size();
    kernel.results.totalsPanel = 1;
    frame();
    // Two rows: a face, twenty captions and the figures 1 + 2 + 3 + 1 + 2 + 1 + 4 + 2 + 2 + 1.
    EXPECT_EQ(list.primitives.size(), drawModes + 2 * (1 + 20 + 19));
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(ResultTest, TheLineMarksTintTheLastTwoCaptionsThatFitAndStopPastTheRoom)
{
    struct Case {
        const char* name;
        int firstLabelFrame, markParts;
        s32 count;
        std::vector<std::pair<s32, Rgb>> tinted;
        u8 fault;
    };
    // Eighteen captions and two marks make 20. The tints land on pairs count - 2 and count - 1: 18
    // and 19 for 20 pieces, but 19 and 20 for 21, and -1 and 0 for a single one. A pair outside 0
    // to 19 gets no tint and the command ends in fault 1, though the count still says 21.
    const std::vector<Case> cases{
        {"twenty", 0, 1, 20, {{18, {128, 64, 64}}, {19, {64, 128, 64}}}, 0},
        {"twenty-one", 5, 1, 21, {{18, Rgb::grey(128)}, {19, {128, 64, 64}}}, 1},
        {"one", 255, 0, 1, {{0, {64, 128, 64}}}, 1},
    };
    kernel.results.etherTrack = 1;
    resources.resultSheet.setFrame(5, {sheetPart(0, 0), sheetPart(8, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (HudLabel& label : resources.hudTables.resultRowLabels)
            label.frame = static_cast<u8>(c.firstLabelFrame == 255 ? 255 : 0);
        resources.hudTables.resultRowLabels[0].frame = static_cast<u8>(c.firstLabelFrame);
        resources.resultSheet.setFrame(232, c.markParts != 0 ? std::vector{sheetPart(0, 232 / 32 * 8)}
                                                             : std::vector<SpritePart>{});
        // Opening again clears the fault left by the case before, and means that 42 and 43 have to
        // run again before any row command.
        openWithParty({3, 4, 5});
        bridge.runCommand(42, 0, 0);
        bridge.runCommand(43, 0, 0);
        bridge.runCommand(45, 0, 0);
        const HudPairRun<20>& labels = screen().rows[0].rowLabels;
        EXPECT_EQ(labels.count, c.count);
        for (const auto& [pair, colour] : c.tinted)
            EXPECT_EQ(labels.pairs[pair][labels.parity].vertices[0].colour, colour) << pair;
        EXPECT_EQ(bridge.faultCode(), c.fault);
    }
}

TEST_F(ResultTest, LevelsFromTheRecordStopAtACharacterPastTen)
{
    game.character(3).level = 21;
    kernel.party.characters[1] = 11;
    // A last argument of 1 takes the levels from the game record instead of savedWord. Character 3
    // gets its 21, character 11 in the second slot raises fault 3, and the third slot is left
    // empty.
    bridge.runCommand(47, 0, 1);
    EXPECT_EQ(digits(screen().rows[0].rowLevel), "21");
    EXPECT_EQ(screen().rows[2].rowLevel.count, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
}

TEST_F(ResultTest, TheSevenStatBarsShowGrowthUpToSixtyFourPixels)
{
    // Clears the stats not named below, so that 100 is the largest and sets the scale. The 120 hit
    // points stay out of it, or 100 could not fill the 64 pixels.
    kernel.baseStats[0] = {};
    kernel.baseStats[0].attack = 50;
    kernel.baseStats[0].hit = 100;
    kernel.baseStats[0].defence = 30;
    kernel.baseStats[0].maxHp = 120;
    kernel.rewards.statsAfter[0] = {60, 100, 20, 0, 0, 0, 0};
    game.character(3).stat(CharacterStat::MaxHp) = 131;
    game.character(3).stat(CharacterStat::MaxEp) = 0;
    bridge.runCommand(52, 0, 0);
    EXPECT_FALSE(bridge.isBusy());
    struct Bar {
        s32 left, right;
    };
    const auto bar = [](const HudPrimPair& pair, u8 parity) {
        return Bar{pair[parity].vertices[0].x, pair[parity].vertices[1].x};
    };
    const std::array<ResultStat, 7>& stats = screen().stats;
    // 50 of 100 is 32 pixels and its rise of 10 six more; 100 fills all 64; 30 falling to 20 is 19 less 6.
    EXPECT_EQ(bar(stats[0].valueBar, stats[0].barParity).right, 120 + 32);
    EXPECT_EQ(bar(stats[0].changeBar, stats[0].barParity).left, 152);
    EXPECT_EQ(bar(stats[0].changeBar, stats[0].barParity).right, 158);
    // Copies 0 and 1 are named outright, not the one that barParity selects, so the commands and
    // colours have to be in the copy not in use too.
    EXPECT_EQ(stats[0].changeBar[0].vertices[0].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(bar(stats[1].valueBar, stats[1].barParity).right, 120 + 64);
    EXPECT_EQ(bar(stats[2].changeBar, stats[2].barParity).left, 120 + 19 - 6);
    EXPECT_EQ(bar(stats[2].changeBar, stats[2].barParity).right, 120 + 19);
    EXPECT_EQ(stats[2].changeBar[1].vertices[0].colour, (Rgb{0, 0, 255}));
    EXPECT_EQ(stats[2].valueBar[0].command, 0x38);
    EXPECT_EQ(stats[2].valueBar[0].vertices[3].colour, Rgb{});
    for (size_t j = 0; j < 7; ++j)
        EXPECT_EQ(stats[j].valueBar[stats[j].barParity].vertices[2].y, 144 + 8 * j + 8) << j;
    // Rises show frame 227 and fall 229, each tinted, then the amount.
    EXPECT_EQ(digits(stats[0].statValue), "50");
    EXPECT_EQ(stats[0].statChange.pairs[0][stats[0].statChange.parity].vertices[0].u, 8 * (227 % 32));
    EXPECT_EQ(stats[2].statChange.pairs[0][stats[2].statChange.parity].vertices[0].u, 8 * (229 % 32));
    EXPECT_EQ(stats[2].statChange.pairs[1][stats[2].statChange.parity].vertices[0].colour, (Rgb{64, 64, 128}));
    EXPECT_EQ(stats[1].statChange.count, 0);
    EXPECT_EQ(screen().pageHitPointsChange.count, 3);
    EXPECT_EQ(xs(screen().pageHitPointsChange), (std::vector<s16>{216, 224, 232}));
    EXPECT_EQ(digits(screen().pageHitPoints), "120");

    kernel.results.levelUpNotice = 1;
    frame();
    EXPECT_FALSE(bridge.isBusy());
    // Seven value bars and seven change bars: stats of 0 and stats without a change still draw
    // both.
    EXPECT_EQ(std::ranges::count(list.primitives, u8{0x38}, &GpuPrimitive::command), 14);
}

TEST_F(ResultTest, ACharacterPageOfNoStatsIsFaultEleven)
{
    // With the largest stat at 0 the bars have nothing to be scaled by. The page stops before it
    // builds the first bar, whose command is still 0.
    kernel.baseStats[1] = {};
    kernel.rewards.statsAfter[1] = {};
    bridge.runCommand(52, 1, 0);
    EXPECT_EQ(bridge.faultCode(), 11);
    EXPECT_EQ(screen().stats[0].valueBar[0].command, 0);
}

TEST_F(ResultTest, ARebuildEmptiesEveryGroup)
{
    kernel.results.etherTrack = 1;
    bridge.runCommand(44, 0, 0);
    bridge.runCommand(53, 0, 0);
    EXPECT_FALSE(screen().learnedNamePicture.pixels.empty());
    // Building the screen again wipes the primitives as well as the counts, and drops the picture
    // that 53 made. A 54 without a new 53 then stops with fault 10.
    bridge.runCommand(43, 0, 0);
    EXPECT_EQ(screen().rows[0].rowFace.count, 0);
    EXPECT_EQ(screen().rows[0].rowFace.pairs[0][0].command, 0);
    EXPECT_TRUE(screen().learnedNamePicture.pixels.empty());
    EXPECT_EQ(screen().resultBuilt, 1);
    bridge.runCommand(54, 0, 3);
    EXPECT_EQ(bridge.faultCode(), 10);
}

s32 groupsLaidOut(const ResultRow& row)
{
    return row.rowFace.count + row.rowLabels.count + row.rowLevel.count + row.rowLevelSecond.count +
           row.rowHitPoints.count + row.rowMaxHitPoints.count + row.rowSecondValue.count + row.rowSecondMax.count +
           row.rowLongValue.count + row.rowLongValueSecond.count + row.rowReward.count + row.rowRewardSecond.count;
}

TEST_F(ResultTest, RowCommandsBeforeTheScreenLayNothingOut)
{
    for (const u8 command : {44, 45, 46, 47, 48, 49}) {
        // SetUp() has already built the screen, so the HUD is opened afresh and given 42 without
        // 43. This also keeps one command's fault from answering for the next.
        openWithParty({3, 4, 5});
        kernel.input.inputMode = static_cast<u8>(HudMode::None);
        bridge.runCommand(42, 0, 0);
        bridge.runCommand(command, 0, 0);
        EXPECT_EQ(bridge.faultCode(), 10) << int{command};
        for (const ResultRow& row : screen().rows)
            EXPECT_EQ(groupsLaidOut(row), 0) << int{command};
    }
}

TEST_F(ResultTest, PageCommandsCheckTheirSlot)
{
    for (u8 command : {52, 53, 54}) {
        openWithParty({3, 4, 5});
        bridge.runCommand(43, 0, 0);
        // Slot 3 is one past the last. No 53 comes before 54 here, which by itself is fault 10, so
        // getting fault 3 shows that the slot is checked first.
        bridge.runCommand(command, 3, 0);
        EXPECT_EQ(bridge.faultCode(), 3) << int{command};
    }
}

/// A HUD that types: name tables of its own and a font of 6-pixel glyphs.
class TypingResultTest : public ResultTest {
protected:
    // Lengths tell the tables apart: at 6 pixels a letter, "AB" is 12 wide, "Eth" 18 and "Kick"
    // 24. The order of these members matters, because they are built from top to bottom and `text`
    // points to `names` and `font`, as typingBridge is given `text`.
    KernelNameTables names =
        *parseKernelNameTables(sample::writeNameTables({{18, std::vector<sample::Message>(32, "AB")},
                                                        {20, std::vector<sample::Message>(80, "Eth")},
                                                        {3, {"Xa", "Kick"}},
                                                        {17, {"", "Ring"}},
                                                        {22, {"", "Tonic", "Herb"}},
                                                        {23, std::vector<sample::Message>(3, "Blade")}},
                                                       {}));
    MessageFont font = pixelFont(6);
    TextContext text{.font = &font, .nameTables = &names};
    BattleHudBridge typingBridge{resources, &text, HudOptions{}, nullptr, &notices};

    BattleHud& typing() { return *typingBridge.hud(); }

    void SetUp() override
    {
        ResultTest::SetUp();
        // This bridge shares the kernel and the VRAM with the base fixture's but has a HUD of its
        // own, so 42 and 43 must run for it too. It opens after ResultTest::SetUp() has filled the
        // sheet and linked the game.
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(42, 0, 0);
        typingBridge.runCommand(43, 0, 0);
    }
};

TEST_F(TypingResultTest, ALearnedNameIsTypedWithItsEndPieceAfterIt)
{
    typingBridge.runCommand(53, 0, 0);
    // Bit 0x80 picks the shared names, where entry 2 is "Eth", 3 * 6 = 18 pixels wide. Without the
    // bit the entry comes from the character's own table, and the name gets another colour.
    typingBridge.runCommand(54, 0, 0x80 | 2);
    ASSERT_FALSE(typingBridge.isBusy());
    const ResultScreen& screen = typing().result;
    const GpuPrimitive& name = screen.learnedName[screen.learnedNameParity];
    const s32 width = name.vertices[1].x - name.vertices[0].x;
    EXPECT_EQ(width, 18);
    EXPECT_EQ(name.vertices[0].x, 82);
    EXPECT_EQ(name.vertices[2].y, 169);
    EXPECT_EQ(name.vertices[0].colour, (Rgb{128, 128, 0}));
    EXPECT_EQ(name.command, 0x2C);
    const GpuPrimitive& end = screen.learnedEndPiece[screen.learnedEndParity];
    EXPECT_EQ(end.vertices[0].x, 90 + width);
    EXPECT_EQ(end.vertices[0].v, 13 + 13 * 3);
    EXPECT_EQ(end.texturePage, 0x1F);
    EXPECT_EQ(end.clut, typing().textClutWords[1]);
    // A character's own table: character 3's entry 1.
    typingBridge.runCommand(54, 0, 1);
    EXPECT_EQ(screen.learnedName[screen.learnedNameParity].vertices[1].x, 82 + 24);
    EXPECT_EQ(screen.learnedName[screen.learnedNameParity].vertices[0].colour, (Rgb{0, 128, 0}));

    kernel.results.learnedNotice = 1;
    // The base fixture's frame() knows nothing of typingBridge, so this frame is run by hand, with
    // toggleShown() before update().
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    // The two draw modes, the face and the two quads.
    EXPECT_EQ(list.primitives.size(), 2u + 1 + 2);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(TypingResultTest, TheSpoilsListTheItemsFoundWithoutGaps)
{
    game.blockTail().money = 123456;
    kernel.rewards.moneyGained = 500;
    kernel.results.drops = {{{2, 1, 3}, {0, 0, 0}, {1, 1, 1}, {2, 2, 12}, {0, 1, 1}, {0, 2, 1}, {3, 0, 0}, {0, 1, 2}}};
    typingBridge.runCommand(55, 0, 0);
    const ResultScreen& screen = typing().result;
    EXPECT_EQ(screen.itemLineCount, 6);
    EXPECT_EQ(digits(screen.moneyWon), "500");
    // Both sums end in the same column: 500 starts at 240 and 123456 at 216, and either way the
    // last digit stands at 256.
    EXPECT_EQ(xs(screen.moneyWon).front(), 216 + 8 * 3);
    EXPECT_EQ(digits(screen.partyMoney), "123456");
    EXPECT_EQ(xs(screen.partyMoney).front(), 192 + 8 * 3);
    const u8 p = screen.itemLineParity;
    const GpuPrimitive& second = screen.itemNames[1][p];
    EXPECT_EQ(second.vertices[0].y, 48 + 16);
    EXPECT_EQ(second.vertices[1].x, 44 + 4 * 6);
    EXPECT_EQ(second.vertices[0].v, 13);
    EXPECT_EQ(second.texturePage, 0x1E);
    // The count shows the digit cell of its value; 12 runs on past the ten cells.
    EXPECT_EQ(screen.itemCounts[0][p].vertices[0].u, 120 + 24);
    EXPECT_EQ(screen.itemCounts[2][p].vertices[0].u, static_cast<u8>(120 + 96));
    EXPECT_EQ(screen.wordQuads[0][screen.wordParity].vertices[1].x, 32 + 12);
    EXPECT_EQ(screen.wordQuads[1][screen.wordParity].vertices[0].x, 184);
    ASSERT_FALSE(typingBridge.isBusy());

    kernel.results.dropsWindow = 1;
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    // The two draw modes, seven labels, the two sums, six lines and the two words.
    EXPECT_EQ(list.primitives.size(), 2u + 7 + 3 + 6 + 2 * 6 + 2);

    // Without a command 43 between, the labels and money find their groups full; a kind past 4 is fault 12.
    typingBridge.runCommand(55, 0, 0);
    // A fault does not block the commands after it: the next 55 replaces this 1 with its own 12.
    EXPECT_EQ(typingBridge.faultCode(), 1);
    kernel.results.drops[0] = {5, 1, 1};
    typingBridge.runCommand(55, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 12);
}

TEST_F(TypingResultTest, EightItemsFillEightLines)
{
    kernel.results.drops.fill({0, 2, 1});
    typingBridge.runCommand(55, 0, 0);
    const ResultScreen& screen = typing().result;
    ASSERT_EQ(screen.itemLineCount, 8);
    // The eighth line ends at 48 + 13 + 16 * 7 = 173 on the screen. In the texture the names are
    // packed 13 high without the gaps, so it ends at 13 * 8 = 104.
    EXPECT_EQ(screen.itemNames[7][screen.itemLineParity].vertices[2].y, 61 + 16 * 7);
    EXPECT_EQ(screen.itemNames[7][screen.itemLineParity].vertices[2].v, 13 * 8);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(TypingResultTest, AMissingNameIsFaultFive)
{
    kernel.results.drops = {};
    // Kind 4 is still accepted, so the lookup goes ahead, but entry 9 has no name. The fault comes
    // before the line is counted.
    kernel.results.drops[0] = {4, 9, 1};
    typingBridge.runCommand(55, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 5);
    EXPECT_EQ(typing().result.itemLineCount, 0);
}

} // namespace
} // namespace corvath::test
