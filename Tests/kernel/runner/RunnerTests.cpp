#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "kernel/runner/FramePacer.h"

#include <cmath>

namespace corvath::test {
namespace {

using enum PadButton;

/// Answers what the test tells it to, and remembers the samples of its last frame.
struct ScriptedProgram : Program {
    // Notes how many pad entries are waiting at the moment of creation, so a test can tell whether
    // old input was cleared before the program started.
    explicit ScriptedProgram(Kernel& kernel) : kernel(kernel), queuedAtStart(kernel.pad.count()) {}

    s32 vblanksPerFrame() const override { return frameLength; }
    ProgramStatus status() const override { return answer; }
    SpeedRule speedRule() const override { return rule; }
    // Steps the kernel one vertical blank per sample, so the frame counter moves on even when the
    // outcome is a failure. The samples are copied because the span is not kept past the call.
    Outcome runFrame(std::span<const PadSample> samples) override
    {
        seen.assign(samples.begin(), samples.end());
        for (const PadSample& sample : samples)
            kernel.stepVblank(sample);
        return outcome;
    }

    // The kernel's request says where to go and the status says that it is time; the runner needs
    // both.
    void handOverTo(ProgramId next)
    {
        kernel.request.nextProgram = next;
        answer = ProgramStatus::StartRequested;
    }

