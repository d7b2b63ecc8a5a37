/*
 * Plays movies step by step and checks their frame numbers, subtitles, sound peaks and endings.
 * The Movie program is driven through the fixture's begin, step and renderPeak, so a test itself
 * sets how much sound is rendered for each step. The last two tests drive a movie stream and a
 * field movie directly. Changes to the kernel's request carry over to the next begin within a
 * test.
 */
#include "Game/Movies.h"
#include "Game/Sounds.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "field/FieldMovie.h"
#include "field/state/FieldDepartures.h"
#include "movieprogram/MovieProgram.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"

#include <algorithm>

namespace corvath::test {
namespace {

// Members are destroyed last to first, so the program goes before the games whose kernel it was
// made from, and those go before the sound and the disc.
struct MoviePlayback : testing::Test {
    static constexpr size_t kVblankFrames = 737;

    // Disc 1 uses the fixture's game with its sound; any other number boots a new game in `other`,
    // which is not handed that sound.
    void begin(int disc = 1) { program = createMovieProgram(*(disc == 1 ? game : other.emplace(2)).kernel).value(); }
    const MovieStream& stream() const { return *static_cast<MovieProgram&>(*program).stream(); }
    bool running() const { return program->status() == ProgramStatus::KeepRunning; }
    void step(PadButtons held = {}) { ASSERT_OK(program->runFrame(std::array{PadSample{held}})); }

    // Gives the largest signed sample of both channels, not the largest magnitude: a wave wholly
    // below zero has a negative peak.
    s16 renderPeak(size_t frames = kVblankFrames)
    {
        std::vector<s16> out(2 * frames);
        sound->core()->render(out);
        return *std::ranges::max_element(out);
    }

