// The story's bandit, fought through the Battle program: his battle's event speaks as it opens and once it is won,
// and chains the rats' battle after his.
#include "Game/BattleScenes.h"
#include "Support/Results.h"
#include "battle/results/OutcomeRecord.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "battleview/BattleMachine.h"
#include "battleview/BattleStageView.h"
#include "expansions/ExpansionDocuments.h"
#include "kernel/ProgramRequest.h"
#include "kernel/state/GameState.h"
#include "text/codec/GameTextCodec.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>

namespace corvath {
namespace {

TEST(BattleEvents, TheBanditsBattleOpensAndClosesWithItsLines)
{
    testing::SampleBattleDriver driver(sample::banditBattle());
    driver.game.kernel->gameState.entryMode = EntryMode::SaveLoaded;
    Result<std::unique_ptr<BattleProgram>> started = driver.start();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const auto lines = [&] { return std::ranges::count(driver.stage->hudCommands, std::array<u8, 3>{39, 0, 0}); };
    while (program.session().state() < SessionState::Turns && program.status() == ProgramStatus::KeepRunning)
        ASSERT_OK(driver.fightUntilTheEnd(program, {PadButton::Circle}, 1));
    EXPECT_EQ(lines(), 2) << "before the first turn";
    EXPECT_EQ(program.session().kernel().input.inputMode, 1) << "the turns read the pad";
    ASSERT_OK(driver.fightUntilTheEnd(program, {PadButton::Circle}));
    EXPECT_FALSE(program.session().kernel().failed()) << program.faultSentence();
    EXPECT_EQ(lines(), 4) << "and two once he has run off";
    ASSERT_NE(program.session().outcome(), nullptr);
    const OutcomeRecord& outcome = *program.session().outcome();
    EXPECT_EQ(outcome.endCode, 1);
    EXPECT_EQ(driver.game.kernel->gameState.entryMode, EntryMode::Ordinary) << "the programs after it read: won";
    // Its closing lines end with the result word for setup 0 (the meadow's rats), transition kind 3: ((0 + 1) AND
    // 0xFF) OR 3 << 8, with its set flag. A won battle with a chain pending names another Battle next.
    EXPECT_EQ(outcome.chainFlag, 1);
    EXPECT_EQ(outcome.chainedBattle, 1);
    EXPECT_EQ(outcome.chainedTransition, 3);
    const ProgramRequest& request = driver.game.kernel->request;
    EXPECT_EQ(request.chainedBattle, 1);
    EXPECT_EQ(request.battleByte, 3) << "the following battle's opening";
    EXPECT_EQ(request.nextProgram, ProgramId::Battle);
    EXPECT_FALSE(request.noBattlePrepared) << "a battle is chained";
}

TEST(BattleEvents, TheActiveExpansionsTextsAreTheLinesTheEventSpeaks)
{
    // The expanded disc's text takes part only in the expansion's own games; the other in every game.
    Disc2Expansion expansion;
    ASSERT_OK(addDocument(expansion, "common/a.txt", false,
                          "battle event 0\nmessage 2 anew size 30 2\n{\nHe fled into\nthe dark.\n}\n"));
    ASSERT_OK(
        addDocument(expansion, "T/disc2/b.txt", true, "battle event 0\nmessage 0 from page 1 after\n{\nLook!\n}\n"));
    const auto linesOf = [&](ExpansionMode mode) {
        testing::SampleBattleDriver driver(sample::banditBattle());
        driver.game.kernel->fallbackExpansion = &expansion;
        driver.game.kernel->gameState.expansionMode = mode;
        Result<std::unique_ptr<BattleProgram>> started = driver.start();
        EXPECT_OK(started);
        BattleProgram& program = **started;
        while (program.session().state() < SessionState::Turns && program.status() == ProgramStatus::KeepRunning)
            EXPECT_OK(driver.fightUntilTheEnd(program, {PadButton::Circle}, 1));
        const MessageTable& messages = program.session().kernel().script.messages;
        return std::pair(decodeGameText(messages.message(0)), decodeGameText(messages.message(2)));
    };
    EXPECT_EQ(linesOf(ExpansionMode::OriginalDisc2),
              std::pair(std::string("Someone stands in the\nroad with a club. {Circle}"),
                        std::string("He fled into\nthe dark.")));
    EXPECT_EQ(linesOf(ExpansionMode::Expansion).first,
              "Look!{page}\nSomeone stands in the\nroad with a club. {Circle}");
}

TEST(BattleEvents, TheBanditsStageFadesInBehindTheFirstLine)
{
    // An event's battle starts with the screen at white, kind 2, and no fade back; its opening fades it to black,
    // none, over 40 frames, as every other battle's start does.
    testing::SampleBattleDriver driver(sample::banditBattle());
    driver.showStandsIn = false;
    Result<std::unique_ptr<BattleProgram>> started = driver.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleKernel& kernel = program.session().kernel();
    const BattleMachine& machine = static_cast<BattleStageView&>(*kernel.links.stage).machine();
    for (u32 n = 0; n < 2000 && kernel.script.confirmWait == 0; ++n)
        ASSERT_OK(driver.frame(program));
    ASSERT_NE(kernel.script.confirmWait, 0) << "the first line never waits";
    for (u32 n = 0; n < 40; ++n)
        ASSERT_OK(driver.frame(program));
    const BattleFade& fade = machine.publishedFrame().fade;
    EXPECT_TRUE(!fade.shown || fade.colour == (std::array<u8, 3>{0, 0, 0}))
        << "the stage stays behind " << int(fade.colour[0]) << ", " << int(fade.colour[1]) << ", "
        << int(fade.colour[2]) << " (kind " << int(fade.kind) << ")";
}

// Once a battle is won its field dims behind the results, so that their lettering reads: a battle without events
// dims it as its end plays, the bandit's event dims it with its closing lines.
TEST(BattleEvents, TheResultsStandOverADimmedField)
{
    for (const auto& [name, setup] :
         {std::pair("the bandit", sample::banditBattle()), std::pair("the field rats", sample::fieldRatsBattle())}) {
        testing::SampleBattleDriver driver(setup);
        driver.showStandsIn = false;
        Result<std::unique_ptr<BattleProgram>> started = driver.startInGame();
        ASSERT_OK(started);
        BattleProgram& program = **started;
        const BattleKernel& kernel = program.session().kernel();
        const BattleMachine& machine = static_cast<BattleStageView&>(*kernel.links.stage).machine();
        for (u32 n = 0; n < 20000 && kernel.results.totalsPanel == 0; ++n)
            ASSERT_OK(driver.fightUntilTheEnd(program, {PadButton::Circle}, 1));
        ASSERT_EQ(kernel.results.totalsPanel, 1) << name << ": the results never open";
        // The results wait for the confirm button below their rows; the dim has long settled by then.
        for (u32 n = 0; n < 300; ++n)
            ASSERT_OK(driver.frame(program));
        const BattleFade& fade = machine.publishedFrame().fade;
        EXPECT_TRUE(fade.shown) << name;
        EXPECT_EQ(fade.kind, 2) << name;
        EXPECT_EQ(fade.colour, (std::array<u8, 3>{64, 64, 64})) << name;
    }
}

// Each of the bandit's lines ends with the key cap of the one button that takes it on, and the confirm hand that waits
// there, placed two pixels past where the line's typing ended, stands clear of it, whichever way it is nudged.
TEST(BattleEvents, EveryLineWaitsWithItsKeyCapAndTheHandBesideIt)
{
    testing::SampleBattleDriver driver(sample::banditBattle());
    Result<std::unique_ptr<BattleProgram>> started = driver.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleKernel& kernel = program.session().kernel();
    const BattleMachine& machine = static_cast<BattleStageView&>(*kernel.links.stage).machine();
    int waits = 0, handsSeen = 0;
    for (u32 n = 0; n < 6000 && waits < 2 && program.status() == ProgramStatus::KeepRunning; ++n) {
        if (kernel.script.text.cursorShown == 0) {
            ASSERT_OK(driver.frame(program));
            continue;
        }
        if (waits == 0) {
            // Loaded with the event: the two lines it speaks as it opens and the two once he has run off.
            const MessageTable& lines = kernel.script.messages;
            ASSERT_EQ(lines.count(), 4);
            for (u16 m = 0; m < lines.count(); ++m)
                EXPECT_TRUE(decodeGameText(lines.message(m)).ends_with(" {Circle}")) << "line " << m;
        }
        const s32 lineEnd = kernel.script.text.textX + 4 * kernel.script.window->penX();
        const s32 cursorY = kernel.script.text.cursorY;
        for (int f = 0; f < 15; ++f) {
            ASSERT_OK(driver.frame(program));
            for (const GpuPrimitive& primitive : machine.publishedFrame().hud.primitives) {
                if ((primitive.command & gpu::kShapeMask) != gpu::kPolygon)
                    continue;
                const auto [left, right] = std::ranges::minmax(
                    primitive.vertices | std::views::transform([](const GpuVertex& v) { return s32{v.x}; }));
                const bool nearTheEnd = right > lineEnd - 16 && left < lineEnd + 16 &&
                                        std::abs(primitive.vertices[0].y - cursorY) < 16 && right - left < 16;
                if (!nearTheEnd)
                    continue;
                ++handsSeen;
                EXPECT_GT(left, lineEnd) << "the hand covers the line's end at " << lineEnd;
            }
        }
        ++waits;
        ASSERT_OK(driver.press(program, {PadButton::Circle}));
        for (int f = 0; f < 4; ++f)
            ASSERT_OK(driver.frame(program));
    }
    EXPECT_EQ(waits, 2) << "the opening's two lines wait";
    EXPECT_GT(handsSeen, 0) << "no hand waits by the lines";
}

} // namespace
} // namespace corvath
