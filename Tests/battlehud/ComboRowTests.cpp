/*
 * Checks the row of button icons, move names and fuel values that the battle HUD draws for
 * commands 36 and 11. Each test sets up the kernel, the program tables and the learned bits in the
 * game state, enters buttons with press(), runs the command through the bridge and reads the row's
 * primitives back. The bridge has to be opened and given command 0 first, or both commands stop
 * with fault 6. Command 36 picks its hints by step from the gear entries, while command 11 matches
 * the whole button sequence against the combo table.
 */
#include "Formats/MessageWriter.h"
#include "HudFixture.h"
#include "SheetFrames.h"
#include "battle/data/BattleProgramTables.h"
#include "kernel/state/GameState.h"
#include "text/TextFixtures.h"
#include "text/tables/KernelNameTables.h"

namespace corvath::test {
namespace {

/// Where a text quad stands on the screen and in its cell.
struct TextQuad {
    s16 left, right, top, bottom;
    u8 u0, u1, v0, v1;
    u16 clut;

    friend bool operator==(const TextQuad&, const TextQuad&) = default;
};

/// A HUD that types: character 3's own moves in table 3 and his Daravuvads in table 31, each name four 6-pixel
/// glyphs wide.
class ComboTest : public HudTest {
protected:
    static constexpr u8 kCharacter = 3;

    GameState game;
    BattleProgramTables tables{};
    // The text context points at this object, so a test that assigns new tables to it changes what
    // the open HUD reads at its next command.
    KernelNameTables names =
        *parseKernelNameTables(sample::writeNameTables({{3, std::vector<sample::Message>(16, "Move")},
                                                        {31, std::vector<sample::Message>(16, "Dara")},
                                                        {30, std::vector<sample::Message>(16, "Tens")},
                                                        {18, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}},
                                                       {}));
    MessageFont font = pixelFont(6);
    TextContext text{.font = &font, .nameTables = &names};
    BattleHudBridge typingBridge{resources, &text, HudOptions{}, nullptr, &notices};

    void SetUp() override
    {
        kernel.links.game = &game;
        kernel.links.tables = &tables;
        for (u32 s = 0; s < 3; ++s)
            kernel.combatants[s].character = kCharacter;
        // Entry k names move k, so the entry numbers in the tests are also the move numbers.
        for (u8 k = 0; k < 15; ++k)
            tables.gearAttacks[k] = k;
        HudTest::SetUp();
        typingBridge.open(kernel, vram);
        // Has to come last: command 0 readies the panels, and the row's commands are refused
        // before it.
        typingBridge.runCommand(0, 0, 0);
    }

    BattleHud& typing() { return *typingBridge.hud(); }
    ComboRow& row() { return typing().comboRow; }

    // Writes one 16-bit word of the character's record, low byte first, with move n at bit 0x8000
    // >> n. Moves 3 and 5 at byte 4 of character 3 give 0x1400, stored as 0x00 at 5924 and 0x14 at
    // 5925. The word is replaced, not merged, so a second call for the same byte forgets the moves
    // of the first. The tests use byte 4 for command 36 and byte 0 for command 11.
    void learn(u32 byte, u16 mask, u32 character = kCharacter)
    {
        std::array<u8, kStateBlockSize> block;
        std::ranges::copy(game.block(), block.begin());
        const u32 at = 5824 + 32 * character + byte;
        block[at] = static_cast<u8>(mask);
        block[at + 1] = static_cast<u8>(mask >> 8);
        game.setBlock(block);
    }

    void press(std::vector<u8> buttons)
    {
        // 255 stands for no button, so nothing from an earlier, longer press list is left behind
        // the new one. The copy does not check its room; the callers keep to seven buttons at
        // most.
        kernel.input.comboInputs.fill(255);
        std::ranges::copy(buttons, kernel.input.comboInputs.begin());
        kernel.input.comboCount = static_cast<u8>(buttons.size());
    }

    std::vector<Placed> icons()
    {
        std::vector<Placed> placed;
        for (s32 k = 0; k < row().iconCount; ++k) {
            // Each piece exists twice, and the parity picks the copy the last command built.
            // Icons, names and values each have a parity of their own, so one must not be used to
            // read another.
            const GpuPrimitive& piece = row().comboIcons[k][row().iconParity];
            placed.push_back({frameOf(piece), piece.vertices[0].x, piece.vertices[0].y});
        }
        return placed;
    }

