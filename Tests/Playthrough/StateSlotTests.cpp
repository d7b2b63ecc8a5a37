// The save-state keys and the message log in the running sample game.
#include "Playthrough/Harness/Playthrough.h"
#include "kernel/PlayTime.h"
#include "saves/state/SaveState.h"

namespace corvath::test {
namespace {

using platform::Key;
using platform::LogLevel;

constexpr Key kSaveKey{"F5"}, kLoadKey{"F9"}, kNextKey{"F7"}, kPreviousKey{"F6"}, kLogKey{"L"};

class StateSlots : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
        game.runSeconds(0.5);
    }

    std::string notice() { return game.screen().StateNoticeText(); }
    std::filesystem::path statesFolder() const { return home / "data/Corvath/States"; }

    Playthrough game{{.window = false}};
    const TemporaryFolder& home = game.home;
};

TEST_F(StateSlots, SayWhereNothingCanBeSavedAndStepRound)
{
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Can't save here.");
    EXPECT_FALSE(std::filesystem::exists(statesFolder()));
    game.tap(kNextKey);
    EXPECT_EQ(notice(), "Slot 2: empty");
    game.tap(kPreviousKey);
    game.tap(kPreviousKey);
    EXPECT_EQ(notice(), "Slot 10: empty");
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 10 is empty.");
}

TEST_F(StateSlots, TheMessageLogHoldsTheGameAndItsSoundStill)
{
    game.audio.take();
    game.runSeconds(0.5);
    ASSERT_FALSE(game.audio.take().empty());

    game.tap(kLogKey);
    ASSERT_TRUE(game.screen().IsMessageLogOpen());
    const PlayTime time = game.kernel().playTime;
    const u32 starts = game.runner().programStarts();
    game.audio.take();
    game.runSeconds(1);
    EXPECT_EQ(game.kernel().playTime, time);
    EXPECT_EQ(game.runner().programStarts(), starts);
    EXPECT_TRUE(game.audio.take().empty());
    // Nothing of the slots is done meanwhile.
    game.tap(kNextKey);
    EXPECT_EQ(notice(), "");

    game.tap(kLogKey);
    EXPECT_FALSE(game.screen().IsMessageLogOpen());
    game.runSeconds(0.5);
    EXPECT_NE(game.kernel().playTime, time);
    EXPECT_FALSE(game.audio.take().empty());
}

TEST_F(StateSlots, ALoadedStatePlaysOnWhereTheGameHadStopped)
{
    // The sample's first map is not on its disc yet, so the game stops when the movie hands over to the field.
    ASSERT_TRUE(game.runUntil([&] { return game.runner().state() == RunnerState::Stopped; }));
    game.log.take(LogLevel::Error);
    ASSERT_NE(game.noticeText(), "");
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "");

    // A state that asks for the opening movie again.
    SaveState state;
    state.request = ProgramRequest(0);
    state.request.nextProgram = ProgramId::Movie;
    state.game.frameCounter = 216000 + 3600 * 5;
    home.write("data/Corvath/States/Slot 1.state", writeSaveState(state));
    game.tap(kNextKey);
    game.tap(kPreviousKey);
    EXPECT_EQ(notice(), "Slot 1: 1:05");
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Loaded slot 1.");
    EXPECT_EQ(game.noticeText(), "");
    EXPECT_EQ(game.runner().state(), RunnerState::Running);
    EXPECT_EQ(game.runner().programId(), ProgramId::Movie);
    EXPECT_THAT(game.log.take(LogLevel::Log), testing::Contains("Save state slot 1 loaded"));
}

TEST_F(StateSlots, AStateThatCannotStartRestartsTheGame)
{
    ASSERT_TRUE(game.runUntil([&] { return game.runner().state() == RunnerState::Stopped; }));
    game.log.take(LogLevel::Error);
    home.write("data/Corvath/States/Slot 1.state", writeSaveState(SaveState{}));
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 needs other game files.");
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::Contains(testing::StartsWith("Slot 1 needs other game files.: the kernel's debug menu")));
    EXPECT_EQ(game.runner().state(), RunnerState::BootNotice);
    EXPECT_EQ(game.noticeText(), "");
}

TEST_F(StateSlots, ADamagedStateIsRefusedAndTheGameGoesOn)
{
    Bytes file = writeSaveState(SaveState{});
    file.back() ^= 1;
    home.write("data/Corvath/States/Slot 1.state", file);
    const u32 starts = game.runner().programStarts();
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 can't be read.");
    EXPECT_EQ(game.runner().programStarts(), starts);
    EXPECT_EQ(game.runner().programId(), ProgramId::Movie);
    game.log.take(LogLevel::Warning);
}

} // namespace
} // namespace corvath::test
