// Member Change: who stands on the bench, the swaps it allows and refuses, the party and order it writes back, the
// cursor's moves and the layout it reads from its program's tables.
#include "kernel/state/GameState.h"
#include "menu/base/ModuleRig.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menufiles/ModuleTables.h"

#include <cstring>

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// Drives the Member Change screen with button presses, frame by frame, and checks what it shows,
// refuses, sounds and writes back. A test fills in the game state of a MemberRig, calls open() to
// build the module and run its opening frames, then presses buttons or draws a panel and reads the
// results. Whatever the module takes in as it opens, such as the joined characters or the
// program's tables, has to be set before open(). A swap shows at once in the displayed slots,
// while the party itself is compared only after cancel has ended the screen.
constexpr u8 kNone = 255;
// The programs' confirm and cancel, as the kernel's default layout hands them over.
constexpr PadButton kConfirm = PadButton::Cross;
constexpr PadButton kCancel = PadButton::Circle;

// `present` holds one bit for a character: 0xA9 is bits 0, 3, 5 and 7, so with 0, 3 and 5 in the
// party the bench is left with 7.
struct MemberRig : ModuleRig<MemberRig> {
    explicit MemberRig(PartySlots party, u16 present, u8 gearRule = 0, u8 gearRequired = 0)
    {
        // Joined and available start out equal. A test that needs a member who has joined but is
        // away sets the joined mask again before open().
        parts.game.setParty(party);
        parts.game.setJoinedCharacters(present);
        parts.game.setAvailableCharacters(present);
        request.memberChangeByButton = gearRule;
        request.partyInGear = gearRequired;
    }

    MemberChangeModule& open()
    {
        module = std::make_unique<MemberChangeModule>(parts.services, request);
        module->soundCuesOn = 1;
        // The window grows, then one bench panel a frame.
        for (s32 k = 0; k < 20; ++k)
            frame();
        // Drops what sounded while the screen opened, so that a test's cues begin with its own
        // first press.
        parts.sound.cues.clear();
        return *module;
    }

    /// A press, and the frames in which the screen acts on it and draws what follows.
    void press(PadButton button)
    {
        // The button is down for one frame and up for the next eight, so the same button pressed
        // again is a new press and not a held one.
        frame({button});
        for (s32 k = 0; k < 8; ++k)
            frame();
    }

    // Dereferences `module`, which is null until open() has run.
    MenuModule& host() { return *module; }

    // Declared before `module`, so it is destroyed after the module that was built from it.
    MenuRequest request{.mode = 1};
    std::unique_ptr<MemberChangeModule> module;
    MenuScreen top;
};

TEST(MemberChangeTest, SwappingAMemberForABenchCharacterFollowsTheOrderRecord)
{
    MemberRig rig({0, 3, 5}, 0xA9);
    // The same three members as the party in another sequence: the display follows this record,
    // while the party's slots stay as they are.
    rig.parts.game.partyOrder = {.members = {3, 0, 5}, .count = 3};
    MemberChangeModule& module = rig.open();
    EXPECT_EQ(module.orderMatch, 1);
    EXPECT_EQ(module.displaySlots, (PartySlots{3, 0, 5}));
    EXPECT_EQ(module.bench[0], 7);

    // Down reaches position 1, where 0 stands. The first confirm picks that member, the second
    // trades it for bench[0], so 7 and 0 change places.
    rig.press(PadButton::Down);
    rig.press(kConfirm);
    rig.press(kConfirm);
    EXPECT_EQ(module.displaySlots, (PartySlots{3, 7, 5}));
    EXPECT_EQ(module.bench[0], 0);
    // The order record already holds the swap here, before cancel; the party is checked after it.
    EXPECT_EQ(rig.parts.game.partyOrder.members, (PartySlots{3, 7, 5}));

    rig.press(kCancel);
    for (s32 frame = 0; frame < 10; ++frame)
        rig.frame();
    EXPECT_TRUE(rig.top.done());
    // Position 1 showed slot 0, position 0 slot 1.
    EXPECT_EQ(rig.parts.game.party(), (PartySlots{7, 3, 5}));
    EXPECT_EQ(rig.parts.sound.cues, (std::vector<u16>{1, 2, 2, 3}));
}

