/*
 * Drives whole playthroughs to check what menus report outside their own windows: a notice over
 * the picture, warnings in the log, and the lines that mark a menu opening or the game's exit. The
 * first two tests plant a message in the kernel's menu factory and run two frames, after which it
 * must have come out and been cleared. The others press keys and read the log in stages, each take
 * leaving only later lines for the next.
 */
#include "CorvathLog.h"
#include "Playthrough/Harness/Playthrough.h"
#include "kernel/Kernel.h"
#include "menu/program/MenuProgramFactory.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using platform::LogLevel;

TEST(MenuNotice, WhatAMenuLeftToSayIsShownOverTheGameOnce)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
    // The cast is to a reference, so a factory of another type throws here instead of giving a
    // null pointer.
    auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
    factory.pendingNotice.emplace("Expansion missing: original Disc 2.", "the save was made with an expansion");
    game.runFrames(2);
    EXPECT_EQ(game.screen().StateNoticeText(), "Expansion missing: original Disc 2.");
    // An emptied slot is what keeps the notice from being shown again on later frames.
    EXPECT_FALSE(factory.pendingNotice);
}

TEST(MenuNotice, WhatAMenuLeftForTheLogIsLoggedOnceAsAWarning)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
    auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
    factory.pendingWarnings.push_back("The Menu's save could not be written: the game has no save folder");
    game.runFrames(2);
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::ElementsAre("The Menu's save could not be written: the game has no save folder"));
    EXPECT_TRUE(factory.pendingWarnings.empty());
    // A warning goes to the log alone and puts no notice on the screen.
    EXPECT_EQ(game.screen().StateNoticeText(), "");
}

TEST(MenuNotice, AMenuThatTheFieldOpensIsLoggedAsAProgramIs)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.startNewGame());
    const auto& factory = dynamic_cast<const MenuProgramFactory&>(*game.kernel().menuFactory);
    const auto lines = [&] { return game.log.take(LogLevel::Log); };
    // Reading here also removes the start screen's own line, which the first count in the loop
    // would otherwise include.
    EXPECT_THAT(lines(), testing::Contains("Now running the Menu program").Times(1)) << "the start screen";
    // The second round shows that reopening the Menu is logged again, not just its first opening.
    for (int time = 0; time < 2; ++time) {
        // The log writes a line that comes again at once only when another has followed it.
        LogCorvath.log("The player reaches for the Menu");
        game.tap(*platform::findKey("F"));
        ASSERT_TRUE(game.runUntil([&] { return factory.currentHost != nullptr; }, 5));
        game.runSeconds(1);
        EXPECT_THAT(lines(), testing::Contains("Now running the Menu program").Times(1));
        game.tap(*platform::findKey("Q"));
        ASSERT_TRUE(game.runUntil([&] { return factory.currentHost == nullptr; }, 5));
        game.runSeconds(1);
        // Matching only the start of the line rules out every program's name, so returning to the
        // field must log nothing of the kind either.
        EXPECT_THAT(lines(), testing::Not(testing::Contains(testing::HasSubstr("Now running"))));
    }
}

TEST(StartScreen, ItsExitIsLoggedBeforeTheGameEnds)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); }, 60));
    game.runSeconds(0.5);
    // Below loading a save: the settings, then Exit.
    game.tap(platform::keys::Down);
    game.tap(platform::keys::Down);
    game.log.take(LogLevel::Log);
    // Exit comes out of the run as an exception, so the five seconds are only a limit; the log is
    // read after the catch.
    EXPECT_THROW(
        {
            game.tap(platform::keys::Enter);
            game.runSeconds(5);
        },
        std::runtime_error);
    EXPECT_THAT(game.log.take(LogLevel::Log),
                testing::Contains("The player chose Exit on the start screen, and the game ends"));
}

} // namespace
} // namespace corvath::test
