// A whole battle of the sample game, fought through the Battle program's rules with a stage that shows nothing, and
// again through the game's own show and HUD: from the start transition to the outcome, against the console's 59.8
// frames a second, and a frame's cost. The boot is not timed.
#include "AllocationCount.h"
#include "Game/BattleScenes.h"
#include "battleprogram/support/SampleBattleDriver.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kVblanksPerSecond = 59.8173;

/// `inGame`: through the game's presentation, whose show takes the turns' records.
void fightTheFieldRats(benchmark::State& measure, bool inGame)
{
    u64 vblanks = 0, frames = 0;
    size_t allocations = 0;
    for (auto _ : measure) {
        measure.PauseTiming();
        testing::SampleBattleDriver driver(sample::fieldRatsBattle());
        driver.showStandsIn = !inGame;
        measure.ResumeTiming();
        const size_t before = bench::allocations;
        Result<std::unique_ptr<BattleProgram>> program = inGame ? driver.startInGame() : driver.start();
        if (!program.ok())
            return measure.SkipWithError(program.error().c_str());
        const Result<u32> fought = driver.fightUntilTheEnd(**program, {PadButton::Circle});
        if (!fought.ok() || (*program)->status() != ProgramStatus::StartRequested)
            return measure.SkipWithError("the battle did not end");
        vblanks += driver.vblanksRun;
        frames += *fought;
        allocations += bench::allocations - before;
        measure.PauseTiming();
        program->reset();
        measure.ResumeTiming();
    }
    measure.counters["vblanks"] = static_cast<double>(vblanks) / static_cast<double>(measure.iterations());
    // The battle's own seconds for each second it takes here.
    measure.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(vblanks) / kVblanksPerSecond, benchmark::Counter::kIsRate);
    measure.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(measure.iterations());
    // Seconds for each of the driver's steps: a frame of the program, or a press and a frame after it.
    measure.counters["per_step"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fieldRatsEncounter(benchmark::State& measure)
{
    fightTheFieldRats(measure, false);
}

void fieldRatsEncounterInGame(benchmark::State& measure)
{
    fightTheFieldRats(measure, true);
}

BENCHMARK(fieldRatsEncounter)->Unit(benchmark::kMillisecond);
BENCHMARK(fieldRatsEncounterInGame)->Unit(benchmark::kMillisecond);

} // namespace