    sample::OpenedDisc disc = openSampleDisc();
    std::unique_ptr<GameSound> sound = startGameSound(disc.image).value();
    BootedGame game{disc, sound.get()};
    std::optional<BootedGame> other;
    std::unique_ptr<Program> program;
};

/// How much of the opening's gold title lies in the box of its n-th letter, 12 x 30 pixels from (30 + 19 n, 24).
int titleInkOfLetter(const sample::MoviePicture& picture, int n)
{
    // Each pixel adds 0 or 1, so a box holds 0 to 360. Letter 13 ends at x = 288, so the picture
    // must be at least 289 pixels wide and 54 high.
    int ink = 0;
    for (int y = 24; y < 54; ++y)
        for (int x = 30 + 19 * n; x < 42 + 19 * n; ++x) {
            const sample::Light& light = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            ink += light.red > 200 && light.green > 170 && light.blue > 90 && light.blue < 200;
        }
    return ink;
}

// The title's letters all stand whole by the time the subtitle comes, so that no first letter stands alone over it.
TEST(MovieTitle, StandsWholeWhenTheSubtitleComes)
{
    const sample::MoviePicture frame = sample::drawOpeningFrame(sample::kOpeningSubtitleFrame);
    const int first = titleInkOfLetter(frame, 0); // the H
    const int last = titleInkOfLetter(frame, 13); // the T
    const int letterBefore = titleInkOfLetter(sample::drawOpeningFrame(sample::kOpeningFrames - 8), 13);
    EXPECT_GT(first, 20);
    EXPECT_GE(last, letterBefore * 9 / 10);
}

TEST_F(MoviePlayback, StaysInStepWithASlowAudioDeviceAndShowsItsSubtitle)
{
    sound->core()->outputLatency = 0;
    begin();
    s16 peak = 0;
    // Each step gets 700 sample frames instead of 737, so a movie that counted steps would run
    // ahead of its sound. With 5,880 rendered, 5,880 / 2,940 + 1 = 3, and frames 2 to 4 pass.
    for (int rendered = 700; running(); rendered += 700) {
        peak = std::max(peak, renderPeak(700));
        step();
        const u32 frame = stream().frameNumber();
        ASSERT_NEAR(frame, rendered / 2940 + 1, 1);
        ASSERT_EQ(stream().subtitle() != nullptr, frame >= 16 && frame < 60) << frame;
    }
    EXPECT_GT(peak, 2000);
    EXPECT_EQ(stream().frameNumber(), 66u);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(program->runFrame({}).error(), "the Movie program has ended");
}

TEST_F(MoviePlayback, ANewPressFadesTheSoundAndSkips)
{
    begin();
    // Start is down from the very first step and stays down, which must not count as a press.
    for (int n = 0; n < 60; ++n, renderPeak())
        step(PadButton::Start);
    step(PadButton::Circle);
    const s16 loud = renderPeak();
    for (int n = 0; n < 3; ++n, renderPeak())
        step(PadButton::Cross);
    // Three steps with Cross bring the peak below half of the one after Circle. The movie still
    // runs after one more step and ends on the next.
    EXPECT_LT(renderPeak(), loud / 2);
    step();
    EXPECT_TRUE(running());
    step();
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
}

TEST_F(MoviePlayback, FollowsTheRequest)
{
    begin(2);
    step(PadButtons{PadButton::Start, PadButton::Select, PadButton::L1, PadButton::R1});
    EXPECT_EQ(program->status(), ProgramStatus::RestartConsole);

    ProgramRequest& request = game.kernel->request;
    request.movieKind |= ProgramRequest::kMovieHasExtra;
    request.movieExtra = 6;
    request.movieFlag = 1;
    begin();
    // Start goes down anew on every odd step, yet the movie must reach frame 6, the value of
    // movieExtra: under this request a press does not skip.
    for (int n = 0; running(); ++n)
        step(n % 2 ? PadButtons(PadButton::Start) : PadButtons());
    EXPECT_EQ(stream().frameNumber(), 6u);

    request.movieNumber = 99;
    begin();
    EXPECT_FALSE(running());
    request.movieKind = 3;
    EXPECT_EQ(createMovieProgram(*game.kernel).error(),
              "the Movie program: movie 99 of kind 3 is read from a layout of the disc the retail game does not have");
}

TEST_F(MoviePlayback, ADataOnlyImagePlaysSilently)
{
    Bytes raw;
    const MovieExtent extent = disc.index.movieExtent(sample::kFieldMovie).value();
    for (u32 n = 0; n < extent.sectorCount; ++n)
        std::ranges::copy(*disc.image.readRawSector(extent.firstSector + n), std::back_inserter(raw));
    // The new image holds nothing but the movie, so its extent starts at sector 0 and not at the
    // disc's firstSector.
    const DiscImage iso = makeDiscImage(sample::makeMemorySource(sample::dataOnlyImage(raw)), 2048, 0);
    MovieStream movie(iso, {0, extent.sectorCount}, {.lastFrame = 15}, sound->core().get());
    // Counting starts at 1 because the advance that ends the movie skips the increment. 14 x 3.99
    // = 55.86, so the 56th call ends it.
    int vblanks = 1;
    for (; *movie.advance(); ++vblanks)
        ASSERT_EQ(renderPeak(), 0);
    EXPECT_EQ(vblanks, 56) << "14 frames of 3.99 vertical blanks";
}

TEST_F(MoviePlayback, AFieldMovieFiresItsCuesLoopsAndTellsOfAWaitPastItsEnd)
{
    const MovieCueSets cues{{{{2, static_cast<u8>(sample::Sound::Brook), 4}}}};
    FieldMovieRequest request{.movie = sample::kFieldMovie, .firstFrame = 3, .lastFrame = 20, .cueSet = 0};
    auto movie = startFieldMovie(*game.kernel, request, cues).value();
    // Four vertical blanks make one picture here, from 3 to 4. The cue set at 2 is still silent at
    // frame 4 and sounds at 5, which is 3 + 2.
    EXPECT_EQ(*advanceFieldMovie(*movie, 4), 4u);
    EXPECT_EQ(sound->gameSoundService()->effectVoices(), 0u);
    EXPECT_EQ(*advanceFieldMovie(*movie, 4), 5u);
    EXPECT_NE(sound->gameSoundService()->effectVoices(), 0u);
    EXPECT_EQ(advanceFieldMovie(*movie, 60).error(),
              "the field's movie 0 ends at frame 15, before the frame 20 the field waits for");
    // Destroying the movie must also silence the effect voices that its cue started.
    movie.reset();
    EXPECT_EQ(sound->gameSoundService()->effectVoices(), 0u);

    request.lastFrame = 5;
    request.loops = true;
    movie = startFieldMovie(*game.kernel, request, cues).value();
    // Frames 3 to 5 repeat, so the pictures after 4, 8, 12 and 16 blanks are 4, 5, 3 and 4. After
    // the stop request frame 4 stays, though five more blanks would have reached 5.
    EXPECT_EQ(*advanceFieldMovie(*movie, 16), 4u);
    movie->requestStop();
    EXPECT_EQ(*advanceFieldMovie(*movie, 5), 4u);
    EXPECT_TRUE(movie->stream().finished());
}

} // namespace
} // namespace corvath::test