    Kernel& kernel;
    s32 queuedAtStart;
    s32 frameLength = 2;
    ProgramStatus answer = ProgramStatus::KeepRunning;
    SpeedRule rule = SpeedRule::Normal;
    Outcome outcome;
    std::vector<PadSample> seen;
};

Result<std::unique_ptr<Program>> makeScripted(Kernel& kernel)
{
    return std::make_unique<ScriptedProgram>(kernel);
}

// A program without an entry here cannot be started, which the refusal tests rely on.
const ProgramFactories kScripted{{ProgramId::Field, makeScripted}, {ProgramId::Movie, makeScripted}};

// Only for use while the field program is running, as the pointer is not checked.
ScriptedProgram& field(const BootedGame& game)
{
    return *game.runner->fieldProgram<ScriptedProgram>();
}

TEST(Runner, ShowsTheNoticeThenTheDiscsOpeningMovieThenTheField)
{
    for (const auto& [disc, movieNumber] : {std::pair{1, 16}, {2, 7}}) {
        BootedGame game(disc);
        ASSERT_OK(game.startWithBootNotice(kScripted));
        ProgramRunner& runner = *game.runner;

        // The reset buttons hold the notice back, and the frame that finds them released does not count.
        ASSERT_OK(game.runFrames(20, {Start, Select, L1, R1}));
        ASSERT_OK(game.runFrames(1 + 142));
        ASSERT_EQ(runner.state(), RunnerState::BootNotice);
        EXPECT_EQ(runner.bootNotice()->count, 142);

        // The notice ends at its 143rd counted frame, and the movie is created within that same
        // frame.
        ASSERT_OK(game.runFrames(1));
        auto* movie = runner.movieProgram<ScriptedProgram>();
        ASSERT_TRUE(movie);
        EXPECT_FALSE(runner.bootNotice() || runner.fieldProgram<ScriptedProgram>());
        EXPECT_EQ(game.kernel->request.movieNumber, movieNumber);
        // The notice's frames last one blank each: 20 held, 1 for the release and 143 counted make
        // 164.
        EXPECT_EQ(game.kernel->gameState.frameCounter, 164u);
        EXPECT_EQ(movie->queuedAtStart, 0);

        movie->handOverTo(game.kernel->request.afterMovie);
        ASSERT_OK(game.runFrames(1));
        EXPECT_EQ(runner.programId(), ProgramId::Field);
        EXPECT_EQ(runner.programStarts(), 2u);
        // Starting a program resets the request to the debug menu, so a program that asks to be
        // followed without naming a successor ends in that menu's error.
        EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::DebugMenu);
    }
}

TEST(Runner, SaysWhyAProgramCannotStart)
{
    ProgramFactories factories = kScripted;
    factories[ProgramId::Arena] = [](Kernel&) -> Result<std::unique_ptr<Program>> { return failure("no arena"); };
    const std::pair<int, std::string> cases[] = {
        {0, "the kernel's debug menu is not run yet: the last program named none to follow it"},
        {2, "the Battle program is not run yet"},
        {4, "no arena"},
        {5, "the Menu program is not run yet: mode 16 on its own"},
        {7, "an unknown program is not run yet"},
    };
    BootedGame game;
    game.kernel->request.menuMode = 16;
    for (const auto& [id, sentence] : cases) {
        // The sentence must be the same whether the program is asked for at the start or by a
        // running one. A factory's own error, "no arena", is passed on unchanged.
        EXPECT_EQ(game.start(ProgramId(id), factories).error(), sentence);
        ASSERT_OK(game.start(ProgramId::Field, factories));
        field(game).handOverTo(ProgramId(id));
        EXPECT_EQ(game.runFrames(1).error(), sentence);
        EXPECT_EQ(game.runner->state(), RunnerState::Stopped);
        EXPECT_FALSE(game.runner->program());
    }
}

TEST(Runner, PassesOverAProgramThatIsDoneAsItStarts)
{
    ProgramFactories factories = kScripted;
    factories[ProgramId::Movie] = [](Kernel& kernel) -> Result<std::unique_ptr<Program>> {
        auto movie = std::make_unique<ScriptedProgram>(kernel);
        movie->handOverTo(ProgramId::Field);
        return movie;
    };
    BootedGame game;
    // The movie is already done when it is created, so the runner moves on to the field before any
    // frame, and both starts are counted.
    ASSERT_OK(game.start(ProgramId::Movie, factories));
    EXPECT_EQ(game.runner->programId(), ProgramId::Field);
    EXPECT_EQ(game.runner->programStarts(), 2u);
}

TEST(Runner, RunsNothingAfterAFailureOrARestartRequest)
{
    BootedGame game;
    ASSERT_OK(game.start(ProgramId::Field, kScripted));
    // A frame with the wrong number of samples is refused without stopping the runner.
    EXPECT_EQ(game.runner->runFrame({}).error(), "the game's frame lasts 2 vertical blanks, not 0");
    EXPECT_EQ(game.runner->state(), RunnerState::Running);

    field(game).outcome = failure("the map is broken");
    EXPECT_EQ(game.runFrames(1).error(), "the map is broken");
    EXPECT_OK(game.runFrames(3));
    EXPECT_EQ(game.runner->runFrame(std::vector<PadSample>(2)).error(),
              "the game's frame lasts 1 vertical blanks, not 2");
    EXPECT_EQ(game.runner->error(), "the map is broken");
    // The failing frame had stepped its two blanks before it returned, and the frames after it
    // step none. A stopped runner asks for one blank a frame instead of the program's two.
    EXPECT_EQ(game.kernel->gameState.frameCounter, 2u);

    ASSERT_OK(game.start(ProgramId::Field, kScripted));
    field(game).answer = ProgramStatus::RestartConsole;
    EXPECT_OK(game.runFrames(3));
    EXPECT_EQ(game.runner->state(), RunnerState::RestartAsked);
    EXPECT_TRUE(game.runner->program());
    // One more frame of two blanks ran before the restart request was seen. Unlike a failure, the
    // request keeps the program in place.
    EXPECT_EQ(game.kernel->gameState.frameCounter, 4u);
}

TEST(Runner, HandsTheSecondPortsSamplesToTheFramesVerticalBlanks)
{
    BootedGame game;
    ASSERT_OK(game.start(ProgramId::Field, kScripted));
    const PadSample first[] = {{Up}, {Up}};
    const PadSample second[] = {{Cross}, {Circle}};
    // Each call removes one entry, so successive calls read successive blanks. Index 1 is the
    // second port.
    const auto secondPortHeld = [&] { return game.kernel->pad.popEntry().value()[1].held; };
    ASSERT_OK(game.runner->runFrame(first, second));
    EXPECT_EQ(secondPortHeld(), GameButton::Cross);
    EXPECT_EQ(secondPortHeld(), GameButton::Circle);
    // A frame that brings none finds the second port neutral.
    ASSERT_OK(game.runner->runFrame(first));
    EXPECT_EQ(secondPortHeld(), GameButtons{});
    EXPECT_EQ(secondPortHeld(), GameButtons{});
}

struct GameSpeed : testing::Test {
    void SetUp() override
    {
        settings.balance.explorationFastForward = true;
        ASSERT_OK(game.start(ProgramId::Field, kScripted));
        field(game).rule = SpeedRule::Exploration;
    }

    /// The multiplier after the buttons have been released and then held for a frame.
    s32 press(PadButtons buttons)
    {
        EXPECT_OK(game.runFrames(1));
        EXPECT_OK(game.runFrames(1, buttons));
        return game.runner->speedMultiplier(settings);
    }

    PadButtons seen() const { return field(game).seen.back().buttons; }

