/*
 * Drives the battle menus through the bridge's numbered commands and checks both what they type
 * into VRAM and the quads they lay out. A list command pair comes in order: one opens the menu and
 * types its cells, the next shows the list, and a cursor command then places the quads, the chosen
 * entry and the hand from the kernel's list state. The fixtures build on one another: MenuTest
 * adds text and a game state, and its subclasses fill in the ethers, specials, moves or event text
 * that their list needs. After most steps a test requires isBusy() to be false and prints
 * faultCode() if it isn't; the fault tests check that code directly.
 */
#include "Formats/MessageWriter.h"
#include "HudFixture.h"
#include "battle/data/BattleProgramTables.h"
#include "battlehud/MenuCells.h"
#include "graphics/images/Tim.h"
#include "kernel/state/GameState.h"
#include "text/TextContext.h"
#include "text/TextFixtures.h"
#include "text/tables/KernelNameTables.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

namespace corvath::test {
namespace {

/// A texel of the cell unit's pixel at (x, y) of a 4-bit picture: four texels a unit.
bool planeHasInk(const Vram& vram, int x, int y, int width, int height, int plane)
{
    for (int row = y; row < y + height; ++row)
        for (int unit = x; unit < x + width; ++unit) {
            const u16 pixel = vram.pixel(unit, row);
            // A VRAM unit holds four 4-bit texels, and a texel holds two planes of two bits. Texel
            // 2 in plane 1 is tested at bits 10 and 11.
            for (int texel = 0; texel < 4; ++texel)
                if ((pixel >> (4 * texel + 2 * plane) & 3) != 0)
                    return true;
        }
    return false;
}

/// The frame whose part a quad shows: the fixture's frame f lies at (8 (f mod 32), 8 (f / 32)); a mirrored quad
/// starts one texel before it.
int frameOf(const GpuPrimitive& quad)
{
    const std::array<GpuVertex, 4>& v = quad.vertices;
    // Adding 1 before the division makes both cases agree: frame 101 starts at u 40, or at 39 when
    // mirrored, and 41 / 8 and 40 / 8 both give column 5.
    const int u = std::min({v[0].u, v[1].u}) + 1, top = std::min({v[0].v, v[2].v}) + 1;
    return u / 8 + 32 * (top / 8);
}

/// A HUD that types: digits and captions in table 18, items in table 22, and a help line for each item.
class MenuTest : public HudTest {
protected:
    // The parse result is dereferenced at once, so the tables written here must be well formed.
    // The entries of a table mostly share one text, because the tests look for ink in a cell and
    // not for particular letters.
    KernelNameTables names =
        *parseKernelNameTables(sample::writeNameTables({{18, std::vector<sample::Message>(32, "7")},
                                                        {20, std::vector<sample::Message>(16, "Flare")},
                                                        {22, std::vector<sample::Message>(49, "Tonic")},
                                                        {3, {"Kick", "Jab", "Sweep"}},
                                                        {23, std::vector<sample::Message>(12, "Shot")},
                                                        {52, std::vector<sample::Message>(64, "Smash")}},
                                                       {}));
    MessageFont font = pixelFont(6);
    // Holds pointers to `font` and `names`, so both are declared before it, and it is declared
    // before the bridge that is given its address.
    TextContext text{.font = &font, .nameTables = &names};
    // A second bridge beside the fixture's textless one, on the same kernel and VRAM. The tests of
    // this file send their commands to this one.
    BattleHudBridge typingBridge{resources, &text, HudOptions{}, nullptr, &notices};

    GameState game;

    BattleHud& typing() { return *typingBridge.hud(); }
    const MenuState& menu() { return typing().menus.menu; }
    // The half of a menu pair that belongs to the HUD's current parity. The footer and some others
    // follow a parity of their own and can't be read through this.
    const GpuPrimitive& quad(size_t pair) { return menu().menuQuads[pair][typing().parity]; }

    void SetUp() override
    {
        // Fills in the kernel's mode and party, which the second bridge needs as well; the help
        // tables and the game link are then set before it opens.
        HudTest::SetUp();
        resources.itemHelp = sample::writeMessageTable(std::vector<sample::Message>(49, "Heals a little."));
        resources.etherHelp = sample::writeMessageTable(std::vector<sample::Message>(128, "Burns."));
        kernel.links.game = &game;
        typingBridge.open(kernel, vram);
    }

    void fillItems(u8 count)
    {
        // Fills all 48 places. Place 47 wraps round to id 1, so no place is left empty, as an id
        // of 0 would make it.
        for (u8 i = 0; i < 48; ++i) {
            kernel.items.ids[i] = static_cast<u8>(i % 47 + 1); // Ids run from 1 to 47.
            kernel.items.counts[i] = count;
        }
    }

