// How long the gears' module takes to animate a frame of eight gears of fifty bones each, and to place their parts
// for the drawing.
#include "Allocations.h"
#include "Formats/ArctangentMaker.h"
#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "gears/module/GearModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

constexpr u16 kBones = 50;
constexpr u32 kGears = 8;
constexpr u16 kFrames = 30;

/// A chain of bones, each carrying a box, and all of them swinging.
GearModelPack chainModel()
{
    GearModelPack pack;
    pack.parts = {sample::MeshBuilder().box({-8, -8, -8}, {8, 8, 8}, {}, {}).part()};
    pack.skeleton.push_back({});
    for (u16 bone = 1; bone < kBones; ++bone)
        pack.skeleton.push_back({.part = 0, .parent = static_cast<u16>(bone - 1)});
    pack.headerPair = {30, 50};
    return pack;
}

sample::GearAnimation swing()
{
    sample::GearAnimation animation{.frames = kFrames};
    std::vector<ShortVector> angles;
    for (s16 frame = 0; frame < kFrames; ++frame)
        angles.push_back({static_cast<s16>(8 * frame), static_cast<s16>(-4 * frame), 0});
    animation.bones.emplace_back();
    for (u16 bone = 1; bone < kBones; ++bone)
        animation.bones.push_back({.translation = {0, -16, 0}, .rotationKeys = sample::absoluteKeys(angles)});
    return animation;
}

void eightGears(benchmark::State& measure)
{
    const ArctangentTable arctangents = sample::makeArctangentTable();
    u32 seed = 1;
    GearModule module;
    module.arctangentTable = &arctangents;
    module.randomSeed = &seed;
    module.lights = GearLighting{};
    if (const Outcome pool = module.makeChannelPool(64, true); pool.failed())
        return measure.SkipWithError(pool.error().c_str());
    const Bytes model = sample::writeGearModelPack(chainModel());
    const Bytes motion = sample::writeMotionPack(
        {swing()},
        {sample::GearScript().add(GearOpcode::Play, 0, {sample::GearScript::pair(0, 1)}).add(GearOpcode::Halt)});
    for (u32 slot = 0; slot < kGears; ++slot) {
        const Outcome loaded = module.loadModelIntoSlot(slot, parseGearModelPack(model).value(),
                                                        parseMotionPack(motion).value(), {640, 256, 0, 480}, {});
        if (loaded.failed())
            return measure.SkipWithError(loaded.error().c_str());
    }

    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        benchmark::DoNotOptimize(module.advance(1).ok());
        allocations += bench::allocations - before;
    }
    if (module.faulted())
        return measure.SkipWithError(module.fault->c_str());
    measure.counters["budget_us"] = 1000;
    measure.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(eightGears)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
