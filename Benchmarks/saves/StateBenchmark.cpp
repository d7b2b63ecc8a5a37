// How long the player waits on a quick save and a quick load. Saving must fit in one frame, the file's sync apart;
// loading, which boots the game afresh and enters the map again, in a fifth of a second.
#include "Support/BootedGame.h"
#include "Support/TestFiles.h"
#include "field/support/TestMap.h"
#include "saves/state/SaveStateSlots.h"
#include "saves/state/StateCapture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr double kFrameMicroseconds = 1e6 * 0.01671756233450527;
constexpr double kLoadBudgetMicroseconds = 200'000;

sample::DiscBuilder benchDisc()
{
    std::string script = test::kLeaderScript;
    // A crowded map: 40 actors that each run a loop.
    for (int actor = 2; actor < 40; ++actor)
        script += "actor " + std::to_string(actor) + " script 1:\nagain" + std::to_string(actor) +
                  ":\n    Wait #1\n    Jump again" + std::to_string(actor) + "\n";
    return test::fieldDisc({{.script = script}});
}

struct RunningGame {
    RunningGame() : game(benchDisc())
    {
        game.kernel->gameState.setPlaceMap(1);
        ready = game.start(ProgramId::Field).ok() && game.runFrames(60).ok();
    }
    test::BootedGame game;
    bool ready = false;
};

void saveState(benchmark::State& measure)
{
    RunningGame running;
    if (!running.ready)
        return measure.SkipWithError("the field does not start");
    size_t bytes = 0;
    for (auto _ : measure) {
        const Result<std::optional<SaveState>> state = captureSaveState(*running.game.runner, *running.game.kernel);
        if (state.failed() || !*state)
            return measure.SkipWithError("no state is taken");
        bytes = writeSaveState(**state).size();
        benchmark::DoNotOptimize(bytes);
    }
    measure.counters["bytes"] = static_cast<double>(bytes);
    measure.counters["budget_us"] = kFrameMicroseconds;
}

/// The whole of F5, the file's sync included: the figure to hold beside the frame when the disc is slow.
void saveStateToSlot(benchmark::State& measure)
{
    RunningGame running;
    if (!running.ready)
        return measure.SkipWithError("the field does not start");
    const test::TemporaryFolder folder;
    const SaveStateSlots slots(folder.path());
    for (auto _ : measure) {
        const SlotNotice notice = slots.saveSlot(*running.game.runner, *running.game.kernel);
        if (notice.text != "Saved to slot 1.")
            return measure.SkipWithError(notice.text.c_str());
    }
    measure.counters["budget_us"] = kFrameMicroseconds;
}

void loadState(benchmark::State& measure)
{
    RunningGame running;
    if (!running.ready)
        return measure.SkipWithError("the field does not start");
    const Bytes file = writeSaveState(**captureSaveState(*running.game.runner, *running.game.kernel));
    const sample::DiscBuilder disc = benchDisc();
    for (auto _ : measure) {
        // The boot, as a load does it, and then the state.
        test::BootedGame fresh(disc);
        const SaveState state = std::get<SaveState>(readSaveState(file));
        Result<std::unique_ptr<ProgramRunner>> runner = restoreSaveState(*fresh.kernel, state, gameProgramFactories());
        if (runner.failed())
            return measure.SkipWithError(runner.error().c_str());
        benchmark::DoNotOptimize(runner->get());
    }
    measure.counters["budget_us"] = kLoadBudgetMicroseconds;
}

BENCHMARK(saveState)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveStateToSlot)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadState)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
