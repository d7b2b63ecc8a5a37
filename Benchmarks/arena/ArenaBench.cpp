// How long the arena's core takes for the part of a bout frame that moves and judges two gears: the round's
// judging, each gear's drive, gravity and ground inside the ring, their separation, and eight projectiles of each
// side tested and weighed against the other gear.
#include "Allocations.h"
#include "Formats/ArctangentMaker.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowContact.h"
#include "arena/gears/SkirrowHitDamage.h"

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

} // namespace

BENCHMARK_MAIN();
