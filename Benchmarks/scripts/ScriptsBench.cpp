// How fast the field's scheduler and interpreter run simple instructions.
#include "Allocations.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "fieldscript/run/Scheduler.h"
#include "fieldscript/text/Assembler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr size_t kActors = 64;
// The scheduler is not passed this number. It only scales the reported rate, so it must match what
// an actor really runs in one tick.
constexpr size_t kInstructionsPerTick = 8;

// Nothing here waits, so an actor never gives up its turn by itself. A pass is five instructions,
// or six when the sum is negative and is set back to 1.
constexpr const char* kLoop = R"(
top:
    IncVar var[400]
    AddVar var[402] var[400]
    If var[402] < #0 else positive
    SetVar var[402] #1
positive:
    SetFlag 0x4100
    Jump top
)";

void simpleInstructions(benchmark::State& measure)
{
    // The state keeps a pointer to the image, so the image is declared first and outlives it.
    EventScriptImage image;
    image.entries.resize(kActors);
    image.appendBytecode(assembleFieldScript(kLoop).value().bytecode);
    FieldState state;
    state.map.scriptImage = &image;
    state.actors.resize(kActors);
    state.actorSlots.assign(kActors, {.status = SlotFlag::Present});
    // An untimed first tick reports a script that fails and keeps first-time allocations out of
    // the count.
    if (const Outcome first = scheduleFieldScripts(state); first.failed())
        return measure.SkipWithError(first.error().c_str());

    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        benchmark::DoNotOptimize(scheduleFieldScripts(state).ok());
        allocations += bench::allocations - before;
    }
    // 64 actors times 8 is 512 instructions an iteration, so the target allows 25.6 microseconds
    // for each.
    measure.counters["instructions"] = {kActors * kInstructionsPerTick, benchmark::Counter::kIsIterationInvariantRate};
    measure.counters["target"] = 20'000'000;
    measure.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(simpleInstructions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
