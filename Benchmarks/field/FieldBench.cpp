// How long the Field program takes for a tick of many walking, scripted actors, and to enter a map. The budgets
// are 0.3 ms a tick with 64 actors, and 50 ms to load a map.
#include "Game/Maps.h"
#include "Game/SampleGame.h"
#include "field/support/HeardSong.h"
#include "field/support/RunningField.h"
#include "fieldscript/run/Scheduler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;
using namespace corvath::test;

constexpr u8 kPacingEntry = 4;

/// Every actor past the leader paces to and fro on a spot of its own, forever. They stand in eight rows of eight
/// around the leader, where the camera sees them all.
TestMap pacingActors(s32 count)
{
    TestMap map{};
    for (s32 actor = 2; actor < count + 2; ++actor) {
        const s32 x = (actor - 2) % 8 * 70 - 245, z = (actor - 2) / 8 * 70 - 245;
        map.script += concat("actor ", actor, " script 0:\n    SetModel #0\n    End\n");
        map.script += concat("actor ", actor, " script 4:\ntop", actor, ":\n    WalkTo #", x, " #", z + 20,
                             "\n    WalkTo #", x, " #", z - 20, "\n    Jump top", actor, "\n");
        map.places[static_cast<u32>(actor)] = {wrap16(x), 0, wrap16(z)};
    }
    return map;
}

void tickWithWalkingActors(benchmark::State& measure)
{
    const auto count = static_cast<s32>(measure.range(0));
    RunningField field(pacingActors(count));
    if (const Outcome started = field.start(); started.failed())
        return measure.SkipWithError(started.error().c_str());
    for (s32 actor = 2; actor < count + 2; ++actor)
        if (!startActorThread(field.state(), actor, kPacingEntry, kTalkPriority))
            return measure.SkipWithError("an actor cannot start to pace");
    const FieldActor& pacer = field.actor(2);
    LongVector last = pacer.position;
    s64 ticks = 0, moves = 0;
    for (auto _ : measure) {
        if (const Outcome stepped = field.step(); stepped.failed())
            return measure.SkipWithError(stepped.error().c_str());
        moves += pacer.position != last;
        last = pacer.position;
        ++ticks;
    }
    // It turns at each end of its walk, and otherwise moves in every tick.
    if (moves * 2 < ticks)
        measure.SkipWithError("the actors stand still");
    measure.counters["budget_ms"] = 0.3;
}
BENCHMARK(tickWithWalkingActors)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void enterTheSampleSquare(benchmark::State& measure)
{
    sample::DiscBuilder disc;
    sample::addSampleGame(disc);
    RunningField field(disc, sample::kSquareMap);
    HeardSong music;
    field.sound.music = &music;
    for (auto _ : measure) {
        if (const Outcome entered = field.enter(); entered.failed())
            return measure.SkipWithError(entered.error().c_str());
    }
    measure.counters["budget_ms"] = 50;
}
BENCHMARK(enterTheSampleSquare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