TEST(MemberChangeTest, AnOrderOfTwoShowsThemInItsOrderAndWritesBackTheirSlotsWithTheThirdEmpty)
{
    MemberRig rig({0, 3, kNone}, 0x09);
    rig.parts.game.partyOrder = {.members = {3, 0, kNone}, .count = 2};
    MemberChangeModule& module = rig.open();
    EXPECT_EQ(module.orderMatch, 1);
    EXPECT_EQ(module.displaySlots, (PartySlots{3, 0, kNone}));
    rig.press(kCancel);
    for (s32 frame = 0; frame < 10; ++frame)
        rig.frame();
    EXPECT_TRUE(rig.top.done());
    // Nothing was swapped, so writing back must undo the display order: position 0 shows 3 from
    // slot 1 and position 1 shows 0 from slot 0.
    EXPECT_EQ(rig.parts.game.party(), (PartySlots{0, 3, kNone}));
}

TEST(MemberChangeTest, LockedOrEmptySidesAreRefusedAndKeepThePick)
{
    // 0x64 is bits 2, 5 and 6, which leaves 6 as the one bench character.
    MemberRig rig({2, kNone, 5}, 0x64);
    rig.parts.game.setLockedCharacters(1 << 2);
    MemberChangeModule& module = rig.open();
    ASSERT_EQ(module.bench[0], 6);
    rig.press(kConfirm);
    rig.press(kConfirm);
    EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kRefused);
    EXPECT_EQ(module.displaySlots, (PartySlots{2, kNone, 5}));
    // The empty position is refused as well.
    rig.press(kCancel);
    // Cancel dropped the pick without leaving the screen; Left and Down bring the cursor to
    // position 1, the empty one.
    rig.press(PadButton::Left);
    rig.press(PadButton::Down);
    rig.press(kConfirm);
    rig.press(kConfirm);
    EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kRefused);
    EXPECT_EQ(module.displaySlots, (PartySlots{2, kNone, 5}));
    EXPECT_EQ(module.bench[0], 6);
}

TEST(MemberChangeTest, UnderTheGearRuleTheBenchNeedsGearsWhenAsked)
{
    for (const u8 required : {0, 1}) {
        MemberRig rig({0, kNone, kNone}, 0x0F, 1, required);
        // Only character 1 has a gear; 255 stands for none. With a gear required the bench shrinks
        // from 1, 2, 3 to 1 alone.
        rig.parts.game.setGearOfCharacter(1, 3);
        rig.parts.game.setGearOfCharacter(2, 255);
        rig.parts.game.setGearOfCharacter(3, 255);
        MemberChangeModule& module = rig.open();
        const std::array<u8, 3> expected = required ? std::array<u8, 3>{1, kNone, kNone} : std::array<u8, 3>{1, 2, 3};
        EXPECT_EQ((std::array<u8, 3>{module.bench[0], module.bench[1], module.bench[2]}), expected)
            << "gear required " << int{required};
    }
}

TEST(MemberChangeTest, AMemberWhoIsAwayStaysUnderTheGearRuleAndIsLeftOutWithoutIt)
{
    {
        MemberRig rig({0, 4, kNone}, 0x0B, 1);
        // 0x1B adds bit 4 to the 0x0B that stays available, so character 4 has joined but is away.
        rig.parts.game.setJoinedCharacters(0x1B);
        MemberChangeModule& module = rig.open();
        EXPECT_EQ(module.displaySlots, (PartySlots{0, 4, kNone}));
        rig.press(PadButton::Down);
        rig.press(kConfirm);
        rig.press(kConfirm);
        EXPECT_EQ(rig.parts.sound.cues.back(), menu_cue::kRefused);
    }
    MemberRig rig({0, 4, 1}, 0x0B);
    rig.parts.game.setJoinedCharacters(0x1B);
    MemberChangeModule& module = rig.open();
    EXPECT_EQ(module.displaySlots, (PartySlots{0, kNone, 1}));
    rig.press(kCancel);
    for (s32 frame = 0; frame < 10; ++frame)
        rig.frame();
    // The gap that 4 left is closed on writing back: 0, none, 1 becomes 0, 1, none.
    EXPECT_EQ(rig.parts.game.party(), (PartySlots{0, 1, kNone}));
}

