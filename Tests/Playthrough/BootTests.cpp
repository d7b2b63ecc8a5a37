#include "Playthrough/Harness/Playthrough.h"
#include "Support/SampleDiscs.h"
#include "disc/files/GameDirectories.h"

namespace corvath::test {
namespace {

using platform::LogLevel;

/// A frame of the game's screen in which port 1 holds these.
void tick(Playthrough& game, PadButtons held)
{
    game.screen().Tick({.buttons = held}, 1.0 / 60);
}

TEST(Boot, TheNoticeLeadsToTheOpeningMovieAndTheResetButtonsBootAfresh)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie, 5));
    // 143 counted frames of the notice and the one in which it starts, at 59.8173 to the second.
    EXPECT_NEAR(game.clock.now(), 144 / 59.8173, 0.05);
    EXPECT_EQ(game.kernel().request.movieNumber, 16);
    EXPECT_EQ(game.kernel().saveStore, &*game.game().SaveStore.Saves);

    const PadButtons reset{PadButton::Start, PadButton::Select, PadButton::L1, PadButton::R1};
    for (int frame = 0; frame < 3 && game.runner().state() == RunnerState::Running; ++frame)
        tick(game, reset);
    EXPECT_THAT(game.log.take(LogLevel::Display), testing::Contains("The console starts again"));
    ASSERT_EQ(game.runner().state(), RunnerState::BootNotice);
    EXPECT_LT(game.kernel().gameState.frameCounter, 3u);
    EXPECT_EQ(game.kernel().saveStore, &*game.game().SaveStore.Saves) << "the new kernel has the saves too";

    // While the buttons that asked for the restart are held, the notice waits.
    for (int frame = 0; frame < 60; ++frame)
        tick(game, reset);
    EXPECT_EQ(game.runner().bootNotice()->count, 0);
    for (int frame = 0; frame < 60; ++frame)
        tick(game, {});
    EXPECT_GT(game.runner().bootNotice()->count, 50);
    // Every sector that the sample has been read from holds what its check code says.
    EXPECT_EQ(game.kernel().firstDisc().image->damagedSectors->count, 0u);
}

TEST(Boot, AWindowThatDrawsSlowlySlowsTheGameDownRatherThanLetItRaceToCatchUp)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    // At 7.5 frames a second eight blanks come due in each frame; four are run, and the rest are dropped.
    constexpr double kSlowFrame = 2.0 / 15;
    int frames = 0;
    for (; frames < 100 && game.runner().programId() != ProgramId::Movie; ++frames) {
        const double frameStart = game.clock.now();
        game.runFrames(1);
        game.clock.sleep(kSlowFrame - (game.clock.now() - frameStart));
    }
    // The first frame, which has no time behind it, and then the notice's 144 blanks four at a time: twice as long
    // as at full speed.
    EXPECT_EQ(frames, 1 + 144 / 4);
}

TEST(Boot, ADiscImageDamagedSinceItWasMadeIsSaidToBeAtFault)
{
    Playthrough game({.discs = {}, .window = false});
    const std::filesystem::path sample = buildFolder() / "sample/Games";
    Bytes image = readBytes(sample / "Sample (Disc 1).bin");
    // The end of the opening movie and the first songs behind it, the first of which the square plays as a new game
    // comes into it, measured from the songs so that files added to earlier directories do not move them away.
    const sample::OpenedDisc disc = test::openSampleDisc();
    const size_t songs = disc.index.find(kSongDirectory, 3)->firstSector;
    for (size_t sector = songs - 583; sector < songs + 17; ++sector) {
        for (size_t at = 24; at < 2072; at += 97)
            image[sector * 2352 + at] ^= 0x5A;
    }
    game.home.write("Games/Sample (Disc 1).bin", image);
    game.home.write("Games/Sample (Disc 1).cue", readBytes(sample / "Sample (Disc 1).cue"));
    game.home.write("Games/KnownDigests.txt", readBytes(sample / "KnownDigests.txt"));
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); }, 30));
    game.tap(platform::keys::Up);
    game.tap(platform::keys::Enter);
    ASSERT_TRUE(game.runUntil([&] { return game.runner().state() == RunnerState::Stopped; }, 30));
    EXPECT_THAT(game.noticeText(), testing::AllOf(testing::StartsWith("The game has stopped.\n\n"),
                                                  testing::HasSubstr("\n\nThe disc image looks damaged: "),
                                                  testing::HasSubstr("Your saves are safe.\n\nCorvath "),
                                                  testing::Not(testing::HasSubstr("Restart the game"))));
    EXPECT_THAT(game.log.take(LogLevel::Error),
                testing::ElementsAre(testing::StartsWith("The game stopped: "),
                                     testing::HasSubstr("Sample (Disc 1).cue looks damaged: ")));
}

} // namespace
} // namespace corvath::test
