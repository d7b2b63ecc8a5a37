// What a world map frame of tasks costs in the core: the sample's island with the party walking, every one of the
// 64 task slots busy and all 256 particles alive, within 1 ms.
#include "Allocations.h"
#include "Support/BootedGame.h"
#include "kernel/state/GameState.h"
#include "worldmap/runner/WorldMapProgram.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace corvath;

constexpr double kFrameBudgetMicroseconds = 1000;
constexpr s32 kFirstEffectGroup = 60;

/// Eight emitters that keep the pool full: a particle a tick each, living long.
void fillTheParticlePool(WorldMapState& state)
{
    Emitter emitter;
    emitter.shape = 1;
    emitter.mostLive = 40;
    emitter.life = 600;
    emitter.speed = 4096;
    emitter.throwRadius = 32;
    emitter.aimRadius = 64;
    emitter.aimOffset = {0, -64, 0};
    emitter.startSize = {4096, 4096};
    emitter.startColour = 0x00806040;
    emitter.colourStep = 0x00FF0101;
    state.emitters.emitters.resize(kFirstEffectGroup * kEmittersPerGroup);
    for (s32 i = 0; i < kEmittersPerGroup; ++i)
        state.emitters.emitters.push_back(emitter);
    const WorldMapTask& leader = state.tasks[1];
    startEmitterGroup(state.emitters, kFirstEffectGroup, emitterPlaceOf(leader.x(), leader.y(), leader.z()),
                      std::nullopt);
}

/// Turning pairs and spinners in every free slot.
void fillTheSlots(WorldMapState& state)
{
    while (state.tasks.back().isFree()) {
        state.spawnWorldMapTask(35, 36);
        state.spawnWorldMapTask(37, 38);
    }
}

void worldMapFrameOfTasks(benchmark::State& measure)
{
    test::BootedGame game;
    GameState& state = game.kernel->gameState;
    state.setPlaceWord8992(1);
    state.setBlockWord(8990, 1);
    Result<std::unique_ptr<Program>> made = WorldMapProgram::create(*game.kernel);
    if (made.failed())
        return measure.SkipWithError(made.error().c_str());
    auto& program = static_cast<WorldMapProgram&>(**made);
    std::vector<PadSample> samples;
    samples.reserve(8);
    const auto frame = [&](PadButtons held) {
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {held});
        return program.runFrame(samples);
    };
    for (s32 i = 0; i < 200; ++i)
        if (Outcome done = frame({}); done.failed())
            return measure.SkipWithError(done.error().c_str());
    WorldMapState& world = *program.runner().state;
    fillTheSlots(world);
    fillTheParticlePool(world);
    for (s32 i = 0; i < 300; ++i)
        (void)frame({});

    s32 ticks = 0;
    size_t allocations = 0;
    for (auto _ : measure) {
        const PadButtons way{(ticks++ / 60) % 2 == 0 ? PadButton::Right : PadButton::Left};
        const size_t before = bench::allocations;
        if (Outcome done = frame(way); done.failed())
            return measure.SkipWithError(done.error().c_str());
        allocations += bench::allocations - before;
    }
    s32 live = 0;
    for (const Particle& particle : world.emitters.particles)
        live += particle.shape != 0;
    s32 busy = 0;
    for (const WorldMapTask& task : world.tasks)
        busy += !task.isFree();
    measure.counters["particles"] = live;
    measure.counters["busy_slots"] = busy;
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(worldMapFrameOfTasks)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
