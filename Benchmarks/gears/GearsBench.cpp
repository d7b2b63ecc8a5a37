// How long the gears' module takes to animate a frame of eight gears of fifty bones each, and to place their parts
// for the drawing; and how long the field then takes to light and project their polygons.
#include "Allocations.h"
#include "Formats/ArctangentMaker.h"
#include "Formats/GearPackWriter.h"
#include "Formats/MeshBuilder.h"
#include "field/state/FieldCamera.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/gears/GearDrawing.h"
#include "gears/module/GearModule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvath;

// Loads the same chain model and swinging motion into eight slots of one GearModule, then times
// its frames, first the step alone and then the step with the drawing. EightGears owns the module
// together with the arctangent table and random seed it points to, and load() has to succeed
// before either benchmark advances it. Model and motion are made in memory, written out as pack
// bytes and parsed anew for each slot.
constexpr u16 kBones = 50;
constexpr u32 kGears = 8;
constexpr u16 kFrames = 30;

/// A chain of bones, each carrying a box, and all of them swinging.
GearModelPack chainModel()
{
    GearModelPack pack;
    pack.parts = {sample::MeshBuilder().box({-8, -8, -8}, {8, 8, 8}, {}, {}).part()};
    pack.skeleton.push_back({});
    // Bone 0 is the root, pushed above with default values. Each later bone hangs from the one
    // before it, so bone 49 ends a chain of 49 links, and all 49 carry part 0, the only box.
    for (u16 bone = 1; bone < kBones; ++bone)
        pack.skeleton.push_back({.part = 0, .parent = static_cast<u16>(bone - 1)});
    pack.headerPair = {30, 50};
    return pack;
}

sample::GearAnimation swing()
{
    sample::GearAnimation animation{.frames = kFrames};
    std::vector<ShortVector> angles;
    // The angles grow evenly with the frame, from 0 to (232, -116, 0) at frame 29.
    for (s16 frame = 0; frame < kFrames; ++frame)
        angles.push_back({static_cast<s16>(8 * frame), static_cast<s16>(-4 * frame), 0});
    // The root gets an entry without keys so that entries and bones line up by index, 50 of each.
    animation.bones.emplace_back();
    for (u16 bone = 1; bone < kBones; ++bone)
        animation.bones.push_back({.translation = {0, -16, 0}, .rotationKeys = sample::absoluteKeys(angles)});
    return animation;
}

/// Eight of the chains, side by side.
class EightGears {
public:
    Outcome load()
    {
        // The module holds the addresses of this object's own members, so an EightGears must not
        // be copied or moved once it is loaded.
        module.arctangentTable = &arctangents_;
        module.randomSeed = &seed_;
        module.lights = GearLighting{};
        CORVATH_CHECK(module.makeChannelPool(64, true));
        const Bytes model = sample::writeGearModelPack(chainModel());
        const Bytes motion = sample::writeMotionPack(
            {swing()},
            {sample::GearScript().add(GearOpcode::Play, 0, {sample::GearScript::pair(0, 1)}).add(GearOpcode::Halt)});
        for (u32 slot = 0; slot < kGears; ++slot) {
            // Slot 0 stands at x = -700 and slot 7 at 700, so the row is centred on 0.
            CORVATH_CHECK(module.loadModelIntoSlot(slot, parseGearModelPack(model).value(),
                                                   parseMotionPack(motion).value(), {640, 256, 0, 480},
                                                   {static_cast<s16>(200 * slot - 700), 0, 0}));
        }
        return {};
    }

    GearModule module;

private:
    ArctangentTable arctangents_ = sample::makeArctangentTable();
    u32 seed_ = 1;
};

void eightGears(benchmark::State& measure)
{
    EightGears gears;
    if (const Outcome loaded = gears.load(); loaded.failed())
        return measure.SkipWithError(loaded.error().c_str());

    size_t allocations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        benchmark::DoNotOptimize(gears.module.advance(1).ok());
        allocations += bench::allocations - before;
    }
    // The steps in the loop are not checked one by one. A fault is looked for once, outside the
    // timing, and turns the measurement into an error.
    if (gears.module.faulted())
        return measure.SkipWithError(gears.module.fault->c_str());
    measure.counters["budget_us"] = 1000;
    // The sum over all iterations, not an average per frame.
    measure.counters["allocations"] = static_cast<double>(allocations);
}

/// The frame's whole work for the gears: the step, then every part lit, projected and sorted into the order.
void eightGearsAnimatedAndDrawn(benchmark::State& measure)
{
    EightGears gears;
    if (const Outcome loaded = gears.load(); loaded.failed())
        return measure.SkipWithError(loaded.error().c_str());
    FieldCameraGeometry view;
    view.camera = kIdentityMatrix;
    view.camera.t = {0, 400, 2400};
    view.distance = 300;
    const GearDrawOptions options{.view = &view, .light = defaultGearLighting().light, .depthLimit = 4000};
    GearFrame frame;
    std::vector<GearPartEntry> order;

    size_t polygons = 0;
    for (auto _ : measure) {
        benchmark::DoNotOptimize(gears.module.advance(1).ok());
        // The frame and the order are reused and emptied first, so that order.size() below counts
        // this iteration's entries alone. A cleared std::vector keeps its capacity, which spares
        // the order from growing again.
        frame.clear();
        order.clear();
        benchmark::DoNotOptimize(drawGearModule(gears.module, 0, options, frame, order).ok());
        polygons = order.size();
    }
    if (gears.module.faulted())
        return measure.SkipWithError(gears.module.fault->c_str());
    measure.counters["budget_us"] = 1000;
    measure.counters["polygons_drawn"] = static_cast<double>(polygons);
}

BENCHMARK(eightGears)->Unit(benchmark::kMicrosecond);
BENCHMARK(eightGearsAnimatedAndDrawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