TEST(MemberChangeTest, OnlySixBenchEntriesAreShownOrReached)
{
    // Bits 0 to 10 less the party of three leave 3 to 10 on the bench: eight entries for six
    // places on screen.
    MemberRig rig({0, 1, 2}, 0x7FF);
    MemberChangeModule& module = rig.open();
    EXPECT_EQ(module.bench[7], 10);
    for (const MemberChangePanel& panel : module.benchPanels)
        EXPECT_EQ(panel.shown, 1);
    rig.press(PadButton::Right);
    for (s32 k = 0; k < 7; ++k)
        rig.press(PadButton::Down);
    // Right and seven Downs give eight cues, so Down sounds even at the last row. The parentheses
    // make eight copies of one cue; braces would list two values.
    EXPECT_EQ(rig.parts.sound.cues, std::vector<u16>(8, menu_cue::kMove));
    rig.parts.sound.cues.clear();
    for (s32 k = 0; k < 6; ++k)
        rig.press(PadButton::Up);
    // Five Ups lead from the sixth row to the first and the last Up is silent. Had the cursor gone
    // past the sixth entry, there would be more cues.
    EXPECT_EQ(rig.parts.sound.cues, std::vector<u16>(5, menu_cue::kMove));
    // Up in the party wraps to its last row.
    rig.press(PadButton::Left);
    rig.press(PadButton::Up);
    // Picks party row 2 and trades it for the first bench row, where the Ups left the cursor: 3
    // takes the place of 2.
    rig.press(kConfirm);
    rig.press(kConfirm);
    EXPECT_EQ(module.displaySlots, (PartySlots{0, 1, 3}));
}

TEST(MemberChangeTest, TheCursorWrapsInThePartyAndStaysPutWhileHolding)
{
    MemberRig rig({0, 1, 2}, 0x1F);
    MemberChangeModule& module = rig.open();
    // Returns a copy of the corner, so `top` and `bench` keep the earlier position while later
    // frames redraw the cursor.
    const auto cursorAt = [&] { return module.cursors[0].front().vertices[0]; };
    const GpuVertex top = cursorAt();
    for (s32 k = 0; k < 3; ++k)
        rig.press(PadButton::Down);
    EXPECT_EQ(cursorAt(), top);
    rig.press(kConfirm);
    const GpuVertex bench = cursorAt();
    rig.press(PadButton::Left);
    rig.press(PadButton::Right);
    EXPECT_EQ(cursorAt(), bench);
}

TEST(MemberChangeTest, TheResetButtonsEndTheModuleWithoutAFrame)
{
    MemberRig rig({0, 1, 2}, 0x07);
    MemberChangeModule& module = rig.open();
    const u32 frames = module.frameOutput.frameNumber;
    // Set directly and followed by a single frame, since the rig's own press() would go on for
    // eight more after the module has ended.
    rig.parts.press({PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start});
    rig.frame();
    EXPECT_EQ(module.restartAsked, 1);
    EXPECT_EQ(module.frameOutput.frameNumber, frames);
}

