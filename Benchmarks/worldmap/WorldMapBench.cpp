// What a world map frame of tasks costs in the core: the sample's island with the party walking, every one of the
// 64 task slots busy and all 256 particles alive, within 1 ms; and a cutscene frame, scene 16 with its screen waver
// steering streaks every tick, the scene stepped and the particle pool full, within the same; scene 13 shaking
// with its rings out and the pool full; and the sample's own scenes 10, its flyer down, its rings widening and its
// dust blowing, 12, its fleet struck by the wave, and 15, the star with its hoops over its stop, each with the pool
// full.
#include "Allocations.h"
#include "Formats/LzssPacker.h"
#include "Support/BootedGame.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "disc/overlays/ModFiles.h"
#include "kernel/state/GameState.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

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

u16 standBy(WorldMapState&, s32)
{
    return taskState(TaskState::Run);
}

/// Scene 16's own routines but the waver's, standing by.
constexpr std::array kSceneSixteenStandIns{
    CutsceneRoutine{131, standBy}, CutsceneRoutine{132, standBy}, CutsceneRoutine{133, standBy},
    CutsceneRoutine{134, standBy}, CutsceneRoutine{135, standBy}, CutsceneRoutine{136, standBy},
    CutsceneRoutine{137, standBy}, CutsceneRoutine{138, standBy},
};

/// The sample's program with scene 16 on the island, whose travel entry it takes.
void placeSceneSixteenOnTheIsland(test::BootedGame& game)
{
    constexpr u32 kSceneTable = 0x2BA8C;
    const DiscFileRecord* record = game.disc.index.find(1, 15);
    Bytes program = sample::require(decodeLzss(sample::require(game.disc.image.readFileExact(*record))));
    std::memcpy(program.data() + kSceneTable + 8 * 18, program.data() + kSceneTable + 8 * 1, 8);
    ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                   .bytes = std::make_shared<const Bytes>(sample::packLzss(program))};
    game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
}

void cutsceneFrame(benchmark::State& measure)
{
    test::BootedGame game;
    placeSceneSixteenOnTheIsland(game);
    game.kernel->gameState.setPlaceWord8992(16);
    Result<std::unique_ptr<Program>> made =
        WorldMapProgram::create(*game.kernel, worldMapRoutines(), kSceneSixteenStandIns);
    if (made.failed())
        return measure.SkipWithError(made.error().c_str());
    auto& program = static_cast<WorldMapProgram&>(**made);
    std::vector<PadSample> samples;
    samples.reserve(8);
    const auto frame = [&] {
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {PadButtons{}});
        return program.runFrame(samples);
    };
    for (s32 i = 0; i < 100; ++i)
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
    WorldMapState& world = *program.runner().state;
    fillTheParticlePool(world);
    // The steering's streaks: the most draws a tick of the waver's modes.
    world.signalWorldMapTask(6, 1);
    for (s32 i = 0; i < 300; ++i)
        (void)frame();

    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
        allocations += bench::allocations - before;
    }
    s32 live = 0;
    for (const Particle& particle : world.emitters.particles)
        live += particle.shape != 0;
    measure.counters["particles"] = live;
    measure.counters["waver_mode"] = world.tasks[6].step;
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(cutsceneFrame)->Unit(benchmark::kMicrosecond);

/// The sample's program with scene 13 on the island, its director cueing the shake and then holding.
void placeSceneThirteenOnTheIsland(test::BootedGame& game)
{
    constexpr u32 kSceneTable = 0x2BA8C, kSteps = 0x2ABA8, kDurations = 0x2ABBC;
    const DiscFileRecord* record = game.disc.index.find(1, 15);
    Bytes program = sample::require(decodeLzss(sample::require(game.disc.image.readFileExact(*record))));
    std::memcpy(program.data() + kSceneTable + 8 * 15, program.data() + kSceneTable + 8 * 1, 8);
    const std::array<std::pair<u16, u16>, 4> director{{{8, 5}, {3, 30000}, {5, 30000}, {64, 0}}};
    for (size_t k = 0; k < director.size(); ++k) {
        storeAt<u16>(program, static_cast<u32>(kSteps + 2 * k), director[k].first);
        storeAt<u16>(program, static_cast<u32>(kDurations + 2 * k), director[k].second);
    }
    ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                   .bytes = std::make_shared<const Bytes>(sample::packLzss(program))};
    game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
}

void sceneThirteenFrame(benchmark::State& measure)
{
    test::BootedGame game;
    placeSceneThirteenOnTheIsland(game);
    game.kernel->gameState.setPlaceWord8992(13);
    Result<std::unique_ptr<Program>> made = WorldMapProgram::create(*game.kernel);
    if (made.failed())
        return measure.SkipWithError(made.error().c_str());
    auto& program = static_cast<WorldMapProgram&>(**made);
    std::vector<PadSample> samples;
    samples.reserve(8);
    const auto frame = [&] {
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {PadButtons{}});
        return program.runFrame(samples);
    };
    for (s32 i = 0; i < 100; ++i)
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
    WorldMapState& world = *program.runner().state;
    fillTheParticlePool(world);
    // The rings stay out: their task is woken again whenever it sleeps.
    size_t allocations = 0;
    for (auto _ : measure) {
        world.signalWorldMapTask(4, 1);
        const size_t before = bench::allocations;
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
        allocations += bench::allocations - before;
    }
    measure.counters["camera_step"] = world.tasks[2].step;
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(sceneThirteenFrame)->Unit(benchmark::kMicrosecond);

