// How long the arena's core takes for a bout frame: first the part that moves and judges two gears (the round's
// judging, each gear's drive, gravity and ground inside the ring, their separation, and eight projectiles of each
// side tested and weighed against the other gear), then the whole arena frame of the sample's two gears on the
// sample's heightfield, played from changing pads or by the computer, with every projectile slot of both sides kept
// flying.
#include "Allocations.h"
#include "Formats/ArctangentMaker.h"
#include "Support/SampleDiscs.h"
#include "arena/bout/SkirrowArenaFrame.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowContact.h"
#include "arena/gears/SkirrowHitDamage.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/model/MdlModel.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr s32 kProjectiles = 8;

struct TwoGears {
    TwoGears()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        file.body.radius = 60;
        file.body.baseRate = 16;
        for (SkirrowGear& gear : arena.gears)
            gear.file = &file;
        startSkirrowRound(arena);
        arena.match.rubberBand = true;
        for (SkirrowGear& gear : arena.gears) {
            gear.motionState = SkirrowMotionState::Walking;
            gear.driveSpeed = 40;
            gear.headingOffset = 200;
        }
    }

    void projectilesAt(const SkirrowGear& target, const SkirrowGear& from)
    {
        for (s32 shot = 0; shot < kProjectiles; ++shot) {
            const s32 x = from.position.x + shot * 40, z = from.position.z - shot * 30;
            if (segmentTouchesCircle(x, z, x + 90, z + 20, target.position.x, target.position.z, 60) &&
                isFrontalHit(90, 20, target.heading, data.program.arctangents))
                benchmark::DoNotOptimize(weighProjectileHit(arena.match.rules, 30, true, {}).amount);
        }
    }

    void frame()
    {
        judgeSkirrowRound(arena);
        for (SkirrowGear& gear : arena.gears)
            gear.integrate(arena);
        arena.gears[1].followGround(arena);
        arena.gears[0].followGround(arena);
        arena.separateGears();
        projectilesAt(arena.gears[0], arena.gears[1]);
        projectilesAt(arena.gears[1], arena.gears[0]);
    }

    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    SkirrowGearFile file;
};

void arenaGearsFrame(benchmark::State& measure)
{
    TwoGears bout;
    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        bout.frame();
        allocations += bench::allocations - before;
    }
    if (bout.arena.fault != SkirrowFault::None)
        return measure.SkipWithError("the arena's bout stopped");
    measure.counters["budget_us"] = 1000;
    measure.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(arenaGearsFrame)->Unit(benchmark::kMicrosecond);

/// A bout of the sample's two gears, both played from pads that change every few frames.
struct SampleBout {
    explicit SampleBout(SkirrowMatchKind kind = SkirrowMatchKind::PlayerVersusPlayer)
    {
        data = std::move(*loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1));
        arena = std::make_unique<SkirrowArena>(*data, seed);
        for (const u8 side : {0, 1}) {
            files[side] = std::move(*readSkirrowGearFile(disc.image, disc.index, side));
            auto parts = readMdlModel(ByteSpan(files[side].bytes).subspan(files[side].modelOffset));
            ok = ok && parts.ok() &&
                 arena->setGear(side, side, files[side], data->gearTable[side], std::move(parts->parts)).ok();
        }
        arena->match.kind = kind;
        const bool computer = kind == SkirrowMatchKind::ComputerVersusComputer;
        arena->match.computerControlled = {computer, computer};
        arena->match.computerLevel = 2;
        startSkirrowRound(*arena);
    }

    SkirrowInput pads()
    {
        SkirrowInput input;
        for (SkirrowPortEntry& port : input.ports) {
            padSeed = padSeed * 1103515245u + 12345u;
            port.kind = SkirrowPortKind::Digital;
            port.held = static_cast<u16>(padSeed >> 8 & 0xF0FC);
            port.pressed = static_cast<u16>(padSeed >> 16 & padSeed >> 20 & 0x00B0);
        }
        return input;
    }

    /// Every free projectile slot of both sides is thrown at the opponent again.
    void keepProjectilesFlying()
    {
        for (SkirrowGear& gear : arena->gears)
            for (const SkirrowProjectile& projectile : gear.projectiles)
                if (projectile.state == SkirrowProjectileState::Free)
                    launchSkirrowProjectile(*arena, gear, gear.headPoint, nullptr, 1, 5, 0);
    }

    void frame()
    {
        if (arena->fault != SkirrowFault::None || arena->bout.roundOverFrames > 61) {
            arena->fault = SkirrowFault::None;
            startSkirrowRound(*arena);
        }
        keepProjectilesFlying();
        const SkirrowInput input = pads();
        tickSkirrowArena(*arena, {.records = std::span(&input, 1)});
    }

    const sample::OpenedDisc disc = test::openSampleDisc();
    std::unique_ptr<SkirrowData> data;
    std::array<SkirrowGearFile, 2> files;
    u32 seed = 45;
    u32 padSeed = 9;
    std::unique_ptr<SkirrowArena> arena;
    bool ok = true;
};

void measureBout(benchmark::State& measure, SkirrowMatchKind kind)
{
    SampleBout bout(kind);
    if (!bout.ok)
        return measure.SkipWithError("the sample's gears did not load");
    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        bout.frame();
        allocations += bench::allocations - before;
    }
    measure.counters["budget_us"] = 1000;
    measure.counters["allocations"] = static_cast<double>(allocations);
}

void arenaFrame(benchmark::State& measure)
{
    measureBout(measure, SkirrowMatchKind::PlayerVersusPlayer);
}

/// The same with both sides played by the computer at its hardest.
void arenaComputerFrame(benchmark::State& measure)
{
    measureBout(measure, SkirrowMatchKind::ComputerVersusComputer);
}

BENCHMARK(arenaFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(arenaComputerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
