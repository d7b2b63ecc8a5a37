#include "HudFixture.h"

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
    for (const u8 command : {45, 46, 47, 48, 49, 52, 53, 54, 55}) {
        HudTest::openWithParty({3, 4, 5});
        bridge.runCommand(command, 0, 0);
        EXPECT_EQ(bridge.faultCode(), 10) << "command " << int{command};
    }
}

TEST_F(HudTest, ACommandPastTheTableChangesNothing)
{
    bridge.runCommand(56, 1, 1);
    bridge.runCommand(255, 1, 1);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, CommandFiftyOpensAFixedWindowAtOnce)
{
    bridge.runCommand(50, 2, 0);
    const HudWindow& window = hud().windows[2];
    EXPECT_EQ(window.shown, 1);
    const GpuPrimitive& background = window.background[window.placedParity];
    EXPECT_EQ(background.vertices[0].x, 176);
    EXPECT_EQ(background.vertices[0].y, 56);
    EXPECT_EQ(background.vertices[3].x, 176 + 112);
    EXPECT_EQ(background.vertices[3].y, 56 + 56);
    EXPECT_FALSE(bridge.isBusy());

    bridge.runCommand(50, 3, 0);
    EXPECT_EQ(bridge.faultCode(), 3);
    EXPECT_EQ(hud().windows[0].shown, 0);
}

TEST_F(HudTest, PlainStoresChangeOnlyTheirByte)
{
    hud().pipCount = 4;
    bridge.runCommand(3, 0, 0);
    EXPECT_EQ(hud().pipCount, 0u);

    bridge.runCommand(23, 0, 0);
    EXPECT_EQ(hud().menus.menu.open, 0);

    bridge.runCommand(34, 0, 0);
    EXPECT_EQ(hud().target.shown, 1);
    EXPECT_EQ(hud().target.detailShown, 1);
    bridge.runCommand(35, 0, 0);
    EXPECT_EQ(hud().target.shown, 0);
    EXPECT_EQ(hud().target.detailShown, 1);

    hud().highlightShown = 1;
    bridge.runCommand(37, 9, 0);
    EXPECT_EQ(hud().highlightShown, 0);
    hud().menus.pointer.shown = 1;
    bridge.runCommand(40, 0, 0);
    EXPECT_EQ(hud().menus.pointer.shown, 0);

    bridge.runCommand(6, 0, 1);
    EXPECT_EQ(hud().fractionShown, 1);
    bridge.runCommand(22, 0, 0);
    EXPECT_EQ(hud().arrows.shown, 1);
    bridge.runCommand(9, 0, 0);
    EXPECT_EQ(hud().arrows.shown, 0);
    EXPECT_FALSE(bridge.isBusy());
}

TEST_F(HudTest, OperandsPastTheirRangeAreFaultThree)
{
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

    bridge.runEventCommand({29, 0, {24, 24, 144, 160, 0}});
    EXPECT_EQ(hud().windows[0].shown, 1);
    bridge.runEventCommand({31, 0, {}});
    EXPECT_EQ(hud().windows[0].shown, 0);

    hud().target.shown = hud().comboRow.shown = hud().comboRow.turnPanelsReady = 1;
    bridge.runEventCommand({27, 0, {}});
    EXPECT_EQ(hud().target.shown + hud().comboRow.shown + hud().comboRow.turnPanelsReady, 0);

    bridge.runEventCommand({30, 0, {90, 0, 0, 0, 0}});
    EXPECT_EQ(bridge.faultCode(), 9);
}

TEST_F(HudTest, MessagesNeedTheirTable)
{
    // The kernel's scene block is empty, so its messages are missing.
    bridge.messageText(1, 0);
    EXPECT_EQ(bridge.faultCode(), 5);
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
    for (u32 s = 0; s < 3; ++s)
        kernel.places[s].id = kernel.party.characters[s] = 3;
    bridge.open(kernel, vram);
    bridge.secondMessageText(0);
    EXPECT_FALSE(bridge.isBusy());
    EXPECT_EQ(notices.takePending().size(), 1u);

    notices.strict = true;
    bridge.secondMessageText(0);
    EXPECT_EQ(bridge.faultCode(), 5);
}

} // namespace
} // namespace corvath::test