void sceneTenFrame(benchmark::State& measure)
{
    constexpr s32 kCamera = 1, kRings = 3, kDust = 4;
    test::BootedGame game;
    game.kernel->gameState.setPlaceWord8992(10);
    Result<std::unique_ptr<Program>> made = WorldMapProgram::create(*game.kernel);
    if (made.failed())
        return measure.SkipWithError(made.error().c_str());
    auto& program = static_cast<WorldMapProgram&>(**made);
    std::vector<PadSample> samples;
    samples.reserve(8);
    const auto frame = [&] {
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {PadButtons{}});
        return program.runFrame(samples);
    };
    WorldMapState& world = *program.runner().state;
    // The flyer comes down and bounces while the camera waits on it.
    for (s32 i = 0; i < 220; ++i) {
        world.tasks[kCamera].signal = 0;
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
    }
    fillTheParticlePool(world);
    size_t allocations = 0;
    for (auto _ : measure) {
        world.tasks[kCamera].signal = 0;
        world.signalWorldMapTask(kRings, 1);
        world.signalWorldMapTask(kDust, 1);
        const size_t before = bench::allocations;
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
        allocations += bench::allocations - before;
    }
    measure.counters["flyer_step"] = world.tasks[2].step;
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

BENCHMARK(sceneTenFrame)->Unit(benchmark::kMicrosecond);

/// One of the sample's cutscenes played from its start to the moment given and held there: its director's countdown
/// is kept from running out, `hold` keeps the rest as it was, and the particle pool is full.
void heldSampleSceneFrame(benchmark::State& measure, u16 scene, u16 entrance, s32 frames,
                          const std::function<void(WorldMapState&)>& hold)
{
    constexpr s32 kDirector = 1;
    test::BootedGame game;
    game.kernel->gameState.setPlaceWord8992(scene);
    game.kernel->gameState.setBlockWord(8990, entrance);
    Result<std::unique_ptr<Program>> made = WorldMapProgram::create(*game.kernel);
    if (made.failed())
        return measure.SkipWithError(made.error().c_str());
    auto& program = static_cast<WorldMapProgram&>(**made);
    std::vector<PadSample> samples;
    samples.reserve(8);
    const auto frame = [&] {
        samples.assign(static_cast<size_t>(program.vblanksPerFrame()), {PadButtons{}});
        return program.runFrame(samples);
    };
    WorldMapState& world = *program.runner().state;
    for (s32 i = 0; i < frames; ++i)
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
    if (program.status() != ProgramStatus::KeepRunning)
        return measure.SkipWithError("the cutscene ended before the moment it is held at");
    fillTheParticlePool(world);
    size_t allocations = 0;
    for (auto _ : measure) {
        world.tasks[kDirector].tickCounter = 100;
        hold(world);
        const size_t before = bench::allocations;
        if (Outcome done = frame(); done.failed())
            return measure.SkipWithError(done.error().c_str());
        allocations += bench::allocations - before;
    }
    measure.counters["camera_step"] = world.tasks[2].step;
    measure.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    measure.counters["budget_us"] = kFrameBudgetMicroseconds;
}

/// The fleet as the wave strikes: six wakes and two plumes of smoke thrown every tick, the camera quaking on its
/// path and the sea churning under it.
void sceneTwelveFrame(benchmark::State& measure)
{
    constexpr s32 kCamera = 2, kQuake = 4, kFullQuake = 61440;
    heldSampleSceneFrame(measure, 12, 0, 700, [](WorldMapState& world) {
        world.tasks[kCamera].step = kQuake;
        camera_task::shakeAmplitude(world.tasks[kCamera]) = kFullQuake;
    });
}

BENCHMARK(sceneTwelveFrame)->Unit(benchmark::kMicrosecond);

/// The falling star over its stop, spinning, its tail of sparks and its five hoops following it.
void sceneFifteenFrame(benchmark::State& measure)
{
    heldSampleSceneFrame(measure, 15, 0, 240, [](WorldMapState&) {});
}

BENCHMARK(sceneFifteenFrame)->Unit(benchmark::kMicrosecond);

/// The sea lights under their script: the ribbons over the stacks, the islets and the lantern boats.
void sceneSeventeenFrame(benchmark::State& measure)
{
    heldSampleSceneFrame(measure, 17, 0, 300, [](WorldMapState&) {});
}

BENCHMARK(sceneSeventeenFrame)->Unit(benchmark::kMicrosecond);

/// Halvenor rising under the second script.
void sceneEighteenFrame(benchmark::State& measure)
{
    heldSampleSceneFrame(measure, 18, 0, 150, [](WorldMapState&) {});
}

BENCHMARK(sceneEighteenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
