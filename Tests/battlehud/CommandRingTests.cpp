/*
 * Checks how command 4 turns a menu page into the pieces of the command ring, and how the ring and
 * the chosen arrows then look from frame to frame. A test writes page words and lists into the
 * shared tables, sets the menu kind and runs the command with a slot; the bridge fills the run
 * counts and primitive pairs that the test reads back. Run 0 starts at piece 0 and run 1 at piece
 * 50. Bad operands end in fault 3, which stays until the HUD is opened again. Opening also fills
 * the substitution records, so changes to their tables need a reopen.
 */
#include "HudFixture.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

class RingTest : public HudTest {
protected:
    HudProgramTables& tables() { return resources.hudTables; }

    /// Page 7 lays list 3 into run 1 and has no second list.
    void pageOfList(std::vector<CommandRingEntry> entries)
    {
        // The first word holds run numbers and the second list numbers. Low bytes 0x01 and 0x03
        // put list 3 into run 1; the high byte 0xFF rules out a second list, so the 5 beside the 3
        // goes unused.
        tables().pointedPairsFirst[7] = 0xFF01;
        tables().pointedPairsSecond[7] = 0x0503;
        tables().commandRings[3] = std::move(entries);
        kernel.input.menuKind = 7;
    }

    // A piece is kept in two halves, and the ring's parity names the half the last command laid
    // out. Call this after the command under test, since the next one may move to the other half.
    const GpuPrimitive& piece(s32 k) { return hud().commandRing.pairs[k][hud().commandRing.parity]; }
};

TEST_F(RingTest, APageLaysItsListIntoItsRunWithTheButtonOfItsGroup)
{
    // An entry is type, x, y and flags. Flags from 0x2000 up put it in a group, so 0x2003 is group
    // 3.
    pageOfList(
        {{30, 10, 20, 0x0010}, {12, 40, 20, 0}, {13, 60, 20, 0x2003}, {31, 70, 20, 0x2003}, {32, 80, 20, 0x2004}});
    bridge.runCommand(4, 0, 0);
    EXPECT_EQ(hud().commandRing.firstCount, 0);
    ASSERT_EQ(hud().commandRing.secondCount, 5);
    // The first entry greys itself by its flags; the button picture of its group (none) is the second entry's.
    EXPECT_EQ(piece(50).vertices[0].x, 10);
    // Half of the flags' low byte: 0x10 gives 8. A greyed piece uses command 0x2E, which blends
    // with what lies behind it, while an ungreyed one uses 0x2D, which draws the texture
    // unchanged.
    EXPECT_EQ(piece(50).vertices[0].colour, Rgb::grey(8));
    EXPECT_EQ(piece(50).command, 0x2E);
    EXPECT_EQ(piece(50).texturePage & 0x20, 0x20);
    EXPECT_EQ(piece(50).textureTag, 0x20);
    EXPECT_EQ(piece(51).command, 0x2D);
    EXPECT_EQ(piece(51).vertices[0].colour, kNeutralColour);
    // Group 3 shows the button of frame 13; group 4 has no button picture.
    EXPECT_EQ(piece(52).textureTag, 0x10);
    EXPECT_EQ(piece(53).textureTag, 0x10);
    EXPECT_EQ(piece(54).textureTag, 0);
    EXPECT_FALSE(bridge.isBusy());
}