    BootedGame game;
    PlayerSettings& settings = game.kernel->liveSettings();
};

TEST_F(GameSpeed, TheShoulderButtonsChooseItAndAreHiddenFromTheProgram)
{
    ASSERT_OK(game.runFrames(1, R1));
    EXPECT_EQ(game.runner->speedChoice(), 0) << "held from the start";

    const struct {
        PadButtons pressed;
        s32 multiplier;
        PadButtons seen;
    } steps[] = {
        {{R1, Up}, 2, Up}, {{L1, R1}, 2, {}}, {{Start, Select, L1, R1}, 2, {Start, Select, L1, R1}},
        {R1, 4, {}},       {R1, 4, {}},       {L1, 2, {}},
        {L1, 1, {}},       {L1, 1, {}},
    };
    // The speeds are 1, 2 and 4, and presses past either end change nothing. R1 is hidden while Up
    // gets through, both shoulders together cancel out, and the four reset buttons reach the
    // program untouched.
    for (const auto& step : steps) {
        EXPECT_EQ(press(step.pressed), step.multiplier);
        EXPECT_EQ(seen(), step.seen);
    }
}

TEST_F(GameSpeed, TheChoiceRestsWhileItMayNotApply)
{
    ASSERT_EQ(press(R1), 2);
    field(game).rule = SpeedRule::Normal;
    // Under a rule without fast forward the button belongs to the program and the choice is left
    // alone, so returning to exploration gives 2 again with no press. Switching the setting off
    // clears the choice itself.
    EXPECT_EQ(press(R1), 1);
    EXPECT_EQ(seen(), R1);

    field(game).rule = SpeedRule::Battle;
    settings.game.battleSpeed = BattleSpeed::Quadruple;
    EXPECT_EQ(press(L1), 4);
    EXPECT_EQ(seen(), L1);

    field(game).rule = SpeedRule::Exploration;
    EXPECT_EQ(press({}), 2);
    settings.balance.explorationFastForward = false;
    EXPECT_EQ(press(R1), 1);
    EXPECT_EQ(game.runner->speedChoice(), 0);

    // The harness refuses a frame length that no program asks for, so this one is handed its empty frame itself.
    field(game).frameLength = 0;
    EXPECT_OK(game.runner->runFrame({})) << "a frame without samples has no last one";
}

TEST_F(GameSpeed, FastForwardLeavesThePlayTimeReal)
{
    FramePacer pacer;
    game.kernel->setVblanksPerFrame(4);
    field(game).frameLength = 1;
    for (int frame = 0; frame < 600; ++frame)
        ASSERT_OK(game.runFrames(stepFramePacer(pacer, 1.0 / 60, 4)));
    // Ten seconds make 598 blanks, which is 9 x 60 + 58, although the game stepped about four
    // times as many.
    EXPECT_EQ(game.kernel->playTime, (PlayTime{58, 9})) << "ten seconds at 59.8173 to the second";
}

TEST(FramePacer, CarriesTheFractionAndDropsWhatIsOverItsCap)
{
    FramePacer pacer;
    // A blank lasts about 0.01672 seconds, so 0.05 holds two and leaves 0.01656. Negative time, a
    // speed of zero or less and NAN give 0 and leave that remainder as it was, so another 0.001 is
    // enough for one more blank.
    EXPECT_EQ(stepFramePacer(pacer, 0.05, 1), 2);
    for (const auto& [seconds, speed] : {std::pair{-1.0, 1.0}, {1, 0}, {1, -2}, {NAN, 1}, {1, NAN}})
        EXPECT_EQ(stepFramePacer(pacer, seconds, speed), 0);
    EXPECT_NEAR(pacer.remainder, 0.01656, 1e-5);
    EXPECT_EQ(stepFramePacer(pacer, 0.001, 1), 1);

    // The cap is four blanks times the speed. Time beyond it is dropped, not owed, so a long pause
    // is not followed by a rush of frames.
    for (const auto& [speed, cap] : {std::pair{1, 4}, {2, 8}, {4, 16}}) {
        EXPECT_EQ(stepFramePacer(pacer, 1, speed), cap);
        EXPECT_LT(pacer.remainder, pacer.period);
    }

    // Whole periods to the last bit leave nothing over.
    FramePacer exact{.period = 1.0 / 64};
    EXPECT_EQ(stepFramePacer(exact, 2.0 / 64, 1), 2);
    EXPECT_EQ(exact.remainder, 0.0);

    // Where the division rounds across a whole number the remainder still decides: five periods a hair short make
    // four, at speed 2; and 975 periods that the division puts a hair below 975 make 975, at speed 256.
    for (const auto& [seconds, speed, vblanks] :
         {std::tuple{0x1.56602c57a4b0dp-5, 2.0, 4}, {0x1.04cb41c6c272bp-4, 256.0, 975}}) {
        FramePacer rounded;
        EXPECT_EQ(stepFramePacer(rounded, seconds, speed), vblanks) << speed;
        EXPECT_GE(rounded.remainder, 0.0) << speed;
        EXPECT_LT(rounded.remainder, rounded.period) << speed;
    }
}

} // namespace
} // namespace corvath::test
