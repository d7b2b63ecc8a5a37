// What the Menu's benchmarks and its modules' stand on: the sample disc, its Menu files and a game with the sample's
// party, the services that point at them, and how an opening and a frame are measured against their budgets.
#pragma once

#include "AllocationCount.h"
#include "Support/SampleDiscs.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"
#include "menu/base/MenuModule.h"
#include "menufiles/MenuLoader.h"

#include <benchmark/benchmark.h>

namespace bench {

/// What a frame of the Menu or of a module may cost.
constexpr double kMenuFrameBudgetMicroseconds = 300;

/// The sample disc's Menu files and a game with the sample's party of three, `characters` joined and available.
struct SampleMenu {
    explicit SampleMenu(corvath::u16 characters = 0x7)
    {
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(characters);
        game.setAvailableCharacters(characters);
    }

    /// False, with the benchmark skipped, when the sample's Menu files cannot be read.
    bool ready(benchmark::State& measure) const
    {
        if (files.failed())
            measure.SkipWithError(files.error().c_str());
        return !files.failed();
    }

    corvath::MenuServices services() { return servicesOver(*files); }

    /// The services with `menuFiles` in place of the ones read once; the disc is there for the gear shop's models.
    corvath::MenuServices servicesOver(const corvath::MenuFiles& menuFiles)
    {
        return {.disc = &disc.image,
                .fileIndex = &disc.index,
                .menuFiles = &menuFiles,
                .gameState = &game,
                .randomSeed = &seed,
                .pad = &pad};
    }

    sample::OpenedDisc disc = corvath::test::openSampleDisc();
    corvath::Result<corvath::MenuFiles> files = corvath::loadMenuFiles(disc.image, disc.index, disc.executable);
    corvath::Pad pad;
    corvath::GameState game;
    corvath::u32 seed = 1;
};

/// Times the opening of a module: the Menu's files read from the disc and parsed, the module built and its first
/// frame run.
template <typename Module>
void measureOpening(benchmark::State& measure, SampleMenu& parts, corvath::MenuRequest request, double budget)
{
    for (auto _ : measure) {
        corvath::Result<corvath::MenuFiles> files =
            corvath::loadMenuFiles(parts.disc.image, parts.disc.index, parts.disc.executable);
        if (files.failed())
            return measure.SkipWithError(files.error().c_str());
        Module module(parts.servicesOver(*files), request);
        corvath::MenuScreen top = module.start();
        top.resume();
        if (module.failed)
            return measure.SkipWithError(module.errorText.c_str());
        benchmark::DoNotOptimize(module.frameOutput.primitives.data());
    }
    measure.counters["budget_us"] = budget;
}

/// Resumes the module's screens once an iteration, counting what a frame allocates and the primitives it leaves.
inline void measureFrames(benchmark::State& measure, corvath::MenuModule& module)
{
    size_t count = 0;
    for (auto _ : measure) {
        const size_t before = allocations;
        module.resumeHandle.resume();
        count += allocations - before;
        benchmark::DoNotOptimize(module.frameOutput.primitives.data());
    }
    measure.counters["primitives"] = static_cast<double>(module.frameOutput.primitives.size());
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kMenuFrameBudgetMicroseconds;
}

/// Starts the module's top screen and runs it `frames` frames on, to the state measured; then measures its frames.
inline void measureFramesAfter(benchmark::State& measure, corvath::MenuModule& module, corvath::MenuScreen top,
                               corvath::s32 frames)
{
    top.resume();
    for (corvath::s32 frame = 0; frame < frames; ++frame)
        module.resumeHandle.resume();
    measureFrames(measure, module);
}

} // namespace bench