// The low bytes of a page's words name the first list and its run, the high bytes the second.
TEST_F(RingTest, APageWithTwoListsLaysEachIntoTheRunItsOwnByteNames)
{
    // The first list goes to run 0 (low byte 0x00) and the second to run 1 (high byte 0x01); the
    // lists are 3 and 4 from 0x0403. Lists of unequal length show up a swap in the counts.
    tables().pointedPairsFirst[7] = 0x0100;
    tables().pointedPairsSecond[7] = 0x0403;
    tables().commandRings[3] = {{30, 10, 20, 0}, {31, 12, 20, 0}};
    tables().commandRings[4] = {{32, 30, 40, 0}, {33, 32, 40, 0}, {34, 34, 40, 0}};
    kernel.input.menuKind = 7;
    bridge.runCommand(4, 0, 0);
    ASSERT_EQ(hud().commandRing.firstCount, 2);
    ASSERT_EQ(hud().commandRing.secondCount, 3);
    EXPECT_EQ(piece(0).vertices[0].x, 10);
    EXPECT_EQ(piece(1).vertices[0].x, 12);
    EXPECT_EQ(piece(50).vertices[0].x, 30);
    EXPECT_EQ(piece(52).vertices[0].x, 34);
    EXPECT_EQ(piece(52).vertices[3].x, 34 + 8) << "each piece is drawn at its own size";
    EXPECT_EQ(piece(52).vertices[3].y, 40 + 8);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(RingTest, AGroupedEntryGreysOnlyWhileTheMembersBlockWordIsSet)
{
    pageOfList({{30, 0, 0, 0x2003}, {31, 0, 0, 0x20F0}});
    // The words are indexed by slot, then group. Only slot 1's group 3 is blocked, so 0x2003 turns
    // to 16 while 0x20F0 keeps the grey of its own low byte, 0xF0 / 2 = 0x78.
    kernel.input.commandWords[1][3] = 1;
    bridge.runCommand(4, 1, 0);
    EXPECT_EQ(piece(50).vertices[0].colour, Rgb::grey(16));
    EXPECT_EQ(piece(50).command, 0x2E);
    EXPECT_EQ(piece(51).vertices[0].colour, Rgb::grey(0x78));
    // Groups begin at 0x2000: below it an entry greys by its own flags alone, whatever the block words hold.
    kernel.input.commandWords[1].fill(1);
    pageOfList({{30, 0, 0, 0x1FFF}, {31, 0, 0, 0x2000}});
    bridge.runCommand(4, 1, 0);
    EXPECT_EQ(piece(50).vertices[0].colour, Rgb::grey(0x7F));
    EXPECT_EQ(piece(51).vertices[0].colour, Rgb::grey(16));
}

TEST_F(RingTest, ASubstitutedEntryDrawsTheSlotsFrameAndNothingFor255)
{
    // A combatant's character picks the row here, so character 4 in slot 2 gets 40 at byte 5 and
    // 255 at byte 6.
    tables().pointedWords[4] = {0, 0, 0, 0, 0, 40, 255, 0};
    tables().pointedLongs = {0x03020100, 0x13121110, 0x23222120};
    kernel.combatants[2].character = 4;
    openWithParty({3, 4, 7});
    EXPECT_EQ(hud().frameSubstitutions[2].bytes[5], 40);
    // Bytes 8 to 15 come from the longs, low byte first: slot 2 starts with the second long, 0x10,
    // and ends with the top byte of the third, 0x23. Slot 1's byte 8 comes from the first long.
    EXPECT_EQ(hud().frameSubstitutions[2].bytes[8], 0x10);
    EXPECT_EQ(hud().frameSubstitutions[2].bytes[15], 0x23);
    EXPECT_EQ(hud().frameSubstitutions[1].bytes[8], 0x00);
    EXPECT_EQ(hud().frameSubstitutions[2].bytes[16], 0) << "the record past its two words is left to command 32";
    // A member whose combo set is past the table's sixteen rows takes none of them.
    tables().pointedWords.fill({9, 9, 9, 9, 9, 9, 9, 9});
    kernel.combatants[0].character = 16;
    openWithParty({3, 4, 7});
    EXPECT_THAT(std::span(hud().frameSubstitutions[0].bytes).first(8), ::testing::Each(0));
    EXPECT_EQ(hud().frameSubstitutions[2].bytes[0], 9);
    tables().pointedWords[4] = {0, 0, 0, 0, 0, 40, 255, 0};
    openWithParty({3, 4, 7});
    // Frame 255 is a frame of the sheet too; only the substitution's 255 draws nothing.
    resources.sheet.setFrame(255, {sheetPart(0, 0)});
    // Type 0x4005 reads byte 5 of the slot's record and draws frame 40, at column 8 and row 1 of
    // the 32-column sheet: u 64, v 8. Type 0x4006 reads 255 and adds no piece, so the count is 1.
    pageOfList({{0x4005, 0, 0, 0}, {0x4006, 0, 0, 0}});
    bridge.runCommand(4, 2, 0);
    ASSERT_EQ(hud().commandRing.secondCount, 1);
    EXPECT_EQ(piece(50).vertices[0].u, 8 * 8);
    EXPECT_EQ(piece(50).vertices[0].v, 8);
    // Substitution starts at the type 0x4000 itself, with the record's first byte.
    pageOfList({{0x4000, 0, 0, 0}});
    bridge.runCommand(4, 2, 0);
    ASSERT_EQ(hud().commandRing.secondCount, 1);
    // Byte 0 holds 0, and that is a real frame at the sheet's corner. Zero does not mean "draw
    // nothing" as 255 does.
    EXPECT_EQ(piece(50).vertices[0].u, 0);
    EXPECT_EQ(piece(50).vertices[0].v, 0);
    // 0x401C asks for byte 28 of the record, which is refused.
    pageOfList({{0x401C, 0, 0, 0}});
    bridge.runCommand(4, 2, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
}

// Of the types round the two runs of button pictures, only 11 to 14 and 70 to 73 give their group's entries a button:
// the others are passed over for the group's next picture, a 12 that gives 0x20.
TEST_F(RingTest, OnlyTheButtonPicturesGiveTheirGroupItsButton)
{
    const std::pair<u16, u16> cases[] = {{10, 0x20}, {11, 0x40}, {14, 0x80}, {15, 0x20},
                                         {69, 0x20}, {70, 0x40}, {73, 0x80}, {74, 0x20}};
    for (const auto& [type, button] : cases) {
        pageOfList({{30, 0, 0, 0x2005}, {type, 0, 0, 0x2005}, {12, 0, 0, 0x2005}});
        bridge.runCommand(4, 0, 0);
        // Without a piece from this pass, the next check could read a tag left by the pass before.
        ASSERT_GT(hud().commandRing.secondCount, 0) << type;
        EXPECT_EQ(piece(50).textureTag, button) << type;
    }
}

TEST_F(RingTest, EveryPageUpTo25AndSlotUpTo2IsLaidOutAndTheRestIsFaultThree)
{
    for (u8 page = 0; page < 26; ++page) {
        // With 0xFF in both bytes the page has no lists, so only the page and slot numbers can
        // cause a fault here.
        tables().pointedPairsFirst[page] = 0xFFFF;
        kernel.input.menuKind = page;
        bridge.runCommand(4, 2, 0);
    }
    EXPECT_FALSE(bridge.isBusy());
    kernel.input.menuKind = 26;
    bridge.runCommand(4, 0, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
    // The fault from page 26 would still be standing, so the HUD is reopened before slot 3 is
    // tried on a valid page.
    openWithParty({3, 4, 5});
    kernel.input.menuKind = 0;
    bridge.runCommand(4, 3, 0);
    EXPECT_EQ(bridge.faultCode(), 3) << "slot 3";
}

TEST_F(RingTest, ARunPastOneOrAListPast18IsFaultThree)
{
    // 0xFF02 asks for run 2 with a valid list, and 0xFF00 asks for valid run 0 with list 19. One
    // operand is bad in each case.
    for (const auto& [runs, lists] : {std::pair<u16, u16>{0xFF02, 0}, {0xFF00, 19}}) {
        openWithParty({3, 4, 5});
        tables().pointedPairsFirst[0] = runs;
        tables().pointedPairsSecond[0] = lists;
        kernel.input.menuKind = 0;
        bridge.runCommand(4, 0, 0);
        EXPECT_EQ(bridge.faultCode(), 3) << runs << " " << lists;
    }
}

TEST_F(RingTest, EachFadeDimsTheRingBySixteenUntilBlack)
{
    pageOfList({{30, 0, 0, 0}, {31, 0, 0, 0x0010}});
    bridge.runCommand(4, 0, 0);
    kernel.hudBytes.ringFade = 1;
    // Every further command 4 takes off another 16 while ringFade stays set: 112 after the first,
    // 0 after the eighth, and the ninth must not go below 0. The second entry starts at grey 8, so
    // one fade already blackens it.
    for (int fade = 1; fade <= 9; ++fade) {
        bridge.runCommand(4, 0, 0);
        EXPECT_EQ(piece(50).vertices[0].colour, Rgb::grey(static_cast<u8>(std::max(128 - 16 * fade, 0)))) << fade;
        EXPECT_EQ(piece(51).vertices[0].colour, Rgb::grey(0)) << fade;
    }
    EXPECT_EQ(piece(50).command, 0x2E);
    EXPECT_EQ(piece(50).texturePage & 0x20, 0x20);
    // Black pieces stay in the run; fading does not shorten it.
    EXPECT_EQ(hud().commandRing.secondCount, 2);
}

TEST_F(RingTest, TheRingIsDrawnWhileTheKernelShowsIt)
{
    pageOfList({{30, 0, 0, 0}});
    tables().pointedPairsFirst[7] = 0x0100;
    tables().pointedPairsSecond[7] = 0x0403;
    tables().commandRings[4] = {{31, 0, 0, 0}};
    bridge.runCommand(4, 0, 0);
    const auto ringPieces = [&] {
        // Frames 30 and 31 sit at u 240 and 248, which tells ring pieces from the rest of the HUD
        // in this test.
        return std::ranges::count_if(list.primitives, [](const GpuPrimitive& p) { return p.vertices[0].u >= 8 * 30; });
    };
    frame();
    EXPECT_EQ(ringPieces(), 0);
    kernel.hudBytes.ringShown = 1;
    frame();
    EXPECT_EQ(ringPieces(), 2);
    for (const GpuPrimitive& piece : list.primitives)
        if (piece.vertices[0].u >= 8 * 30) {
            EXPECT_EQ(piece.key, 0u) << "the ring is drawn in the HUD's own order";
        }
}

TEST_F(HudTest, TheChosenArrowsPulseBetweenDarkAndBrightRed)
{
    bridge.runCommand(8, 0, 0);
    bridge.runCommand(10, 0, 5);
    std::vector<s32> levels;
    // Enough frames for a fall, a rise, a second fall and the turn after it. The level moves by 4
    // a frame: 251 - 46 * 4 = 67, then 63 is held at 64. The rise stops at 252 for two frames, and
    // from there each leg takes 48 frames.
    for (int f = 0; f < 146; ++f) {
        frame();
        std::vector<const GpuPrimitive*> arrows;
        for (const GpuPrimitive& p : list.primitives)
            if (p.command == 0x30)
                arrows.push_back(&p);
        ASSERT_EQ(arrows.size(), 2u);
        levels.push_back(arrows[0]->vertices[0].colour.r);
    }
    // Right and left, drawn in that order and so found the other way round.
    std::vector<const GpuPrimitive*> tips;
    for (const GpuPrimitive& p : list.primitives)
        if (p.command == 0x30)
            tips.push_back(&p);
    EXPECT_EQ(tips[0]->vertices[0].x, 128);
    EXPECT_EQ(tips[1]->vertices[0].x, 192);
    // Only the first corner pulses; this one keeps the dark red.
    EXPECT_EQ(tips[1]->vertices[1].colour, (Rgb{64, 0, 0}));
    EXPECT_EQ(levels[0], 251);
    EXPECT_EQ(levels[46], 67);
    EXPECT_EQ(levels[47], 64);
    EXPECT_EQ(levels[48], 68);
    EXPECT_EQ(levels[94], 252);
    EXPECT_EQ(levels[95], 252);
    EXPECT_EQ(levels[96], 248);
    EXPECT_EQ(levels[142], 64);
    EXPECT_EQ(levels[143], 64);
    EXPECT_EQ(levels[144], 68);

    kernel.input.inputMode = static_cast<u8>(HudMode::Reduced);
    // Reduced mode must freeze the level, not just hide the arrows, so the pulse does not run on
    // unseen.
    const s32 held = hud().arrows.level;
    frame();
    EXPECT_EQ(hud().arrows.level, held);
    bridge.runCommand(9, 0, 0);
    kernel.input.inputMode = static_cast<u8>(HudMode::Full);
    frame();
    EXPECT_EQ(std::ranges::count(list.primitives, u8{0x30}, &GpuPrimitive::command), 0);
}

} // namespace
} // namespace corvath::test
