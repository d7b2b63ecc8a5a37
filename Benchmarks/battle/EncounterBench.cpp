// A whole battle of the sample game, fought through the Battle program's rules with a stage that shows nothing:
// from the start transition to the outcome, against the console's 59.8 frames a second. The boot is not timed.
#include "AllocationCount.h"
#include "Game/BattleScenes.h"
#include "battleprogram/support/SampleBattleDriver.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kVblanksPerSecond = 59.8173;

void fieldRatsEncounter(benchmark::State& measure)
{
    u64 vblanks = 0;
    size_t allocations = 0;
    for (auto _ : measure) {
        measure.PauseTiming();
        testing::SampleBattleDriver driver(sample::fieldRatsBattle());
        measure.ResumeTiming();
        const size_t before = bench::allocations;
        Result<std::unique_ptr<BattleProgram>> program = driver.start();
        if (!program.ok())
            return measure.SkipWithError(program.error().c_str());
        const Result<u32> fought = driver.fightUntilTheEnd(**program, {PadButton::Circle});
        if (!fought.ok() || (*program)->status() != ProgramStatus::StartRequested)
            return measure.SkipWithError("the battle did not end");
        vblanks += driver.vblanksRun;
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
}

BENCHMARK(fieldRatsEncounter)->Unit(benchmark::kMillisecond);

} // namespace
