// A booted kernel in one call, with the disc that it reads. A test folder that uses it LINKS SampleGame, and for the
// sample discs NEEDS SampleGames.
//
//     BootedGame game;                    // the sample game's disc 1; BootedGame game(2) for the other
//
//     sample::DiscBuilder disc = bootableDisc();
//     disc.addFile(4, 167, picture);
//     BootedGame own(disc);
//     ASSERT_OK(own.start(ProgramId::Field));
//     ASSERT_OK(own.runFrames(30, PadButton::Up));
#pragma once

#include "Game/SampleGame.h"
#include "Support/SampleDiscs.h"
#include "boot/BootLoader.h"
#include "disc/identity/DiscIdentity.h"
#include "kernel/Kernel.h"
#include "kernel/Program.h"
#include "kernel/runner/ProgramRunner.h"

namespace corvath::test {

/// Holds what the boot reads, and nothing else.
inline sample::DiscBuilder bootableDisc(int discNumber = 1)
{
    sample::DiscBuilder disc(discNumber);
    sample::addBootData(disc);
    return disc;
}

/// A frame's pad samples, each `held`. A game value sizes them, so a length that no program asks for is refused
/// rather than allocated.
inline Result<std::vector<PadSample>> padSamplesFor(s32 vblanks, PadSample held = {})
{
    if (vblanks < 1 || vblanks > kLongestFrame)
        return failure("the game's frame lasts ", vblanks, " vertical blanks, which no program asks for");
    return std::vector<PadSample>(static_cast<size_t>(vblanks), held);
}

/// A disc that does not boot throws its sentence, which fails the test.
struct BootedGame {
    explicit BootedGame(int sampleDiscNumber = 1, GameSound* sound = nullptr)
        : BootedGame(openSampleDisc(sampleDiscNumber), sound)
    {
    }
    explicit BootedGame(const sample::DiscBuilder& builder, GameSound* sound = nullptr)
        : BootedGame(builder.open(), sound)
    {
    }
    BootedGame(sample::OpenedDisc opened, GameSound* sound)
        : disc(std::move(opened)), kernel(sample::require(bootKernel(disc.image, disc.index, disc.executable,
                                                                     sample::require(identifyDisc(disc.image)), sound)))
    {
    }
    /// The kernel points at the disc.
    BootedGame(BootedGame&&) = delete;

    /// Makes `runner`, as the application does.
    Outcome startWithBootNotice(ProgramFactories factories = gameProgramFactories())
    {
        CORVATH_ASSIGN(runner, ProgramRunner::createWithBootNotice(*kernel, disc.executable, std::move(factories)));
        return {};
    }

    /// Makes `runner` with that program already running.
    Outcome start(ProgramId program, ProgramFactories factories = gameProgramFactories())
    {
        kernel->request.nextProgram = program;
        CORVATH_ASSIGN(runner, ProgramRunner::createForSaveState(*kernel, std::move(factories)));
        return {};
    }

    /// Frames of whatever length the running program asks for.
    Outcome runFrames(int count, PadButtons held = {})
    {
        for (int frame = 0; frame < count; ++frame) {
            CORVATH_TRY(samples, padSamplesFor(runner->vblanksPerFrame(), {held}));
            CORVATH_CHECK(runner->runFrame(samples));
        }
        return {};
    }

    sample::OpenedDisc disc;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<ProgramRunner> runner;
};

} // namespace corvath::test