    void cursorAt(u8 entry, u8 firstRow, s8 scroll = 0, u8 rowUnits = 13)
    {
        // The cursor commands read their input from here. `entry` counts list places, two to a
        // row, and `firstRow` is the row at the top of the window. `rowUnits` is 13 for items; the
        // ether tests pass 16.
        kernel.input.list.entry = entry;
        kernel.input.list.firstRow = firstRow;
        kernel.input.list.scrollOffset = scroll;
        kernel.input.list.rowUnits = rowUnits;
    }
};

TEST_F(MenuTest, TheHandStepsItsPhaseEveryThirdCall)
{
    std::vector<int> frames;
    // Five phases run from frame 228 down to 224 and then start over. The first lasts two calls at
    // the start, because the third call already steps.
    for (int call = 0; call < 17; ++call) {
        typing().placePointer(40, 60);
        frames.push_back(frameOf(typing().menus.menuPointer.pairs[0][typing().parity]));
    }
    EXPECT_EQ(frames,
              (std::vector<int>{228, 228, 227, 227, 227, 226, 226, 226, 225, 225, 225, 224, 224, 224, 228, 228, 228}));
    EXPECT_EQ(typing().menus.menuPointer.pointerShown, 1);
}

TEST_F(MenuTest, TheWindowFrameLaysItsSidesThenTopAndMirroredBottom)
{
    // The sides start at y 56 and are 8 apart, so the twelfth ends at 152, where the mirrored
    // bottom edge lies.
    typing().layoutMenuFrame(32, 48, 152, 56, 12);
    const ShownPairRun<30>& frame = typing().menus.menuFrame;
    // Twelve sides, one top and one bottom piece.
    ASSERT_EQ(frame.count, 14);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(frame.pairs[k][0].vertices[0].y, 56 + 8 * k);
        EXPECT_EQ(frameOf(frame.pairs[k][0]), 101);
    }
    EXPECT_EQ(frame.pairs[12][0].vertices[0].y, 48);
    const GpuPrimitive& bottom = frame.pairs[13][0];
    EXPECT_EQ(frameOf(bottom), 100);
    // Mirrored about y 152: the part's top row lies at the bottom.
    EXPECT_EQ(bottom.vertices[0].y, 152);
    EXPECT_EQ(bottom.vertices[2].y, 144);
    EXPECT_EQ(frame.shown, 1);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(MenuTest, AFrameOfMoreSidesThanItsRoomStops)
{
    // Thirty sides with a top and a bottom need 32 pairs, and the run has room for 30. The frame
    // is refused as a whole and stays hidden.
    typing().layoutMenuFrame(32, 48, 152, 56, 30);
    EXPECT_EQ(typingBridge.faultCode(), 1);
    EXPECT_EQ(typing().menus.menuFrame.shown, 0);
}

TEST_F(MenuTest, TheTurnedHandOfCommandFortyPointsDown)
{
    // Command 40 takes the hand's place, phase and turn from the script's text state, not from its
    // operands. The last operand shows or hides it.
    kernel.script.text.cursorX = 100;
    kernel.script.text.cursorY = 50;
    kernel.script.text.cursorPhase = 2;
    kernel.script.textMode = 2;
    typingBridge.runCommand(40, 0, 1);
    // A reference into the half in use. The test reads it again after the second command, which
    // relies on no toggleShown coming between.
    const std::array<GpuVertex, 4>& corners = typing().menus.menuPointer.pairs[0][typing().parity].vertices;
    // The edge from corner 0 to corner 1 runs down the screen from y 50 to 58 where an upright
    // quad's would run across, and that is what turns the picture.
    const std::array<std::pair<int, int>, 4> expected{{{111, 50}, {111, 58}, {100, 50}, {100, 58}}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ((std::pair<int, int>{corners[k].x, corners[k].y}), expected[k]) << k;
    // Only the column on the sheet is compared. Phase 2 is frame 226, column 2 of its row.
    EXPECT_EQ(frameOf(typing().menus.menuPointer.pairs[0][typing().parity]) % 32, 226 % 32);
    EXPECT_EQ(typing().menus.menuPointer.pointerShown, 1);

    // Any other mode exchanges the second and third corners.
    kernel.script.textMode = 0;
    typingBridge.runCommand(40, 0, 1);
    EXPECT_EQ(corners[1].x, 100);
    EXPECT_EQ(corners[1].y, 58);
    EXPECT_EQ(corners[2].x, 108);
    EXPECT_EQ(corners[2].y, 50);
    typingBridge.runCommand(40, 0, 0);
    EXPECT_EQ(typing().menus.menuPointer.pointerShown, 0);
}

TEST_F(MenuTest, ListCommandsWithoutAnOpenMenuStop)
{
    for (u8 command : {15, 18}) {
        // Opening again clears the fault of the round before, so each command is seen to fail by
        // itself.
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(command, 0, 0);
        EXPECT_EQ(typingBridge.faultCode(), 7) << int{command};
    }
    typingBridge.open(kernel, vram);
    // Drawing a frame with a list mode set but no menu opened meets the same fault as the
    // commands.
    kernel.input.listMode = 2;
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    EXPECT_EQ(typingBridge.faultCode(), 7);
}

TEST_F(MenuTest, TheItemListTypesFortyEightItemsIntoThirtyTwoCells)
{
    fillItems(5);
    // An id of 0 is an empty place. Its name and count have to stay blank although the count
    // beside it is 5.
    kernel.items.ids[40] = 0;
    // Command 14 opens the menu and types its cells; command 15 shows the list and stops with
    // fault 7 if no menu is open.
    typingBridge.runCommand(14, 0, 1);
    typingBridge.runCommand(15, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(menu().menuOpen, 1);
    EXPECT_EQ(menu().listShown, 1);
    // Cell c holds item c in plane 0 and item c + 16 in plane 1; item 40's plane of cell 24 stays empty.
    EXPECT_TRUE(planeHasInk(vram, 896, 256, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 896, 256, 30, 13, 1));
    // Item 47 is in cell 47 - 16 = 31, which is the right column of row 15.
    EXPECT_TRUE(planeHasInk(vram, 926, 256 + 13 * 15, 30, 13, 1)); // Item 47.
    EXPECT_TRUE(planeHasInk(vram, 896, 256 + 13 * 12, 30, 13, 0));
    EXPECT_FALSE(planeHasInk(vram, 896, 256 + 13 * 12, 30, 13, 1));
    // A count of 5: a blank tens place and "5"; item 40's units place is blank too.
    const VramImage& five = typing().digitImages[5];
    // Makes sure that the digit has ink at all, since the comparison below would otherwise pass on
    // blank cells.
    ASSERT_TRUE(std::ranges::any_of(five.pixels, [](u16 p) { return p != 0; }));
    EXPECT_FALSE(planeHasInk(vram, 960, 256, 2, 13, 0));
    // A digit image is six units wide, so its index 6 * row is the first unit of each row.
    for (int row = 0; row < 13; ++row)
        EXPECT_EQ(vram.pixel(962, 256 + row), five.pixels[static_cast<size_t>(6 * row)]);
    // Counts of the two planes stand side by side, 16 texels or four units apart. Item 40's units
    // place is two further: 960 + 4 + 2.
    EXPECT_FALSE(planeHasInk(vram, 960 + 6, 256 + 13 * 12, 2, 13, 0));
}

TEST_F(MenuTest, ACountOfAHundredStops)
{
    // A count has two places, so 99 is the most it can show; 100 stops the opening itself.
    fillItems(100);
    typingBridge.runCommand(14, 0, 1);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

TEST_F(MenuTest, ScrollingPastEightRowsShowsThePlaneBelow)
{
    fillItems(12);
    typingBridge.runCommand(14, 0, 1);
    struct Case {
        u8 firstRow;
        s8 scroll;
        u8 plane;
        int top;
    };
    // Plane 0 holds rows 0 to 15, enough for a window of eight rows that starts at row 7 and is
    // partly scrolled: 7 * 13 + 12 = 103. From row 8 on the window is read from plane 1, whose top
    // is row 8, so row 16 is at 8 * 13 = 104.
    for (const Case& c : {Case{7, 12, 0, 103}, Case{8, 0, 1, 0}, Case{16, 0, 1, 104}, Case{3, 5, 0, 44}}) {
        cursorAt(static_cast<u8>(2 * c.firstRow), c.firstRow, c.scroll);
        typingBridge.runCommand(16, 0, 0);
        const GpuPrimitive& names = quad(MenuQuad::NamesLeft);
        EXPECT_EQ(names.vertices[0].v, c.top) << int{c.firstRow};
        // The window is 104 texels tall, eight rows of 13, whatever the scroll.
        EXPECT_EQ(names.vertices[2].v, c.top + 104) << int{c.firstRow};
        EXPECT_EQ(names.clut, typing().textClutWords[c.plane]) << int{c.firstRow};
        EXPECT_EQ(quad(MenuQuad::NamesRight).clut, typing().textClutWords[c.plane]);
        // The names change plane through their palette, but the numbers move 16 texels to the
        // right.
        EXPECT_EQ(quad(MenuQuad::NumbersLeft).vertices[0].u, 16 * c.plane);
        EXPECT_EQ(quad(MenuQuad::NumbersRight).vertices[1].u, 80 + 16 * c.plane);
        EXPECT_EQ(names.vertices[0].x, 48);
        EXPECT_EQ(quad(MenuQuad::NumbersLeft).vertices[0].x, 152);
        EXPECT_EQ(names.vertices[0].y, 96);
    }
    // The marker moves two pixels a row.
    EXPECT_EQ(typing().menus.scrollMarker.count, 9);
    // The last case had first row 3. Its partial scroll of 5 does not move the marker.
    EXPECT_EQ(typing().menus.scrollMarker.pairs[0][typing().parity].vertices[0].y, 100 + 2 * 3);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(MenuTest, TheChosenItemComesFromTheCellAndPlaneThatHoldIt)
{
    fillItems(12);
    // The id of place 7 is 8, so this is the kind word that the last part of the test meets.
    kernel.items.table[8][0] = 0x01;
    kernel.items.table[8][1] = 0x40;
    typingBridge.runCommand(14, 0, 1);
    struct Case {
        u8 entry, firstRow;
        u8 plane;
        int u, v;
        int digitsU;
    };
    // Entry 7 is row 3 on the right: u 120, v 39. Entry 16 is expected from plane 0 at v 104, and
    // entry 17 from plane 1 at v 0. For entry 47 the row is 23 - 8 = 15, v 195. The digits start
    // at 0 or 64 by column, with 16 more in plane 1.
    for (const Case& c : {Case{7, 2, 0, 120, 39, 64}, Case{16, 8, 0, 0, 104, 0}, Case{17, 8, 1, 120, 0, 80},
                          Case{47, 16, 1, 120, 195, 80}}) {
        cursorAt(c.entry, c.firstRow);
        typingBridge.runCommand(16, 0, 0);
        const GpuPrimitive& name = quad(MenuQuad::ChosenName);
        EXPECT_EQ(name.vertices[0].u, c.u) << int{c.entry};
        EXPECT_EQ(name.vertices[1].u, c.u + 96) << int{c.entry};
        EXPECT_EQ(name.vertices[0].v, c.v) << int{c.entry};
        EXPECT_EQ(name.vertices[3].v, c.v + 13) << int{c.entry};
        EXPECT_EQ(name.clut, typing().textClutWords[c.plane]) << int{c.entry};
        EXPECT_EQ(quad(MenuQuad::ChosenDigits).vertices[0].u, c.digitsU) << int{c.entry};
        EXPECT_EQ(name.vertices[0].x, 24);
        EXPECT_EQ(name.vertices[3].y, 64);
    }
    // The pointer stands on the cursor's place among the rows shown: entry 47 is row 7 of the page, right.
    const GpuPrimitive& hand = typing().menus.menuPointer.pairs[0][typing().parity];
    EXPECT_EQ(hand.vertices[0].x, 172);
    // Row 23 less the first row 16 is 7, so the hand stands 7 rows of 13 below the first.
    EXPECT_EQ(hand.vertices[0].y, 99 + 13 * 7);
    // Item 8's kind word: labels 9 and 13.
    cursorAt(7, 0);
    typingBridge.runCommand(16, 0, 0);
    const std::array<HudMenuLabel, kMenuLabelCount>& labels = menu().menuLabels;
    EXPECT_EQ(quad(MenuQuad::LabelA).vertices[0].v, labels[9].v);
    EXPECT_EQ(quad(MenuQuad::LabelB).vertices[0].x, 208);
    // Label 13 is past the first eleven, so it is drawn with the palette of plane 1.
    EXPECT_EQ(quad(MenuQuad::LabelB).clut, typing().textClutWords[1]);
    EXPECT_EQ(menu().helpShown, 1);
    EXPECT_GT(quad(MenuQuad::HelpLine1).vertices[1].x, 48);
    EXPECT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
}

TEST_F(MenuTest, TheTwentyTwoLabelsShareElevenCellsTwoPlanesApart)
{
    // Entries 10 to 20 of name table 18 are one digit long, 21 to 31 three.
    std::vector<sample::Message> entries(32, "7");
    // Making the second half longer gives the two planes different widths, so a label that took
    // its partner's entry would be caught.
    for (size_t e = 21; e < 32; ++e)
        entries[e] = "777";
    const KernelNameTables labelNames = *parseKernelNameTables(sample::writeNameTables({{18, entries}}, {}));
    TextContext labelText{.font = &font, .nameTables = &labelNames};
    // A bridge of its own, because the fixture's name tables hold one-digit captions throughout.
    // The names and the text context are declared before it and outlive it.
    BattleHudBridge labelBridge{resources, &labelText, HudOptions{}, nullptr, &notices};
    labelBridge.open(kernel, vram);
    labelBridge.hud()->writeMenuLabels();
    const std::array<HudMenuLabel, kMenuLabelCount>& labels = labelBridge.hud()->menus.menu.menuLabels;
    ASSERT_EQ(labels.size(), 22u);
    // The width depends on the font, so the first label's serves as the measure for the others.
    const u8 shortWidth = labels[0].width;
    EXPECT_GT(shortWidth, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        // Label 13 shares cell 2 with label 2: v 13 + 26 = 39, but in plane 1. Row 0 of the column
        // is left to something else, hence the extra 13.
        const size_t cell = i % 11;
        EXPECT_EQ(labels[i].plane, i < 11 ? 0 : 1) << "label " << i;
        EXPECT_EQ(labels[i].u, 120) << "label " << i;
        EXPECT_EQ(labels[i].v, 13 + 13 * cell) << "label " << i;
        if (i < 11)
            EXPECT_EQ(labels[i].width, shortWidth) << "label " << i;
        else
            EXPECT_GT(labels[i].width, shortWidth) << "label " << i;
    }
    EXPECT_FALSE(labelBridge.isBusy()) << int{labelBridge.faultCode()};
}

TEST_F(MenuTest, TheItemsMenuSendsItsListChosenEntryLabelsAndHelp)
{
    fillItems(3);
    // The list mode tells update which menu to send; the commands alone only prepare the quads.
    kernel.input.listMode = 2;
    typingBridge.runCommand(14, 0, 1);
    typingBridge.runCommand(15, 0, 0);
    typingBridge.runCommand(16, 0, 0);
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    // Four list quads, the name and count, two labels and the two help lines.
    const auto isMenuQuad = [&](const GpuPrimitive& p) {
        return p.texturePage == 0x1E || p.texturePage == 0x1F || p.texturePage == 0x0F;
    };
    EXPECT_EQ(std::ranges::count_if(list.primitives, isMenuQuad), 4 + 2 + 2 + 2);
}

TEST_F(MenuTest, ItemKindsPastTwoAndEntriesPastTheListStop)
{
    kernel.items.table[3][0] = 3;
    typingBridge.runCommand(14, 0, 1);
    // Item 3 has kind 3, and the kinds with labels are 0 to 2.
    typing().showItemKindLabels(3);
    EXPECT_EQ(typingBridge.faultCode(), 3);
    // Opens again so that the second check doesn't read the fault left by the first.
    typingBridge.open(kernel, vram);
    typingBridge.runCommand(14, 0, 1);
    // Column 0 of row 24 is entry 48, one past the last of the 48 places.
    typing().selectItemEntry(0, 24);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

TEST_F(MenuTest, MenuGroupsSwitchTheirPartsAndWindows)
{
    for (u8 w = 0; w < 7; ++w)
        typing().openWindow(w, 16, 16, 64, 32, false);
    // Collects the shown bytes of all seven windows, so one comparison also covers the windows
    // that a command should leave alone.
    const auto shown = [&] {
        std::array<u8, 7> bytes{};
        for (u8 w = 0; w < 7; ++w)
            bytes[w] = typing().windows[w].shown;
        return bytes;
    };
    // With operand 4 command 20 takes away window 0 alone; with 7 below, windows 0 to 2 are gone.
    typingBridge.runCommand(20, 0, 4);
    EXPECT_EQ(shown(), (std::array<u8, 7>{0, 1, 1, 1, 1, 1, 1}));
    typingBridge.runCommand(20, 0, 7);
    EXPECT_EQ(shown(), (std::array<u8, 7>{0, 0, 0, 1, 1, 1, 1}));
    // Command 21 brings the three windows back and shows the hand again.
    typingBridge.runCommand(21, 0, 1);
    EXPECT_EQ(shown(), (std::array<u8, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(typing().menus.menuPointer.pointerShown, 1);
    typingBridge.runCommand(29, 0, 0);
    EXPECT_EQ(typing().menus.menuPointer.pointerShown, 0);
    EXPECT_EQ(typing().menus.menuFrame.shown, 0);
    EXPECT_EQ(typing().arrows.arrowsShown, 0);
}

/// Slot 0 holds character 3 on foot, who knows ethers 0, 1 and 5 of his sixteen.
class EtherListTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The highest bit is ether 0, so ether 5 is 0x8000 >> 5 = 0x0400.
        game.sideRecord(3).learned(Learned::Ethers) = 0x8000 | 0x4000 | 0x0400;
        // Differs from the party's character 3, under whom the ethers are recorded. A lookup by
        // this number would miss them.
        kernel.combatants[0].character = 0;
        // One figure of two digits and one of a single digit, so the footer is tested with and
        // without a tens place.
        kernel.combatants[0].ep = 42;
        kernel.combatants[0].maxEp = 7;
        for (u8 e = 0; e < 16; ++e)
            record(e).cost = 7;
        record(1).cost = 42;
        record(5).flags = 0x1002;
    }

    // Slot 0's ethers start at record 22 of the kernel's attacks.
    AttackRecord& record(u8 e) { return kernel.attacks[22 + e]; }

    /// The units place of a cost, and its tens place, hold digit `d` or nothing.
    bool placeShows(int x, int y, std::optional<u8> digit)
    {
        // Compares the leftmost unit of each of the 13 rows. A blank place has to be zero there,
        // so leftovers of an earlier text fail too.
        for (int row = 0; row < 13; ++row) {
            const u16 expected = digit ? typing().digitImages[*digit].pixels[static_cast<size_t>(6 * row)] : 0;
            if (vram.pixel(x, y + row) != expected)
                return false;
        }
        return true;
    }
};

TEST_F(EtherListTest, OnlyLearnedEthersShowTheirNamesAndCosts)
{
    record(2).cost = 9; // Not learned: never shown.
    // Command 17 opens and types the ether list; its first operand is the party slot.
    typingBridge.runCommand(17, 0, 0);
    typingBridge.runCommand(18, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    // Ether rows are 16 apart, with the text 2 below the top of its row: 258, 274 and so on.
    // Ethers 0 and 1 share the first row, and ether 2 starts the second.
    EXPECT_TRUE(planeHasInk(vram, 896, 258, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 926, 258, 30, 13, 0));
    EXPECT_FALSE(planeHasInk(vram, 896, 274, 30, 13, 0));
    EXPECT_TRUE(placeShows(960, 258, std::nullopt));
    EXPECT_TRUE(placeShows(962, 258, 7));
    // The right column's costs are 16 units further on, and ether 1 costs 42.
    EXPECT_TRUE(placeShows(976, 258, 4));
    EXPECT_TRUE(placeShows(978, 258, 2));
    EXPECT_TRUE(placeShows(960, 274, std::nullopt));
    EXPECT_TRUE(placeShows(962, 274, std::nullopt));
    // The footer: 42 over 7, the separator between them.
    const std::array<HudPrimPair, kMenuQuadCount>& quads = menu().menuQuads;
    // The footer's pairs are written in the half of the help's parity, not the HUD's.
    const u8 half = menu().helpParity;
    EXPECT_EQ(quads[MenuQuad::FooterDigits][half].vertices[0].x, 260);
    // Digit d of the footer is cut from u 120 + 8d.
    EXPECT_EQ(quads[MenuQuad::FooterDigits][half].vertices[0].u, 120 + 8 * 4);
    EXPECT_EQ(quads[MenuQuad::FooterDigits + 1][half].vertices[0].u, 120 + 8 * 2);
    EXPECT_EQ(quads[MenuQuad::FooterDigits + 2][half].vertices[0].x, 0) << "a single digit has no tens";
    EXPECT_EQ(quads[MenuQuad::FooterDigits + 3][half].vertices[0].x, 292);
    EXPECT_EQ(quads[MenuQuad::Separator][half].vertices[0].x, 280);
    EXPECT_EQ(quads[MenuQuad::FooterLabel][half].vertices[0].x, 168);
}

TEST_F(EtherListTest, TheChosenEtherShowsItsNameLabelsAndHelp)
{
    kernel.input.listMode = 1;
    typingBridge.runCommand(17, 0, 0);
    typingBridge.runCommand(18, 0, 0);
    // Ether 5 is row 2 on the right, with the list scrolled down by one row of 16.
    cursorAt(5, 1, 0, 16);
    typingBridge.runCommand(19, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(menu().chosenShown, 1);
    const GpuPrimitive& name = quad(MenuQuad::ChosenName);
    // The right column starts at texel 120 and a name is 96 wide; row 2 runs from v 32 to 48.
    EXPECT_EQ(name.vertices[0].u, 120);
    EXPECT_EQ(name.vertices[3].u, 216);
    EXPECT_EQ(name.vertices[0].v, 32);
    EXPECT_EQ(name.vertices[3].v, 48);
    EXPECT_EQ(name.vertices[0].x, 32);
    // Flags 0x1002: labels 7 and 21.
    EXPECT_EQ(quad(MenuQuad::LabelA).vertices[0].v, menu().menuLabels[7].v);
    // Label 21 is in the second half of the labels and so in plane 1.
    EXPECT_EQ(quad(MenuQuad::LabelB).clut, typing().textClutWords[1]);
    EXPECT_EQ(quad(MenuQuad::LabelB).vertices[0].x, 254);
    EXPECT_GT(quad(MenuQuad::HelpLine2).vertices[1].x, 48);
    EXPECT_TRUE(planeHasInk(vram, 960, 0, 60, 13, 1));
    // The list scrolled one row: from v 16, the pointer on the cursor's place.
    EXPECT_EQ(quad(MenuQuad::NamesLeft).vertices[0].v, 16);
    const GpuPrimitive& hand = typing().menus.menuPointer.pairs[0][typing().parity];
    EXPECT_EQ(hand.vertices[0].x, 174);
    // Row 2 is the second row shown, one row of 16 below the first.
    EXPECT_EQ(hand.vertices[0].y, 56 + 16);
    // An ether he has not learned hides the chosen entry.
    cursorAt(4, 1, 0, 16);
    typingBridge.runCommand(19, 0, 0);
    // An unlearned ether is a normal case: the detail goes away and no fault is set.
    EXPECT_EQ(menu().chosenShown, 0);
    EXPECT_FALSE(typingBridge.isBusy());
}

TEST_F(EtherListTest, CharacterOneSeesHisEthersChanceUpToAHundred)
{
    // The party's character decides whether a chance is shown, so the slot changes from 3 to 1 and
    // needs learned ethers under that number.
    kernel.party.characters[0] = 1;
    game.sideRecord(1).learned(Learned::Ethers) = 0x8000;
    struct Case {
        u8 chance;
        std::vector<int> xs;
        std::vector<int> digits;
    };
    // The chance is the combatant's skill plus the ether's own 5. 145 + 5 = 150 is cut to 100. The
    // digits are right-aligned, the last at x 156, and their number varies from one to three.
    for (const Case& c : {Case{150, {140, 148, 156}, {1, 0, 0}}, Case{42, {148, 156}, {4, 2}}, Case{7, {156}, {7}}}) {
        kernel.combatants[0].etherSkill = static_cast<u8>(c.chance - 5);
        record(0).specialChance = 5;
        // The list is opened anew for each case, so that nothing kept from the case before stands
        // in for the new skill.
        typingBridge.runCommand(17, 0, 0);
        cursorAt(0, 0, 0, 16);
        typing().selectEtherEntry(0, 0, 0);
        ASSERT_EQ(menu().chosenDigitCount, c.xs.size()) << int{c.chance};
        for (size_t k = 0; k < c.xs.size(); ++k) {
            const GpuPrimitive& digit = quad(MenuQuad::ChosenDigits + k);
            EXPECT_EQ(digit.vertices[0].x, c.xs[k]) << int{c.chance};
            EXPECT_EQ(digit.vertices[0].u, 120 + 8 * c.digits[k]) << int{c.chance};
            EXPECT_EQ(digit.vertices[0].y, 166);
        }
    }
}

TEST_F(EtherListTest, AHelpWithoutItsSecondLineLeavesTheCellAsItWas)
{
    // Character 3's ether 1 has its first line only.
    resources.etherHelp = sample::writeMessageTable(std::vector<sample::Message>(32 * 3 + 3, "Burns."));
    typingBridge.runCommand(17, 0, 0);
    // A copy of the cell from before the call, to show that not even the first line, which does
    // exist, was written. The table's 99 messages end at 98, ether 1's first line; its second
    // would be 99.
    const VramImage before = vram.readImage(kHelpCell);
    typing().showEtherHelp(0, 1);
    EXPECT_EQ(typingBridge.faultCode(), 5);
    EXPECT_EQ(vram.readImage(kHelpCell).pixels, before.pixels);
}

TEST_F(EtherListTest, SlotsPastThePartyAndAMissingStateStop)
{
    // The slots are 0 to 2, so 3 is the first one outside.
    typingBridge.runCommand(17, 3, 0);
    EXPECT_EQ(typingBridge.faultCode(), 3);
    kernel.links.game = nullptr;
    // Clears the fault, so that the missing game state is what sets it again.
    typingBridge.open(kernel, vram);
    typingBridge.runCommand(17, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

TEST_F(EtherListTest, AnEntryPastTheListHidesTheChosenOneAndAMissingStateStopsThere)
{
    typingBridge.runCommand(17, 0, 0);
    // The arguments are slot, column and row, and a row has two entries, so row 8 further down is
    // entry 16.
    typing().selectEtherEntry(0, 1, 0); // Entry 1, learned.
    ASSERT_EQ(menu().chosenShown, 1);
    typing().selectEtherEntry(0, 0, 8); // Entry 16: past the list.
    EXPECT_EQ(menu().chosenShown, 0);
    EXPECT_FALSE(typingBridge.isBusy());
    kernel.links.game = nullptr;
    // The same entry that was quietly hidden above now stops, so the game state is looked at
    // before the end of the list.
    typing().selectEtherEntry(0, 0, 8);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

/// Slot 0's gear 1 has learned specials 0 and 2; row 3 is forbidden by his command flags.
class SpecialsListTest : public MenuTest {
protected:
    // Starts with all masks zero, so row 3 is the one row that a command flag can forbid.
    BattleProgramTables tables{};

    void SetUp() override
    {
        MenuTest::SetUp();
        resources.specialHelp = sample::writeMessageTable(std::vector<sample::Message>(16, "Hits hard."));
        kernel.links.tables = &tables;
        tables.commandMasks[3] = 0x0004;
        kernel.combatants[0].commandFlags = 0x0004;
        kernel.combatants[0].gearNumber = 1;
        // The bits of rows 0, 2 and 3, highest first. Row 3 counts as learned as well, so its mask
        // alone keeps it off the list.
        game.sideRecord(3).flagWord = 0x8000 | 0x2000 | 0x1000;
        // More than four places can show; row 2's 40 is fewer, so both ends of the cost's range
        // are tested.
        record(0).word32 = 12345;
        record(2).word32 = 40;
        record(2).flags = 0x4001;
        kernel.input.listMode = 4;
    }

    // Slot 0's special in a gear; the specials' rows start at 37 in that numbering.
    AttackRecord& record(u8 row) { return kernel.attacks[attackRecordIndex(0, true, 37 + row)]; }

    // Samples the four digit places of a row's cost, two units apart, on the seventh pixel row of
    // the text. Zero means a blank place.
    std::vector<u16> costPlaces(int row)
    {
        std::vector<u16> places;
        for (int k = 0; k < 4; ++k)
            places.push_back(vram.pixel(960 + 2 * k, 258 + 16 * row + 6));
        return places;
    }

    // The same spot in a digit's image: row 6 of a picture six units wide.
    u16 digitPixel(u8 d) { return typing().digitImages[d].pixels[6 * 6]; }
};

TEST_F(SpecialsListTest, CostsAreCappedAndLeadingZerosBlank)
{
    typingBridge.runCommand(25, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    // 12345 is cut to 9999.
    EXPECT_EQ(costPlaces(0), (std::vector<u16>{digitPixel(9), digitPixel(9), digitPixel(9), digitPixel(9)}));
    EXPECT_EQ(costPlaces(2), (std::vector<u16>{0, 0, digitPixel(4), digitPixel(0)}));
    EXPECT_EQ(costPlaces(1), (std::vector<u16>{0, 0, 0, 0})) << "not learned";
    EXPECT_EQ(costPlaces(3), (std::vector<u16>{0, 0, 0, 0})) << "forbidden";
    // Row 3's name must be missing along with its cost.
    EXPECT_FALSE(planeHasInk(vram, 896, 258 + 16 * 3, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 896, 258 + 16 * 2, 30, 13, 0));
    EXPECT_EQ(menu().listShown, 1);
    EXPECT_EQ(quad(MenuQuad::NamesLeft).vertices[0].x, 148);
    EXPECT_EQ(quad(MenuQuad::NumbersLeft).vertices[1].x, 252 + 32);
}

TEST_F(SpecialsListTest, AnUnlockedSpecialIsListedAsTrueVelk)
{
    // Gear 15 together with the game's flag adds row 1, whose learned bit 0x4000 is not set.
    kernel.combatants[0].gearNumber = 15;
    game.characterForms.zeroAlternate = true;
    record(1).word32 = 0;
    typingBridge.runCommand(25, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_TRUE(planeHasInk(vram, 896, 258 + 16, 30, 13, 0));
    // Leading zeros are blank but the units place is not, so a listed special of cost 0 differs
    // from a row left empty.
    EXPECT_EQ(costPlaces(1), (std::vector<u16>{0, 0, 0, digitPixel(0)})) << "cost 0 shows one 0";
}

TEST_F(SpecialsListTest, TheCursorRowShowsItsDetailOnceAndTheHandEveryTime)
{
    typingBridge.runCommand(25, 0, 0);
    kernel.input.list.entry = 2;
    typingBridge.runCommand(26, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(menu().chosenShown, 1);
    // Row 2 of 16 texels starts at v 32, and the hand below stands 32 lower than on row 0.
    EXPECT_EQ(quad(MenuQuad::ChosenName).vertices[0].v, 32);
    EXPECT_EQ(quad(MenuQuad::ChosenName).vertices[0].x, 124);
    EXPECT_EQ(quad(MenuQuad::LabelA).vertices[0].v, menu().menuLabels[9].v);
    EXPECT_EQ(quad(MenuQuad::LabelA).vertices[0].x, 36);
    EXPECT_EQ(quad(MenuQuad::LabelB).vertices[0].v, menu().menuLabels[13].v);
    EXPECT_EQ(quad(MenuQuad::HelpLine1).vertices[0].x, 136);
    const GpuPrimitive& hand = typing().menus.menuPointer.pairs[0][typing().parity];
    EXPECT_EQ(hand.vertices[0].x, 140);
    EXPECT_EQ(hand.vertices[0].y, 88 + 32);
    // Cleared by hand as a marker: if the next command laid the detail out again, it would be back
    // at 1.
    typing().menus.menu.chosenShown = 0;
    typingBridge.runCommand(26, 0, 0);
    EXPECT_EQ(menu().chosenShown, 0) << "the same row only moves the hand";
    // A change of row makes the command look at the detail again, and this row has none to show.
    kernel.input.list.entry = 3;
    typingBridge.runCommand(26, 0, 0);
    EXPECT_EQ(menu().chosenShown, 0) << "a forbidden row hides the detail";
    EXPECT_FALSE(typingBridge.isBusy());
    // The pass: the list's quads of the names' page (its second column empty) and the chosen name.
    kernel.input.list.entry = 2;
    typingBridge.runCommand(26, 0, 0);
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    EXPECT_EQ(std::ranges::count_if(list.primitives, [](const GpuPrimitive& p) { return p.texturePage == 0x1E; }),
              2 + 1);
}

TEST_F(SpecialsListTest, TheChosenRowsHelpIsItsPairOfLinesInTheGearsEightOfThem)
{
    // Row 2 of gear 1's specials: lines 2 x 2 + 8 x 1 and the one after; every other line is empty.
    std::vector<sample::Message> help(16, "");
    // Gear 1's lines start at 8 and each row has two, so row 2 takes 12 and 13. The empty lines
    // around them would give a quad of no width if the index were off.
    help[12] = "Hits hard.";
    help[13] = "Twice.";
    resources.specialHelp = sample::writeMessageTable(help);
    typingBridge.runCommand(25, 0, 0);
    kernel.input.list.entry = 2;
    typingBridge.runCommand(26, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    const auto width = [&](size_t line) { return quad(line).vertices[1].x - quad(line).vertices[0].x; };
    EXPECT_GT(width(MenuQuad::HelpLine2), 0);
    // The first text is the longer, so this also catches the two lines being exchanged.
    EXPECT_GT(width(MenuQuad::HelpLine1), width(MenuQuad::HelpLine2));
}

TEST_F(MenuTest, ThePairBoxShowsCharacterFoursTwoLoadsWithTheirCounts)
{
    CharacterRecord& gunner = game.character(4);
    gunner.firstPairedWeaponIndex = 7;
    gunner.secondPairedWeaponIndex = 9;
    std::array<u8, kStateBlockSize> block;
    // Copied after the two indices were set, so that writing the whole block back keeps them.
    std::ranges::copy(game.block(), block.begin());
    // The count of a load is the byte at 8838 plus its id.
    block[8838 + 7] = 5;
    block[8838 + 9] = 120;
    game.setBlock(block);
    // The last pixel of row 0's count cell, 27 x 16 from (960, 256), is cleared with it.
    vram.writeImage(VramImage{{986, 271, 1, 1}, {0x1234}});
    typingBridge.runCommand(30, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(vram.pixel(986, 271), 0);
    const auto place = [&](int x, int y) { return vram.pixel(x, y + 6); };
    const auto digit = [&](u8 d) { return typing().digitImages[d].pixels[36]; };
    // The count has three places with leading zeros blank: 5 stands in the last, while 120 fills
    // all three.
    EXPECT_EQ(place(960, 258), 0);
    EXPECT_EQ(place(962, 258), 0);
    EXPECT_EQ(place(964, 258), digit(5));
    EXPECT_EQ(place(960, 274), digit(1));
    EXPECT_EQ(place(962, 274), digit(2));
    EXPECT_EQ(place(964, 274), digit(0));
    EXPECT_TRUE(planeHasInk(vram, 896, 258, 30, 13, 0));
    // The names from (160, 172) to (256, 204) on texels 96 x 32, the counts from (260, 172) to (284, 204) on 24 x 32.
    const auto span = [&](size_t role) {
        const std::array<GpuVertex, 4>& v = quad(role).vertices;
        return std::array<int, 8>{v[0].x, v[0].y, v[3].x, v[3].y, v[0].u, v[0].v, v[3].u, v[3].v};
    };
    EXPECT_EQ(span(MenuQuad::NamesLeft), (std::array<int, 8>{160, 172, 256, 204, 0, 0, 96, 32}));
    EXPECT_EQ(span(MenuQuad::NumbersLeft), (std::array<int, 8>{260, 172, 284, 204, 0, 0, 24, 32}));
    EXPECT_EQ(typing().windows[0].width, 140);
    EXPECT_EQ(typing().windows[0].opening, 1);

    // An id of 0 names nothing and leaves its units blank whatever its count.
    block[8838] = 3;
    game.setBlock(block);
    game.character(4).firstPairedWeaponIndex = 0;
    typingBridge.runCommand(30, 0, 0);
    EXPECT_FALSE(planeHasInk(vram, 896, 258, 30, 13, 0));
    EXPECT_EQ(place(964, 258), 0);
    // An id of 210 is outside what the box can look up and stops it.
    game.character(4).secondPairedWeaponIndex = 210;
    typingBridge.runCommand(30, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

// In his gear the box names the gear's items A and C (bytes 4 and 7 of its record of 164 from 2424). A script may
// give him a gear up to 40, whose record the game finds in the bytes behind the twenty; from 41 on it is a fault.
TEST_F(MenuTest, ThePairBoxOfAGearPastTheTwentyRecordsReadsTheBytesBehindThem)
{
    // On foot the box would name the weapons; this makes it take the gear's items instead.
    kernel.places[0].inGear = 1;
    game.character(4).gear = 30;
    std::array<u8, kStateBlockSize> block;
    std::ranges::copy(game.block(), block.begin());
    // The record starts at 2424 + 30 * 164 = 7344, past the end of the twenty at 5704, yet within
    // the block. Item A is 11; item C is 0 and so names nothing.
    block[2424 + 30 * 164 + 4] = 11;
    block[2424 + 30 * 164 + 7] = 0;
    // The gear items have counts of their own, from 8886 on, again indexed by id.
    block[8886 + 11] = 7;
    game.setBlock(block);
    typingBridge.runCommand(30, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(typingBridge.faultCode(), 0);
    EXPECT_EQ(vram.pixel(964, 264), typing().digitImages[7].pixels[36]);

    game.character(4).gear = 41;
    typingBridge.runCommand(30, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 3);
}

TEST_F(MenuTest, CommandThirteenOpensWindowsAtTheirTablesPlaces)
{
    // Operand 2 is the table (high four bits) and the row, which is also the window opened. The chain's table 3
    // places its window at once; every other table's window only takes its place and grows from the next frame.
    struct Case {
        u8 operand;
        std::array<int, 4> place;
        bool grows;
    };
    const Case cases[] = {
        {0x40, {152, 168, 140, 40}, true}, // the pair box's one row
        {0x31, {16, 44, 232, 44}, false},  // the chain's second row
        {0x30, {22, 92, 290, 76}, false},  // the chain's first row
        {0x00, {32, 88, 280, 120}, true},  // the lists' fixed table
        {0x01, {16, 44, 296, 40}, true},   // its second row
        {0x13, {230, 192, 76, 24}, true},  // table 1: layout values 31 to 34
        {0x21, {132, 76, 156, 80}, true},  // table 2: layout values 39 to 42
        {0x92, {28, 160, 80, 24}, true},   // past 4, table 2's: layout values 43 to 46
    };
    for (const Case& c : cases) {
        // The low four bits: 0x13 is table 1, row 3, and opens window 3.
        const u8 w = c.operand & 15;
        // Several cases use the same window, so it is put away first and the state checked is this
        // case's.
        typingBridge.runCommand(24, 0, w);
        typingBridge.runCommand(13, 0, c.operand);
        ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
        const HudWindow& box = typing().windows[w];
        SCOPED_TRACE(int{c.operand});
        if (c.grows) {
            EXPECT_EQ((std::array<int, 4>{box.x, box.y, box.width, box.height}), c.place);
            // Only the target is set so far: the window is opening but not open, hidden, and still
            // of width 0.
            EXPECT_EQ((std::array<int, 5>{box.opening, box.opened, box.shown, box.currentWidth, box.growthTarget}),
                      (std::array<int, 5>{1, 0, 0, 0, w}));
        } else {
            // A window placed at once is judged by the corners of its background, in the half that
            // was placed.
            const std::array<GpuVertex, 4>& v = box.background[box.placedParity].vertices;
            EXPECT_EQ((std::array<int, 4>{v[0].x, v[0].y, v[3].x - v[0].x, v[3].y - v[0].y}), c.place);
            EXPECT_EQ((std::array<int, 2>{box.opening, box.shown}), (std::array<int, 2>{0, 1}));
        }
    }
    // Row 0 makes the next list command redraw everything; another row leaves what was shown.
    typing().menus.menuPointer.rememberedCursor = {1, 2};
    typingBridge.runCommand(13, 0, 0x01);
    EXPECT_EQ(typing().menus.menuPointer.rememberedCursor, (std::array<u8, 2>{1, 2}));
    typingBridge.runCommand(13, 0, 0x00);
    // 255 matches no entry or row, so the next cursor command can't take the list as unchanged.
    EXPECT_EQ(typing().menus.menuPointer.rememberedCursor, (std::array<u8, 2>{255, 255}));
    // The first row past each table's last: tables 0 and 3 hold two rows, 1 four, 2 three and 4 one.
    for (const u8 outside : {0x02, 0x14, 0x23, 0x32, 0x41}) {
        // Drops the fault of the row before, so each operand has to set its own.
        typing().setFault(HudFault::None);
        const u8 w = outside & 15;
        typingBridge.runCommand(24, 0, w);
        typingBridge.runCommand(13, 0, outside);
        EXPECT_EQ(typingBridge.faultCode(), 3) << int{outside};
        // Both bytes are zero, so their sum shows that the refused window was neither opened nor
        // shown.
        EXPECT_EQ(typing().windows[w].opening + typing().windows[w].shown, 0) << int{outside};
    }
}

TEST_F(MenuTest, AMirroredPortraitLiesAgainstTheRightOfItsWidth)
{
    Tim picture;
    picture.bitsPerPixel = 8;
    picture.clut = VramImage{{0, 0, 256, 1}, std::vector<u16>(256, 0x7FFF)};
    // 32 units of 8-bit pixels are 64 texels across.
    picture.image = VramImage{{0, 0, 32, 64}, std::vector<u16>(32 * 64, 0x0101)};
    typing().showEventPortrait(picture, true, 100, 20, 80);
    const GpuPrimitive& mirrored = typing().eventPortrait[typing().eventPortraitParity];
    // The picture is inset by 4 from its box. Mirrored, its first corner is at the right edge, 100
    // + 80 - 4 = 176, and the second is 64 to the left.
    EXPECT_EQ(mirrored.vertices[0].x, 176);
    EXPECT_EQ(mirrored.vertices[1].x, 112);
    EXPECT_EQ(mirrored.vertices[1].u, 63);
    EXPECT_EQ(mirrored.vertices[3].y, 88);
    // 0x80 marks 8-bit texels and 0x1F the page at (960, 256). The palette word is 464 << 6, row
    // 464 at x 0, which agrees with the two VRAM reads below.
    EXPECT_EQ(mirrored.texturePage, 0x9F);
    EXPECT_EQ(mirrored.clut, 0x7400);
    EXPECT_EQ(vram.pixel(960, 256), 0x0101);
    EXPECT_EQ(vram.pixel(0, 464), 0x7FFF);
    typing().showEventPortrait(picture, false, 100, 20, 80);
    // Unmirrored it keeps to the left instead: 100 + 4, with the spare width on the right.
    EXPECT_EQ(typing().eventPortrait[typing().eventPortraitParity].vertices[0].x, 104);
    EXPECT_EQ(typing().eventPortrait[typing().eventPortraitParity].vertices[3].x, 168);
}

/// Slot 0's character 3 knows his moves 0, 1 and 2; the chain holds moves 2 and 0 with 7 points left.
class CharacterListTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        kernel.combatants[0].character = 3;
        // The top three bits are moves 0, 1 and 2.
        game.sideRecord(3).learnedMasks[0] = 0xE000;
        // The only cost set, so move 1 is the one whose digits can be checked.
        kernel.attacks[attackRecordIndex(0, false, 7 + 1)].carried19 = 12;
        kernel.input.partySlot = 0;
        CommandListState& chain = kernel.input.list;
        chain.chain[0] = 2;
        chain.chain[1] = 0;
        chain.chainCount = 2;
        chain.budget = 7;
        chain.entry = 3;
        kernel.input.listMode = 3;
        // Frames from 200 and places 8 apart let the frame's pieces be matched to their labels by
        // x.
        for (u8 k = 0; k < 16; ++k)
            resources.hudTables.commandMenuLabels[k] = {static_cast<u8>(200 + k), static_cast<s16>(8 * k), 40};
        // Opens again, now that the slot, the chain and the label table are in place.
        typingBridge.open(kernel, vram);
    }

    // The move list has no scroll marker; its detail row is drawn with the same run of pairs.
    const ShownPairRun<60>& row() { return typing().menus.scrollMarker; }
};

TEST_F(CharacterListTest, TheListNamesItsMovesAndTheFixedLastEntry)
{
    typingBridge.runCommand(27, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    // Two moves to a row: moves 0 and 1 on the first, move 2 on the left of the second, and
    // nothing for the unknown move 3.
    EXPECT_TRUE(planeHasInk(vram, 896, 258, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 926, 258, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 896, 274, 30, 13, 0));
    EXPECT_FALSE(planeHasInk(vram, 926, 274, 30, 13, 0));
    EXPECT_TRUE(planeHasInk(vram, 926, 258 + 48, 30, 13, 0)) << "the last cell holds label 0's text";
    // Move 1's cost: "1" and "2".
    EXPECT_EQ(vram.pixel(976, 264), typing().digitImages[1].pixels[36]);
    EXPECT_EQ(vram.pixel(978, 264), typing().digitImages[2].pixels[36]);
    // The window: labels 0 to 2 and 7 to 15, 3 to 6 left out with their empty entries.
    const ShownPairRun<30>& frame = typing().menus.menuFrame;
    ASSERT_EQ(frame.count, 3 + 9);
    // Label 2 is at 8 * 2 = 16 and the next piece is label 7 at 56, so the four labels between
    // were skipped and not left blank.
    EXPECT_EQ(frame.pairs[2][0].vertices[0].x, 16);
    EXPECT_EQ(frame.pairs[3][0].vertices[0].x, 56);
    EXPECT_EQ(quad(MenuQuad::NamesRight).vertices[0].x, 194);
    EXPECT_EQ(quad(MenuQuad::NumbersRight).vertices[3].y, 162);
    EXPECT_EQ(quad(MenuQuad::DetailBar).command, 0x38);
    EXPECT_EQ(quad(MenuQuad::DetailBar).vertices[1].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(quad(MenuQuad::DetailBar).vertices[2].colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(quad(MenuQuad::DetailBarRest).command, 0x28);
}

TEST_F(CharacterListTest, TheDetailRowShowsTheChainAndTheBarOfWhatItLeaves)
{
    typingBridge.runCommand(27, 0, 0);
    typingBridge.runCommand(28, 0, 0);
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    // 7: one digit, frame 110 at x 94; icons of moves 2 and 0 at 42 and 74, one connector at 58 between them.
    ASSERT_EQ(row().count, 4);
    // Digit 7 is frame 103 + 7. The icons are 57 plus the move, so moves 2 and 0 show 59 and 57,
    // in the order of the chain.
    EXPECT_EQ(frameOf(row().pairs[0][typing().parity]), 110);
    EXPECT_EQ(row().pairs[0][typing().parity].vertices[0].x, 94);
    EXPECT_EQ(row().pairs[0][typing().parity].vertices[0].y, 56);
    EXPECT_EQ(frameOf(row().pairs[1][typing().parity]), 59);
    EXPECT_EQ(row().pairs[1][typing().parity].vertices[0].x, 42);
    EXPECT_EQ(frameOf(row().pairs[2][typing().parity]), 57);
    EXPECT_EQ(row().pairs[2][typing().parity].vertices[0].x, 74);
    EXPECT_EQ(frameOf(row().pairs[3][typing().parity]), 10);
    EXPECT_EQ(row().pairs[3][typing().parity].vertices[0].x, 58);
    // A point is 4 pixels of the bar, which starts at x 128: 7 points reach 156, and 28 points
    // reach the end at 240.
    EXPECT_EQ(quad(MenuQuad::DetailBar).vertices[3].x, 128 + 28);
    const GpuPrimitive& hand = typing().menus.menuPointer.pairs[0][typing().parity];
    EXPECT_EQ(hand.vertices[0].x, 170);
    EXPECT_EQ(hand.vertices[0].y, 116);

    struct Case {
        u8 value;
        int filled;
    };
    for (const Case& c : {Case{28, 240}, Case{0, 128}}) {
        kernel.input.list.budget = c.value;
        // The budget of 0 is paired with an empty chain, so the row is also laid out with no icons
        // or connectors.
        kernel.input.list.chainCount = static_cast<u8>(c.value == 0 ? 0 : 1);
        typingBridge.runCommand(28, 0, 0);
        const std::array<GpuVertex, 4>& bar = quad(MenuQuad::DetailBar).vertices;
        const std::array<GpuVertex, 4>& rest = quad(MenuQuad::DetailBarRest).vertices;
        EXPECT_EQ(bar[0].x, 128);
        EXPECT_EQ(bar[3].x, c.filled) << int{c.value};
        // The rest begins where the bar ends, so the two together cover 128 to 240 without a gap.
        // At 0 points the bar has no width.
        EXPECT_EQ(rest[0].x, c.filled) << int{c.value};
        EXPECT_EQ(rest[3].x, 240);
    }
    typingBridge.toggleShown();
    typingBridge.update(list, 0);
    EXPECT_EQ(std::ranges::count(list.primitives, 0x50000001u, &GpuPrimitive::key), 1);
    EXPECT_FALSE(typingBridge.isBusy());
}

/// A battle event's message typing in the kernel's window of 27 units and two lines, in the reduced displays.
class EventTextTest : public MenuTest {
protected:
    // A member, so the table's bytes stay in place while the window types the message.
    Bytes table = sample::writeMessageTable({"Rats ahead!"});

    void SetUp() override
    {
        MenuTest::SetUp();
        // Changed after the bridge was opened in full mode; the frames that follow read it from
        // the kernel.
        kernel.input.inputMode = static_cast<u8>(HudMode::Reduced);
        kernel.script.window = std::make_unique<MessageWindow>(27, 2);
        kernel.script.window->queueMessage((*parseMessageTable(table)).message(0));
        kernel.script.messageWindowOpen = 1;
        kernel.script.text.typing = 1;
        kernel.script.text.textX = 20;
        kernel.script.text.textY = 150;
    }

    // 0x65 is a textured rectangle of free size drawn in the texture's own colours. The pointers
    // lead into `list` and are good until the next step changes it.
    std::vector<const GpuPrimitive*> sprites()
    {
        std::vector<const GpuPrimitive*> found;
        for (const GpuPrimitive& p : list.primitives)
            if (p.command == 0x65)
                found.push_back(&p);
        return found;
    }

    // One frame of the typing bridge; HudTest::frame would drive the other one.
    void step()
    {
        typingBridge.toggleShown();
        typingBridge.update(list, 0);
    }
};

TEST_F(EventTextTest, TheLinesTypeIntoTheStripAndShowAsSprites)
{
    typingBridge.runCommand(39, 0, 0);
    EXPECT_EQ(typing().eventText.eventTextPicture.rect, (VramRect{896, 256, 30, 13}));
    size_t most = 0;
    // Forty frames leave time for the short message to finish, and the checks run on each, so the
    // half-typed states are tested too.
    for (int f = 0; f < 40; ++f) {
        step();
        // Keeps the largest number seen, since a second sprite might show for just a few frames.
        most = std::max(most, sprites().size());
        for (const GpuPrimitive* sprite : sprites()) {
            EXPECT_EQ(sprite->vertices[0].x, 20) << "a line of 120 texels has no second half";
            EXPECT_LE(sprite->rectSize.width, 120);
            EXPECT_EQ(sprite->rectSize.height, 13);
            EXPECT_EQ(sprite->vertices[0].v, 0) << "lines 0 and 1 share the first band";
        }
    }
    ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
    EXPECT_EQ(most, 1u);
    EXPECT_TRUE(planeHasInk(vram, 896, 256, 30, 13, 0));
    // The two draw modes: the second halves' page, then the first halves'.
    const auto modes = std::ranges::count(list.primitives, gpu::kDrawMode, &GpuPrimitive::command);
    EXPECT_GE(modes, 2);
}

TEST_F(EventTextTest, ALinesSpriteIsItsWidthInTexelsFourToAUnitOrOneInPixelMode)
{
    const MessageFont unitFont = sampleAssets().font;
    ASSERT_FALSE(unitFont.pixelMode());
    // The same message in both kinds of font, whose line widths are counted in different measures.
    for (const MessageFont* shown : {static_cast<const MessageFont*>(&font), &unitFont}) {
        SCOPED_TRACE(shown->pixelMode() ? "pixel mode" : "text units");
        // The bridge reaches the font through `text`, so changing the pointer and opening again is
        // enough.
        text.font = shown;
        // The window of the round before has typed its message already, so each font starts with a
        // new one.
        kernel.script.window = std::make_unique<MessageWindow>(27, 2);
        kernel.script.window->queueMessage((*parseMessageTable(table)).message(0));
        typingBridge.open(kernel, vram);
        typingBridge.runCommand(39, 0, 0);
        for (int f = 0; f < 40; ++f)
            step();
        ASSERT_FALSE(typingBridge.isBusy()) << int{typingBridge.faultCode()};
        // Taken from the window after typing, so the test doesn't depend on the widths of the
        // letters.
        const s32 width = kernel.script.window->line(0).width;
        ASSERT_GT(width, 0);
        ASSERT_EQ(sprites().size(), 1u);
        EXPECT_EQ(sprites()[0]->rectSize.width, width * (shown->pixelMode() ? 1 : 4));
    }
}

TEST_F(EventTextTest, ThePortraitShowsWhileAskedEvenWithoutTyping)
{
    Tim picture;
    picture.bitsPerPixel = 8;
    picture.clut = VramImage{{0, 0, 256, 1}, std::vector<u16>(256, 0x7FFF)};
    picture.image = VramImage{{0, 0, 32, 64}, std::vector<u16>(32 * 64, 0x0101)};
    typing().showEventPortrait(picture, false, 10, 10, 80);
    // With typing off there must be no text sprites, which leaves the portrait flag alone to bring
    // the picture up.
    kernel.script.text.typing = 0;
    kernel.script.run.portrait = 1;
    step();
    EXPECT_EQ(std::ranges::count(list.primitives, u16{0x9F}, &GpuPrimitive::texturePage), 1);
    EXPECT_TRUE(sprites().empty());
}

TEST_F(EventTextTest, CommandThirtyNineWithoutABoxStops)
{
    // Command 39 needs the kernel's message window and stops with fault 8 when there is none.
    kernel.script.window.reset();
    typingBridge.runCommand(39, 0, 0);
    EXPECT_EQ(typingBridge.faultCode(), 8);
}

TEST_F(MenuTest, ItemHelpThatIsNotThereIsTheHudsTextFault)
{
    typing().showItemHelp(49);
    EXPECT_EQ(typingBridge.faultCode(), 5) << "the table holds 49 messages, 0 to 48";

    // Emptied and opened again, which also clears the fault of the check above.
    resources.itemHelp.clear();
    typingBridge.open(kernel, vram);
    typing().showItemHelp(1);
    EXPECT_EQ(typingBridge.faultCode(), 5) << "no table at all";
}

TEST_F(MenuTest, ALabelIsAQuadOfItsWidthAndThirteenRowsFromItsPlaneOfTheCells)
{
    for (const u8 plane : {u8{0}, u8{1}}) {
        // The label's record is written by hand, so its numbers are known and no text has to be
        // typed.
        HudMenuLabel& record = typing().menus.menu.menuLabels[9];
        record.width = 30;
        record.u = 40;
        record.v = 52;
        record.plane = plane;
        GpuPrimitive quad;
        // Label 9 at (36, 166): a width of 30 and 13 rows put the far corner at (66, 179), and the
        // same sizes are added to the texels from (40, 52).
        typing().placeLabel(quad, 36, 166, 9);
        const std::array<std::pair<s32, s32>, 4> corners{{{36, 166}, {66, 166}, {36, 179}, {66, 179}}};
        const std::array<std::pair<s32, s32>, 4> texels{{{40, 52}, {70, 52}, {40, 65}, {70, 65}}};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(quad.vertices[k].x, corners[k].first) << k;
            EXPECT_EQ(quad.vertices[k].y, corners[k].second) << k;
            EXPECT_EQ(quad.vertices[k].u, texels[k].first) << k;
            EXPECT_EQ(quad.vertices[k].v, texels[k].second) << k;
        }
        EXPECT_EQ(quad.clut, typing().textClutWords[plane]);
    }
}

} // namespace
} // namespace corvath::test
