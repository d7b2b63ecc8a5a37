// The story's bandit, fought through the Battle program: his battle's event speaks as it opens and once it is won.
#include "Game/BattleScenes.h"
#include "Support/Results.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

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
    EXPECT_EQ(lines(), 3) << "and one once he has run off";
    ASSERT_NE(program.session().outcome(), nullptr);
    EXPECT_EQ(program.session().outcome()->endCode, 1);
    EXPECT_EQ(driver.game.kernel->gameState.entryMode, EntryMode::Ordinary) << "the programs after it read: won";
}

} // namespace
} // namespace corvath
