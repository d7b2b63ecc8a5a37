/*
 * Drives the HUD bridge by command number, by event operation and by message request, then reads
 * back the HUD's state, the kernel's flags and the fault code. A fault makes the bridge report
 * busy and is held until the HUD is opened again, so loops over failing cases reopen it on each
 * pass. Fault 3 marks an operand out of range, 5 a missing or broken message table and 10 a result
 * step run before its screen exists. The message tests build their own bridge, because they need a
 * font or a notice set.
 */
#include "Formats/MessageWriter.h"
#include "HudFixture.h"
#include "text/TextFixtures.h"

#include <optional>
#include <string>

namespace corvath::test {
namespace {

TEST_F(HudTest, AFaceRunIsElevenHundredAndTwentyBytesAFace)
{
    EXPECT_EQ(faceTim(1).size(), kFaceTimSize);
    EXPECT_EQ(bridge.faultCode(), 0);
}

TEST_F(HudTest, AResultStepBeforeTheScreenIsBuiltStopsTheHudWithFaultTen)
{
    bridge.runCommand(44, 0, 0);
    EXPECT_TRUE(bridge.isBusy());
    EXPECT_EQ(bridge.faultCode(), 10);
}

TEST_F(HudTest, EveryResultStepWaitsForTheScreen)
{
    // Commands 50 and 51 are left out because they work on windows and do not need the result
    // screen.
    for (const u8 command : {45, 46, 47, 48, 49, 52, 53, 54, 55}) {
        // A fault held from the previous command would make the next check pass for the wrong
        // reason.
        HudTest::openWithParty({3, 4, 5});
        bridge.runCommand(command, 0, 0);
        EXPECT_EQ(bridge.faultCode(), 10) << "command " << int{command};
    }
}

TEST_F(HudTest, ACommandPastTheTableChangesNothing)
{
    // 55 is still a known command, so 56 is the first number past the end. Such numbers are
    // ignored without a fault.
    bridge.runCommand(56, 1, 1);
    bridge.runCommand(255, 1, 1);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, CommandFiftyOpensAFixedWindowAtOnce)
{
    // The window is fully placed by the command itself, with no frame run in between. The
    // background's vertices 0 and 3 are its top left and bottom right corners.
    bridge.runCommand(50, 2, 0);
    const HudWindow& window = hud().windows[2];
    EXPECT_EQ(window.shown, 1);
    const GpuPrimitive& background = window.background[window.placedParity];
    EXPECT_EQ(background.vertices[0].x, 176);
    EXPECT_EQ(background.vertices[0].y, 56);
    EXPECT_EQ(background.vertices[3].x, 176 + 112);
    EXPECT_EQ(background.vertices[3].y, 56 + 56);
    EXPECT_FALSE(bridge.isBusy());

    // Command 50 has fixed places for windows 0, 1 and 2 only, so 3 is refused even though a
    // window 3 exists.
    bridge.runCommand(50, 3, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
    EXPECT_EQ(hud().windows[0].shown, 0);
}

TEST_F(HudTest, AWindowsEdgesRunInTwoHalvesAlongItsSides)
{
    // The first pair is vertex 0 and the second is vertex 3, so a half drawn backward has right
    // less than left or bottom less than top.
    struct Rect {
        s32 left, top, right, bottom;
    };
    struct Case {
        const char* name;
        u8 window;
        std::optional<EventOpRecord> event; // none: command 50 opens the window
        // Top, bottom, left and right edges, each a first half and a second.
        std::array<Rect, 8> pieces;
    };
    // Window 2 is 112 x 56 at (176, 56): halves of 48 across and 20 down. A window 10 x 12 at (24, 24) has halves
    // of -3 and -2, drawn backward.
    const Case cases[] = {
        {"window 2 from command 50",
         2,
         std::nullopt,
         {{{184, 48, 232, 64},
           {232, 48, 280, 64},
           {184, 104, 232, 120},
           {232, 104, 280, 120},
           {168, 64, 184, 84},
           {168, 84, 184, 104},
           {280, 64, 296, 84},
           {280, 84, 296, 104}}}},
        {"a window narrower and lower than 16",
         0,
         EventOpRecord{29, 0, {24, 24, 10, 12, 0}},
         {{{32, 16, 29, 32},
           {29, 16, 26, 32},
           {32, 28, 29, 44},
           {29, 28, 26, 44},
           {16, 32, 32, 30},
           {16, 30, 32, 28},
           {26, 32, 42, 30},
           {26, 30, 42, 28}}}},
    };
    // The edge records lie at texture x 960, 968, 646 and 647 and y 52, 52, 16 and 16: u is twice x within 128.
    const std::array<Rect, 4> texels{{{0, 52, 7, 68}, {8, 52, 15, 68}, {26, 16, 42, 23}, {28, 16, 44, 23}}};
    // Strips are 16 thick, centred on the window's side, and start 8 in from its corner. For
    // window 2 the top runs from 176 + 8 = 184 in two steps of (112 - 16) / 2 = 48 to 280, and
    // from y 48 to 64.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudTest::openWithParty({3, 4, 5});
        if (c.event)
            bridge.runEventCommand(*c.event);
        else
            bridge.runCommand(50, c.window, 0);
        frame();
        const HudWindow& window = hud().windows[c.window];
        ASSERT_EQ(window.shown, 1);
        // Pieces are listed edge by edge, so p 5 is edge 2, half 1: the lower half of the left
        // side. Both halves of an edge show the same texels, which is why texels has one row for
        // each edge.
        for (size_t p = 0; p < c.pieces.size(); ++p) {
            SCOPED_TRACE("edge " + std::to_string(p / 2) + ", half " + std::to_string(p % 2));
            const GpuPrimitive& piece = window.edges[p / 2][p % 2][window.placedParity];
            const Rect& at = c.pieces[p];
            const Rect& texel = texels[p / 2];
            EXPECT_EQ(piece.vertices[0].x, at.left);
            EXPECT_EQ(piece.vertices[0].y, at.top);
            EXPECT_EQ(piece.vertices[3].x, at.right);
            EXPECT_EQ(piece.vertices[3].y, at.bottom);
            EXPECT_EQ(piece.vertices[0].u, texel.left);
            EXPECT_EQ(piece.vertices[0].v, texel.top);
            EXPECT_EQ(piece.vertices[3].u, texel.right);
            EXPECT_EQ(piece.vertices[3].v, texel.bottom);
        }
    }
}

TEST_F(HudTest, PlainStoresChangeOnlyTheirByte)
{
    // Values are set to the opposite first where the command would otherwise seem to work by doing
    // nothing.
    hud().pipCount = 4;
    bridge.runCommand(3, 0, 0);
    EXPECT_EQ(hud().pipCount, 0u);

    bridge.runCommand(23, 0, 0);
    EXPECT_EQ(hud().menus.menu.menuOpen, 0);

    bridge.runCommand(34, 0, 0);
    EXPECT_EQ(hud().target.targetShown, 1);
    EXPECT_EQ(hud().target.targetDetailShown, 1);
    // Command 34 sets both target bytes but 35 clears just one, so the detail byte survives hiding
    // the target.
    bridge.runCommand(35, 0, 0);
    EXPECT_EQ(hud().target.targetShown, 0);
    EXPECT_EQ(hud().target.targetDetailShown, 1);

    hud().highlightShown = 1;
    bridge.runCommand(37, 9, 0);
    EXPECT_EQ(hud().highlightShown, 0);
    hud().menus.menuPointer.pointerShown = 1;
    bridge.runCommand(40, 0, 0);
    EXPECT_EQ(hud().menus.menuPointer.pointerShown, 0);

    bridge.runCommand(6, 0, 1);
    EXPECT_EQ(hud().fractionShown, 1);
    bridge.runCommand(22, 0, 0);
    EXPECT_EQ(hud().arrows.arrowsShown, 1);
    bridge.runCommand(9, 0, 0);
    EXPECT_EQ(hud().arrows.arrowsShown, 0);

    // Two windows are opened so that closing window 0 can be told from closing them all.
    bridge.runCommand(50, 0, 0);
    bridge.runCommand(50, 1, 0);
    ASSERT_EQ(hud().windows[0].shown, 1);
    bridge.runCommand(31, 0, 0);
    EXPECT_EQ(hud().windows[0].shown, 0);
    EXPECT_EQ(hud().windows[1].shown, 1) << "only window 0's byte";
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, OperandsPastTheirRangeAreFaultThree)
{
    // The operand that carries the number differs: command 24 takes its window in the second, 51
    // in the first, and 32 and 38 take a slot in the first. Windows end at 6 and slots at 2.
    for (const auto& [command, a, b] :
         std::vector<std::tuple<u8, u8, u8>>{{24, 0, 7}, {51, 7, 1}, {32, 3, 0}, {38, 3, 0}}) {
        HudTest::openWithParty({3, 4, 5});
        bridge.runCommand(command, a, b);
        EXPECT_EQ(bridge.faultCode(), 3) << "command " << int{command};
    }
    HudTest::openWithParty({3, 4, 5});
    bridge.setMarker(8, true);
    EXPECT_EQ(bridge.faultCode(), 3);
}

TEST_F(HudTest, OpeningAgainRebuildsTheHudAndKeepsItsFaultUntilThen)
{
    // The window and the fault are both set up so that one call to open must clear the two of
    // them.
    bridge.runCommand(50, 1, 0);
    bridge.runCommand(44, 0, 0);
    EXPECT_TRUE(bridge.isBusy());
    bridge.open(kernel, vram);
    EXPECT_FALSE(bridge.isBusy());
    EXPECT_EQ(hud().windows[1].shown, 0);
}

TEST_F(HudTest, EventOperationsReachTheWindowsAndThePortraits)
{
    bridge.runEventCommand({28, 0, {}});
    bridge.runEventCommand({25, 0, {}});
    bridge.runEventCommand({32, 0, {}});
    EXPECT_FALSE(bridge.isBusy());

    kernel.presentation.frameReady = 0;
    // The record holds x, y, width, height and a flag for growing. With the flag set, frameReady
    // must stay as it was; with 0 the operation sets it straight away.
    bridge.runEventCommand({29, 0, {24, 24, 144, 160, 1}});
    EXPECT_EQ(kernel.presentation.frameReady, 0) << "the rules count out a frame that grows";
    bridge.runEventCommand({31, 0, {}});
    bridge.runEventCommand({29, 0, {24, 24, 144, 160, 0}});
    EXPECT_EQ(hud().windows[0].shown, 1);
    EXPECT_EQ(kernel.presentation.frameReady, 1) << "a frame opened at once is reported open";
    bridge.runEventCommand({31, 0, {}});
    EXPECT_EQ(hud().windows[0].shown, 0);

    // All three bytes start at 1, so a sum of 0 after operation 27 proves that each was cleared.
    hud().target.targetShown = hud().comboRow.comboRowShown = hud().comboRow.turnPanelsReady = 1;
    bridge.runEventCommand({27, 0, {}});
    EXPECT_EQ(hud().target.targetShown + hud().comboRow.comboRowShown + hud().comboRow.turnPanelsReady, 0);

    bridge.runEventCommand({30, 0, {90, 0, 0, 0, 0}});
    EXPECT_EQ(bridge.faultCode(), 9);
}

TEST_F(HudTest, MessagesNeedTheirTable)
{
    // The kernel's scene block is empty, so its messages are missing.
    bridge.messageText(1, 0);
    EXPECT_EQ(bridge.faultCode(), 5);
}

TEST_F(HudTest, TheScenesMessagesFollowTheOffsetAtByteFortyEight)
{
    const Bytes table = sample::writeMessageTable({"Rats!"});
    const MessageFont font = pixelFont(6);
    const TextContext text{.font = &font};
    struct Case {
        const char* what;
        size_t size;
        u16 offset;
        bool found;
    };
    // The offset is counted from the block's start, so 50 points just behind the two offset bytes.
    // A 49-byte block lacks the offset's high byte, and an offset equal to the size leaves no
    // bytes for a table.
    for (const Case& c :
         {Case{"a table behind the block's head", 50 + table.size(), 50, true},
          Case{"a block of 49 bytes", 49, 40, false},
          Case{"an offset at the block's end", 50 + table.size(), static_cast<u16>(50 + table.size()), false}}) {
        Bytes scene(50, 0);
        scene.insert(scene.end(), table.begin(), table.end());
        scene[48] = static_cast<u8>(c.offset);
        scene[49] = static_cast<u8>(c.offset >> 8);
        // Cutting comes last, so the short case loses byte 49 after it was written. The other two
        // already have their size.
        scene.resize(c.size);
        kernel.enemyScripts.scriptBytes = scene;
        BattleHudBridge fresh{resources, &text, HudOptions{}, nullptr, nullptr};
        fresh.open(kernel, vram);
        EXPECT_EQ(fresh.sceneMessages().has_value(), c.found) << c.what;
        fresh.messageText(2, 0);
        EXPECT_EQ(fresh.isBusy(), !c.found) << c.what;
        EXPECT_EQ(fresh.hud()->lines[2].width > 0, c.found) << c.what << ": the line is typed";
    }
    kernel.enemyScripts.scriptBytes = {};
}

TEST(HudMessages, AMessageThatStartsPastItsTableIsTypedEmptyOnceReported)
{
    HudResources resources = sampleHudResources();
    // The index of the last message (0), two spare bytes, one offset past the table, its window bytes.
    resources.battleMessages = {0, 0, 0, 0, 200, 0, 0, 0};
    BattleKernel kernel;
    Vram vram;
    NoticeSet notices;
    BattleHudBridge bridge{resources, nullptr, HudOptions{}, nullptr, &notices};
    // No fixture fills the party here, so the three places get a character before the HUD is
    // opened.
    for (u32 s = 0; s < 3; ++s)
        kernel.places[s].id = kernel.party.characters[s] = 3;
    bridge.open(kernel, vram);
    bridge.secondMessageText(0);
    EXPECT_FALSE(bridge.isBusy());
    EXPECT_EQ(notices.takePending().size(), 1u);

    // The same bad offset is only a notice by default, with the line typed empty and the HUD
    // running on. Strict notices turn it into fault 5.
    notices.strict = true;
    bridge.secondMessageText(0);
    EXPECT_EQ(bridge.faultCode(), 5);
}

} // namespace
} // namespace corvath::test