TEST(MemberChangeTest, APanelShowsTheRecordsFiguresAndThePairsName)
{
    MemberRig rig({0, 1, 2}, 0x07);
    MemberChangeTables& tables = rig.parts.files.memberChangeTables;
    // The blocks are raw bytes that hold 32-bit values, so entry `index` begins at byte 4 * index.
    auto put = [](auto& block, size_t index, s32 value) { std::memcpy(block.bytes.data() + 4 * index, &value, 4); };
    for (size_t k = 0; k < 9; ++k)
        put(tables.block25564, k, k == 0 ? 3 : 0xFFFF);
    // Entry 10 places the level and entry 16 the name. Row 1 lies 56 lower than row 0, so their y
    // values come to 20 + 56 = 76 and 8 + 56 = 64.
    put(tables.block25132, 10, 100);
    put(tables.block25272, 10, 20);
    put(tables.block25132, 16, 40);
    put(tables.block25272, 16, 8);
    // The name's place in its texture: 12 is multiplied by 4 to give u 48, while 26 is v as it
    // stands.
    put(tables.block25412, 1, 12);
    put(tables.block25488, 1, 26);
    // A frame's u is its own number, so the u of a drawn quad tells which frame it came from.
    for (u16 frame = 0; frame < 10; ++frame)
        rig.parts.files.sheet.setFrame(frame, {SpritePart{.u = static_cast<u8>(frame), .width = 8, .height = 8}});
    rig.parts.game.character(3).level = 7;
    MemberChangeModule& module = rig.open();
    MemberChangePanel panel;
    module.drawPanel(panel, 3, 1, module.layout.party, MemberChangeModule::kPartyRowHeight);
    // Decoration 6 is the EP label while the fix is on; the layout has no frame there.
    EXPECT_EQ(panel.decorations.size(), 2u);
    // Level 7: two blank places, then the 7 at the third.
    ASSERT_EQ(panel.numbers[0].size(), 1u);
    EXPECT_EQ(panel.numbers[0][0].vertices[0].u, 7);
    // Two blank places of 8 each: 100 + 2 * 8.
    EXPECT_EQ(panel.numbers[0][0].vertices[0].x, 116);
    EXPECT_EQ(panel.numbers[0][0].vertices[0].y, 76);
    EXPECT_EQ(panel.nameQuad.clut, 0x7441);
    EXPECT_EQ(panel.nameQuad.texturePage, 6);
    EXPECT_EQ(panel.nameQuad.vertices[0].u, 48);
    EXPECT_EQ(panel.nameQuad.vertices[0].v, 26);
    EXPECT_EQ(panel.nameQuad.vertices[0].x, 40);
    EXPECT_EQ(panel.nameQuad.vertices[0].y, 64);
    EXPECT_EQ(panel.nameQuad.vertices[3].x - panel.nameQuad.vertices[0].x, 72);

    // Character 10 is the last with a panel; past him nothing is drawn.
    for (const auto& [character, drawn] : {std::pair<u8, bool>{10, true}, {11, false}}) {
        MemberChangePanel other;
        module.drawPanel(other, character, 1, module.layout.party, MemberChangeModule::kPartyRowHeight);
        EXPECT_EQ(other.decorations.size(), drawn ? 2u : 0u) << int{character};
    }
}

// Part 6 of a panel is its points label: the layout's frame as released, frame 14 (EP) with the fix.
TEST(MemberChangeTest, ThePointsLabelIsFrameFourteenWithTheFix)
{
    for (const auto& [saysEp, u] : {std::pair{true, 14}, std::pair{false, 5}}) {
        MemberRig rig({0, 1, 2}, 0x07);
        rig.parts.services.menuFixes.memberChangeSaysEp = saysEp;
        MemberChangeTables& tables = rig.parts.files.memberChangeTables;
        for (size_t k = 0; k < 9; ++k) {
            // Only parts 0 and 6 have a frame, so decorations[1] must be the points label.
            const s32 frame = k == 0 ? 3 : k == 6 ? 5 : 0xFFFF;
            std::memcpy(tables.block25564.bytes.data() + 4 * k, &frame, 4);
        }
        for (u16 frame = 0; frame < 16; ++frame)
            rig.parts.files.sheet.setFrame(frame, {SpritePart{.u = static_cast<u8>(frame), .width = 8, .height = 8}});
        MemberChangeModule& module = rig.open();
        MemberChangePanel panel;
        module.drawPanel(panel, 3, 1, module.layout.party, MemberChangeModule::kPartyRowHeight);
        ASSERT_EQ(panel.decorations.size(), 2u) << saysEp;
        EXPECT_EQ(panel.decorations[0].vertices[0].u, 3) << saysEp;
        EXPECT_EQ(panel.decorations[1].vertices[0].u, u) << saysEp;
    }
}

} // namespace
} // namespace corvath::test