    static TextQuad quadOf(const GpuPrimitive& piece)
    {
        // Vertices 0 and 3 are opposite corners, top left and bottom right, and so give the whole
        // rectangle on the screen and in the texture.
        return {piece.vertices[0].x, piece.vertices[3].x, piece.vertices[0].y, piece.vertices[3].y, piece.vertices[0].u,
                piece.vertices[3].u, piece.vertices[0].v, piece.vertices[3].v, piece.clut};
    }

    TextQuad name(s32 r) { return quadOf(row().comboNameQuads[r][row().nameParity]); }
    TextQuad value(s32 r) { return quadOf(row().comboValueQuads[r][row().valueParity]); }
    u16 clut(s32 plane) { return typing().textClutWords[plane]; }

    /// The six units at (x, 0) show digit `d`.
    bool holdsDigit(int x, int d)
    {
        // The picture is six VRAM units wide and 13 lines high, stored line by line, hence the
        // stride of 6.
        const VramImage& digit = typing().digitImages[d];
        for (int y = 0; y < 13; ++y)
            for (int k = 0; k < 6; ++k)
                if (vram.pixel(x + k, y) != digit.pixels[y * 6 + k])
                    return false;
        return true;
    }
};

TEST_F(ComboTest, EachPressShowsItsButtonAndAPressWithoutIconKeepsItsPlace)
{
    struct Case {
        std::vector<u8> buttons;
        std::vector<Placed> icons;
    };
    // Under command 36 buttons 0, 1 and 2 show frames 94, 95 and 93, sixteen pixels apart from x
    // 128. In the second case the 255 at place 1 draws nothing, yet the next icon stands at 128 +
    // 2 x 16 = 160. An empty list still shows the row.
    const Case cases[] = {
        {{0, 2, 1}, {{94, 128, 208}, {93, 144, 208}, {95, 160, 208}}},
        {{1, 255, 0}, {{95, 128, 208}, {94, 160, 208}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        press(c.buttons);
        typingBridge.runCommand(36, 0, 1);
        EXPECT_EQ(icons(), c.icons);
        EXPECT_EQ(row().nameCount, 0);
        EXPECT_EQ(row().comboRowShown, 1);
    }
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(ComboTest, EachIconIsTaggedWithTheButtonThatMadeItsPress)
{
    // The buttons' bits in the order the turns read the pad: square 0x10, circle 0x40, triangle 0x80. A gear's
    // levels 0, 1 and 2 are square, triangle and circle; an entered sequence's inputs 0, 2 and 3 are circle,
    // square and triangle.
    struct Case {
        u8 command;
        std::vector<u8> buttons;
        std::vector<u16> tags;
    };
    const Case cases[] = {
        {36, {0, 1, 2}, {0x10, 0x80, 0x40}},
        {11, {0, 2, 3}, {0x40, 0x10, 0x80}},
    };
    for (const Case& c : cases) {
        press(c.buttons);
        typingBridge.runCommand(c.command, 0, c.command == 36 ? 1 : 0);
        // Has to stop the test on a mismatch, since the loop below indexes the icons by the number
        // of expected tags.
        ASSERT_EQ(row().iconCount, std::ssize(c.tags)) << int{c.command};
        for (size_t k = 0; k < c.tags.size(); ++k) {
            const GpuPrimitive& icon = row().comboIcons[k][row().iconParity];
            EXPECT_EQ(icon.textureTag, c.tags[k]) << int{c.command} << " icon " << k;
        }
    }
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(ComboTest, TheLearnedEntriesOfAStepAreHintedRowAboveRow)
{
    // Entries 3 and 5 learned, 4 not: step 0 hints its first and third entries.
    learn(4, 0x8000 >> 3 | 0x8000 >> 5);
    kernel.gearTurn.fuelCosts[3] = 7;
    kernel.gearTurn.fuelCosts[5] = 1005;
    press({0, 1});
    typingBridge.runCommand(36, 1, 0);
    ASSERT_FALSE(typingBridge.isBusy());
    // Hints start behind the presses, at 128 + 2 x 16 = 160. A step's first, second and third
    // entries have frames 8, 9 and 7 and stand 0, 4 and 8 pixels further right, while each hinted
    // row is 16 pixels higher. The third entry is thus at x 168, y 192.
    EXPECT_EQ(icons(), (std::vector<Placed>{{94, 128, 208}, {95, 144, 208}, {8, 160, 208}, {7, 168, 192}}));
    ASSERT_EQ(row().nameCount, 2);
    EXPECT_EQ(name(0), (TextQuad{166, 190, 200, 213, 0, 24, 26, 39, clut(0)}));
    // Same texels as row 0 but another palette: two names share one cell, each in its own bit
    // plane, and the palette shows only one of them.
    EXPECT_EQ(name(1), (TextQuad{186, 210, 184, 197, 0, 24, 26, 39, clut(1)}));
    ASSERT_EQ(row().valueCount, 2);
    EXPECT_EQ(value(0), (TextQuad{266, 274, 200, 213, 120, 128, 0, 13, clut(0)}));
    // Four digits of 8 pixels make the width of 32. Values do not share texels, so both use
    // palette 0. Four texels fill one VRAM unit, so u 152 is 38 units right of 960, which is x
    // 998.
    EXPECT_EQ(value(1), (TextQuad{286, 318, 184, 197, 152, 184, 0, 13, clut(0)}));
    EXPECT_EQ(row().comboNameQuads[0][row().nameParity].command, 0x2D);
    EXPECT_EQ(row().comboNameQuads[0][row().nameParity].texturePage, 15);
    // The value 7 is one digit picture, written at its row's place.
    ASSERT_NE(typing().digitImages[7].pixels, typing().digitImages[1].pixels);
    EXPECT_TRUE(holdsDigit(990, 7));
    // 1005 in four digits from (998, 0) on, each over the blank rest of the one before.
    EXPECT_TRUE(holdsDigit(1004, 5));
    // Digits are written 2 units apart, at 998, 1000, 1002 and 1004, though each picture is 6
    // wide. Only the start of the first is left to compare, while the last one is whole.
    EXPECT_EQ(vram.pixel(998, 0), typing().digitImages[1].pixels[0]);

    // Nothing learned at 6, 7 and 8: step 1 shows the icons alone.
    typingBridge.runCommand(36, 1, 1);
    EXPECT_EQ(icons().size(), 2u);
    EXPECT_EQ(row().nameCount, 0);
    EXPECT_EQ(row().valueCount, 0);
}

TEST_F(ComboTest, ASuppressionWordHidesItsHintAndTheStartModeHintsTheComboAlone)
{
    learn(4, 0xFFFF);
    press({0});
    kernel.input.commandWords[0][0] = 1;
    typingBridge.runCommand(36, 0, 0);
    // The first entry is hidden; the second and third are hinted from row 0 up.
    EXPECT_EQ(icons(), (std::vector<Placed>{{94, 128, 208}, {9, 148, 208}, {7, 152, 192}}));
    EXPECT_EQ(row().nameCount, 2);

    kernel.input.commandWords[0][0] = 0;
    kernel.input.gearHits = 1;
    press({1, 0});
    typingBridge.runCommand(36, 0, 0);
    // 3 x 0 + 3 + 3 x 1: entry 6, named without frame 8 and without the other hints.
    EXPECT_EQ(icons(), (std::vector<Placed>{{95, 128, 208}, {94, 144, 208}}));
    ASSERT_EQ(row().nameCount, 1);
    EXPECT_EQ(name(0).left, 166);
}

TEST_F(ComboTest, TheBoostersEntriesAreTheLastThree)
{
    // Step 255 hints entries 12 to 14. Entry 13 is the middle one, so it gets frame 9 and the
    // offset of 4.
    learn(4, 0x8000 >> 13);
    kernel.gearTurn.attackLevel = 4;
    press({2});
    typingBridge.runCommand(36, 0, 255);
    EXPECT_EQ(icons(), (std::vector<Placed>{{93, 128, 208}, {9, 148, 208}}));
    EXPECT_EQ(row().nameCount, 1);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(ComboTest, TheDaravuvadsOfCharacterTenComeFromTheirOwnTable)
{
    for (u32 s = 0; s < 3; ++s)
        kernel.combatants[s].character = 10;
    typingBridge.open(kernel, vram);
    typingBridge.runCommand(0, 0, 0);
    learn(4, 0);
    press({0});
    // Character 10 has learned nothing at byte 4 of his own record, so nothing is hinted and nothing is missing.
    typingBridge.runCommand(36, 0, 0);
    EXPECT_FALSE(typingBridge.isBusy());
    EXPECT_EQ(row().nameCount, 0);
}

TEST_F(ComboTest, ACommandThirtySixThatCannotBeShownStopsTheHud)
{
    // The expected row flag tells how far the command came. Readiness and the buttons are checked
    // before the row is shown; the game state, tables, character, step and names are looked at
    // afterwards, so those faults leave the icons standing.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        u8 fault;
        bool shown;
    };
    const Case cases[] = {
        {"before command 0", [&] { typingBridge.runCommand(1, 0, 0); }, 6, false},
        {"eight presses",
         [&] {
             press({0, 0, 0, 0, 0, 0, 0}), kernel.input.comboCount = 8;
         },
         3, false},
        {"a button past 2",
         [&] {
             press({0, 3});
         },
         3, false},
        {"no game state", [&] { kernel.links.game = nullptr; }, 3, true},
        {"no combo tables", [&] { kernel.links.tables = nullptr; }, 3, true},
        {"a character past 100", [&] { kernel.combatants[0].character = 101; }, 3, true},
        {"a step past the table", [] {}, 3, true},
        {"a name missing", [&] { learn(4, 0x8000 >> 3, 4), kernel.combatants[0].character = 4; }, 5, true},
    };
    for (const Case& c : cases) {
        // Earlier cases clear these links and change the character, so each round restores them
        // and reopens the HUD to drop the previous fault.
        kernel.links.game = &game;
        kernel.links.tables = &tables;
        kernel.combatants[0].character = kCharacter;
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(0, 0, 0);
        press({0});
        // Runs after command 0 and press(), so a case can undo either. The first one sends command
        // 1, which takes the panels' readiness away again.
        c.arrange();
        // Step 4 would start at entry 3 x 4 + 3 = 15, one past the last gear entry, 14.
        const u8 step = std::string_view(c.what) == "a step past the table" ? 4 : 0;
        typingBridge.runCommand(36, 0, step);
        EXPECT_EQ(typingBridge.faultCode(), c.fault) << c.what;
        EXPECT_EQ(row().comboRowShown, c.shown ? 1 : 0) << c.what;
    }
    typingBridge.open(kernel, vram);
    typingBridge.runCommand(0, 0, 0);
    // Slot 3 is past the three party members.
    typingBridge.runCommand(36, 3, 0);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

/// Command 11's table: sequence 0 is 2, 3, 0 and names move 5; its hints are entries 13 and 20.
class SequenceTest : public ComboTest {
protected:
    void SetUp() override
    {
        ComboTest::SetUp();
        // Zero is a real button here, so unused sequences have to be filled with 255 or they could
        // match presses of button 0.
        for (auto& sequence : tables.combos)
            sequence.fill(255);
        tables.combos[0] = {2, 3, 0, 255, 255, 255, 255};
        tables.combos[1] = {2, 3, 255, 255, 255, 255, 255};
        // 16 lies past the sixteen moves 0 to 15 and marks a sequence without one; a zero would
        // name move 0.
        for (auto& moves : tables.comboDaravuvads)
            moves.fill(16);
        tables.comboDaravuvads[kCharacter][0] = 5;
        tables.comboDaravuvads[kCharacter][13] = 6;
        tables.comboDaravuvads[kCharacter][20] = 7;
        learn(0, 0x8000 >> 5 | 0x8000 >> 6 | 0x8000 >> 7);
    }
};

TEST_F(SequenceTest, AnUnmatchedSequenceShowsItsButtonsAlone)
{
    press({0, 3});
    typingBridge.runCommand(11, 0, 0);
    // Command 11 starts its icons at x 80 and numbers its buttons differently: 0, 2 and 3 show
    // frames 93, 94 and 95.
    EXPECT_EQ(icons(), (std::vector<Placed>{{93, 80, 208}, {95, 96, 208}}));
    EXPECT_EQ(row().nameCount, 0);
    EXPECT_EQ(row().comboRowShown, 1);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(SequenceTest, ALearnedMatchIsNamedAndItsHintsStandARowHigherEach)
{
    press({2, 3, 0});
    typingBridge.runCommand(11, 1, 0);
    ASSERT_FALSE(typingBridge.isBusy());
    // Three presses end at 80 + 3 x 16 = 128, where the matched name's frame 7 stands. Each hint
    // has a frame of its own, 8 or 9, with frame 7 sixteen pixels behind it, and starts 4 pixels
    // further right than the row below. A name begins 16 pixels after its frame 7, so at 144, 164
    // and 168.
    EXPECT_EQ(icons(), (std::vector<Placed>{{94, 80, 208},
                                            {95, 96, 208},
                                            {93, 112, 208},
                                            {7, 128, 208},
                                            {8, 132, 192},
                                            {7, 148, 192},
                                            {9, 136, 176},
                                            {7, 152, 176}}));
    ASSERT_EQ(row().nameCount, 3);
    EXPECT_EQ(name(0), (TextQuad{144, 168, 200, 213, 0, 24, 26, 39, clut(0)}));
    EXPECT_EQ(name(1), (TextQuad{164, 188, 184, 197, 0, 24, 26, 39, clut(1)}));
    // The third row has the second cell, at (990, 26).
    EXPECT_EQ(name(2), (TextQuad{168, 192, 168, 181, 120, 144, 26, 39, clut(0)}));
    // Rows 0 and 1 share their cell's texels, plane 0 in bits 0-1 and plane 1 in bits 2-3.
    u16 bits = 0, second = 0;
    for (int y = 26; y < 39; ++y)
        for (int x = 960; x < 990; ++x) {
            bits |= vram.pixel(x, y);
            second |= vram.pixel(x + 30, y);
        }
    // A VRAM unit holds four texels of four bits, so 0x3333 picks plane 0 of all four and 0xCCCC
    // plane 1. The third row is alone in its cell, which leaves plane 1 empty there.
    EXPECT_NE(bits & 0x3333, 0);
    EXPECT_NE(bits & 0xCCCC, 0);
    EXPECT_EQ(second & 0xCCCC, 0);
    EXPECT_NE(second, 0);
}

TEST_F(SequenceTest, APendingLastButtonIsMatchedAsNoneAndNamedAColumnLeftWithoutHints)
{
    kernel.hudBytes.sequencePending = 1;
    press({2, 3, 0});
    tables.combos[1] = {2, 3, 255, 255, 255, 255, 255};
    tables.comboDaravuvads[kCharacter][1] = 5;
    typingBridge.runCommand(11, 0, 0);
    // All three buttons are still drawn although the match sees 2, 3 and none, which is sequence
    // 1. The name takes no frame 7 and so begins at 128 instead of 144.
    EXPECT_EQ(icons(), (std::vector<Placed>{{94, 80, 208}, {95, 96, 208}, {93, 112, 208}}));
    ASSERT_EQ(row().nameCount, 1);
    EXPECT_EQ(name(0).left, 96 + 16 * 2);
}

TEST_F(SequenceTest, CharactersNineAndTenAreNamedAsTwoAndSixInTheirOtherForms)
{
    // The name comes from the table of the character's base form: with nine as two, 9 is named as 2; with ten as
    // six, 10 as 6. Each table's move 5 is as many six-pixel glyphs long as its character's number.
    const std::vector<sample::Message> none(5, "");
    const auto tableOf = [&](int c) {
        std::vector<sample::Message> moves = none;
        moves.push_back(std::string(static_cast<size_t>(c), 'A'));
        return std::pair{c, moves};
    };
    names = *parseKernelNameTables(sample::writeNameTables({tableOf(2), tableOf(6), tableOf(9), tableOf(10)}, {}));
    struct Case {
        u8 character;
        bool nineAsTwo, tenAsSix;
        int glyphs;
    };
    const Case cases[]{
        {9, true, false, 2}, {9, false, true, 9}, {10, false, true, 6}, {10, true, false, 10}, {9, false, false, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.character} << " with " << c.nineAsTwo << ", " << c.tenAsSix);
        game.characterForms = {.nineAsTwo = c.nineAsTwo, .tenAsSix = c.tenAsSix};
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(0, 0, 0);
        kernel.combatants[0].character = c.character;
        tables.comboDaravuvads[c.character][0] = 5;
        // The learned bits are set in the record of the character's own number, even where the
        // name comes from the base form's table.
        learn(0, 0x8000 >> 5, c.character);
        press({2, 3, 0});
        typingBridge.runCommand(11, 0, 0);
        ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
        ASSERT_GE(row().nameCount, 1);
        // The width tells which table was read: character 9 named as 2 gives 12 pixels, as himself
        // 54.
        EXPECT_EQ(name(0).right - name(0).left, 6 * c.glyphs);
    }
}

TEST_F(SequenceTest, TheThirdBlockWordHidesTheNameAndBothHints)
{
    kernel.input.commandWords[0][2] = 1;
    press({2, 3, 0});
    typingBridge.runCommand(11, 0, 0);
    EXPECT_EQ(icons().size(), 3u);
    EXPECT_EQ(row().nameCount, 0);
    // The first word hides only the first hint.
    kernel.input.commandWords[0][2] = 0;
    kernel.input.commandWords[0][0] = 1;
    typingBridge.runCommand(11, 0, 0);
    // The second hint moves down to row 1, y 192, but keeps the column 152 it has when both hints
    // are shown.
    EXPECT_EQ(icons().back(), (Placed{7, 152, 192}));
    EXPECT_EQ(row().nameCount, 2);
}

TEST_F(SequenceTest, ASequenceThatCannotBeShownStopsTheHud)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        u8 fault;
    };
    const Case cases[] = {
        {"before command 0", [&] { typingBridge.runCommand(1, 0, 0); }, 6},
        {"a button of 1",
         [&] {
             press({2, 1});
         },
         3},
        {"a combo set of 16", [&] { kernel.combatants[0].character = 16; }, 3},
        {"no game state", [&] { kernel.links.game = nullptr; }, 3},
        {"no combo tables", [&] { kernel.links.tables = nullptr; }, 3},
        {"a name missing", [&] { tables.comboDaravuvads[kCharacter][0] = 4, learn(0, 0x8000 >> 4); }, 5},
    };
    // The names are replaced after opening by six, of which number 4 is empty. Move 5 still has
    // one, so only the last case, which learns and names move 4, meets the gap.
    for (const Case& c : cases) {
        kernel.links.game = &game;
        kernel.links.tables = &tables;
        kernel.combatants[0].character = kCharacter;
        tables.comboDaravuvads[kCharacter][0] = 5;
        learn(0, 0x8000 >> 5);
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(0, 0, 0);
        press({2, 3, 0});
        names = *parseKernelNameTables(sample::writeNameTables({{3, {"A", "B", "C", "D", "", "F"}}}, {}));
        c.arrange();
        typingBridge.runCommand(11, 0, 0);
        EXPECT_EQ(typingBridge.faultCode(), c.fault) << c.what;
    }
}

TEST_F(SequenceTest, TheRowIsEmittedWhileShownAndHiddenByCommandsTwelveAndOne)
{
    press({2, 3, 0});
    typingBridge.runCommand(11, 0, 0);
    // Counts what one frame emits on the bottom icon line. At y 208 that is three buttons and the
    // name's frame 7; the name itself starts at y 200 and the hints stand higher.
    const auto count = [&] {
        typingBridge.toggleShown();
        typingBridge.update(list, 0);
        return std::ranges::count_if(list.primitives, [](const GpuPrimitive& p) { return p.vertices[0].y == 208; });
    };
    EXPECT_EQ(count(), 4);
    typingBridge.runCommand(12, 0, 0);
    EXPECT_EQ(count(), 0);
    typingBridge.runCommand(11, 0, 0);
    EXPECT_EQ(count(), 4);
    typingBridge.runCommand(1, 0, 0);
    EXPECT_EQ(count(), 0);
    // Command 1 hides the row and also withdraws readiness, so command 0 is needed before the row
    // can be shown again. Command 12 only hides it, as the second command 11 above shows.
    EXPECT_EQ(row().turnPanelsReady, 0);
}

} // namespace
} // namespace corvath::test
