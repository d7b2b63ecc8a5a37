#include "Playthrough/Harness/Playthrough.h"
#include "sound/SoundCore.h"
#include "sound/driver/SoundDriverState.h"

#include <algorithm>
#include <cstdlib>

namespace corvath::test {
namespace {

using namespace testing;

/// The boot notice and the movie have a tune; by then it is well under way.
constexpr double kTunePlays = 3;
/// When the opening movie hands over to the Field.
constexpr double kMovieEnds = 6.9;

class Sound : public Test {
protected:
    void Start()
    {
        game.start();
        game.runSeconds(kTunePlays);
        game.audio.take();
    }
    int PlayFrames() { return game.kernel().playTime.seconds * 60 + game.kernel().playTime.frames; }
    /// How far the game got in that time, and how loud it was.
    std::pair<int, double> Run(double seconds)
    {
        const int before = PlayFrames();
        game.runSeconds(seconds);
        return {PlayFrames() - before, loudness(game.audio.take())};
    }
    void Focus(bool focused)
    {
        game.send(platform::FocusEvent{focused});
        game.runFrames(1);
        game.audio.take();
    }

    // Without a window nothing pauses: nobody can see it.
    Playthrough game{{.discs = {1}}};
};

TEST_F(Sound, InTheBackgroundTheGameAndItsSoundPauseAsTheSettingsSay)
{
    Start();
    const auto [framesInFront, loudInFront] = Run(0.5);
    EXPECT_NEAR(framesInFront, 30, 2);
    EXPECT_GT(loudInFront, 50);

    Focus(false);
    EXPECT_EQ(Run(0.5), std::pair(0, 0.0));
    Focus(true);
    EXPECT_NEAR(Run(0.5).first, 30, 2);

    game.changeSettings([](PlayerSettings& settings) { settings.display.pauseInBackground = false; });
    Focus(false);
    const auto [framesBehind, loudBehind] = Run(0.5);
    EXPECT_NEAR(framesBehind, 30, 2);
    EXPECT_EQ(loudBehind, 0);
    game.changeSettings([](PlayerSettings& settings) { settings.sound.inBackground = true; });
    game.runFrames(1);
    game.audio.take();
    EXPECT_GT(Run(0.5).second, 50);
}

TEST_F(Sound, WithNoDeviceTheGameAndItsSoundKeepTime)
{
    game.audio.hasDevice = false;
    game.start();
    EXPECT_THAT(game.log.take(platform::LogLevel::Warning), Contains(HasSubstr("The game is silent")));
    // The sound driver ticks 44,100 x 96 / 17,641 times a second, pumped by the frames.
    const auto ticks = [&] { return lockSoundDriver(*game.kernel().soundCore())->state().tickCount; };
    const u32 before = ticks();
    game.runSeconds(2);
    EXPECT_NEAR(ticks() - before, 2 * 44100.0 * 96 / 17641, 2);

    const auto moviePlays = [&] {
        return game.runner().state() == RunnerState::Stopped ||
               (game.runner().state() == RunnerState::Running && game.runner().programId() != ProgramId::Movie &&
                game.runner().programStarts() > 1);
    };
    ASSERT_TRUE(game.runUntil(moviePlays, 20));
    EXPECT_NEAR(game.clock.now(), kMovieEnds, 0.2);
    game.log.take(platform::LogLevel::Error);
}

TEST_F(Sound, WithNoDeviceAQuickLoadDoesNotSaySoAgain)
{
    game.audio.hasDevice = false;
    game.start();
    EXPECT_THAT(game.log.take(platform::LogLevel::Warning), Contains(HasSubstr("The game is silent")));
    ASSERT_TRUE(game.startNewGame());
    const platform::Key save{"F5"}, load{"F9"};
    ASSERT_TRUE(game.runUntil([&] {
        game.tap(save);
        return game.screen().StateNoticeText() == "Saved to slot 1.";
    }));
    game.tap(load);
    ASSERT_EQ(game.screen().StateNoticeText(), "Loaded slot 1.");
    EXPECT_THAT(game.log.take(platform::LogLevel::Warning), Not(Contains(HasSubstr("The game is silent"))));
}

/// The largest step between two neighbouring samples of either side.
int largestStep(std::span<const s16> samples)
{
    int largest = 0;
    for (size_t n = 2; n < samples.size(); ++n)
        largest = std::max(largest, std::abs(samples[n] - samples[n - 2]));
    return largest;
}

TEST(SoundOfTheSquare, ItsTuneGoesRoundWithoutAClick)
{
    // A key-on starts a voice's envelope again from 0. A flute note that is keyed on while the last one still
    // sounds near its held level steps the wave by up to 7,273 in one sample; the steepest of the tune's own waves,
    // its bright bells and harps among them, steps by about half of that.
    constexpr int kClick = 5000;
    // Sixteen bars of three beats at 96 a minute.
    constexpr double kOneRound = 16 * 3 * 60.0 / 96;

    Playthrough game{{.window = false}};
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.runSeconds(1);
    game.audio.take();
    game.runSeconds(kOneRound);
    const std::vector<s16> tune = game.audio.take();
    EXPECT_GT(loudness(tune), 1000);
    EXPECT_LT(largestStep(tune), kClick);
}

} // namespace
} // namespace corvath::test
