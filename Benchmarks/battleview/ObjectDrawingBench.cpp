// What drawing the battle's objects into their frame packets costs: the stage model and 1, 8 or 31 objects (the
// eleven fighters of a dozen bones, each bone carrying a part of twelve lit triangles, then effect objects of two
// bones and four triangles), with their shadows and two point lights, and the packets handed over at the end of
// the frame, with no allocation once the lists have grown.
#include "Allocations.h"
#include "Formats/ArctangentMaker.h"
#include "battleview/BattleMachine.h"
#include "battleview/drawing/ObjectDrawing.h"
#include "battleview/objects/BattleObjects.h"
#include "kernel/geometry/GteContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace corvath;

constexpr size_t kFighterBones = 12, kFighterTriangles = 12;
constexpr size_t kEffectBones = 2, kEffectTriangles = 4;
constexpr u32 kFighters = 11;

// Each triangle brings three vertices of its own, so the first indices run 0, 3, 6 and nothing is
// shared. The x values start at -120 and rise by 20, so twelve triangles span -120 to 120, which
// the bounds match; four reach only -40 and leave the bounds wider than the part.
std::shared_ptr<GearModelPack> ringOfTriangles(size_t triangles)
{
    auto pack = std::make_shared<GearModelPack>();
    MdlPart& part = pack->parts.emplace_back();
    for (size_t i = 0; i < triangles; ++i) {
        // For i below 6 the unsigned subtraction wraps, and the cast to s16 brings back the
        // negative value: i = 0 gives -120.
        const s16 x = static_cast<s16>(i * 20 - 120);
        const u16 first = static_cast<u16>(part.vertices.size());
        part.vertices.push_back({x, 0, 0});
        part.vertices.push_back({static_cast<s16>(x + 20), 0, 10});
        part.vertices.push_back({x, 30, 20});
        MdlPrimitive& triangle = part.primitives.emplace_back();
        triangle.kind = 2; // Gouraud, so lit every frame
        // A triangle needs three of the four indices; the last repeats the first, so it still
        // names a real vertex.
        triangle.indices = {first, static_cast<u16>(first + 1), static_cast<u16>(first + 2), first};
    }
    // Filled after the loop, so that there is one normal for each vertex; 4096 is 1.0 in the GTE's
    // fixed point.
    part.normals.assign(part.vertices.size(), ShortVector{0, 0, -4096});
    part.boundsMin = {-120, 0, 0};
    part.boundsMax = {120, 30, 20};
    return pack;
}

void placeObject(ObjectSlot& slot, u32 number, const std::shared_ptr<GearModelPack>& pack, size_t bones)
{
    slot.inUse = 1;
    slot.ownSlot = static_cast<u8>(number);
    slot.scale = kFixedOne;
    slot.shadowHalfWidth = slot.shadowHalfDepth = 80;
    // One more than asked for: bone 0 is the root that places the object, and the bones from 1 up
    // carry part 0.
    slot.bones.assign(bones + 1, ModelBone{});
    slot.bones[0].world = slot.bones[0].local = kIdentityMatrix;
    slot.bones[0].translation = {static_cast<s32>(number % 8) * 200 - 800, 0, 2000 + static_cast<s32>(number) * 40};
    slot.bones[0].world.t = slot.bones[0].local.t = slot.bones[0].translation;
    // The model pack is shared between objects, but the built parts are made anew for each, so one
    // object's lit triangles never overwrite another's.
    auto built = std::make_shared<std::vector<BuiltModelPart>>();
    for (size_t b = 1; b <= bones; ++b) {
        ModelBone& bone = slot.bones[b];
        bone.part = 0;
        bone.world = kIdentityMatrix;
        bone.world.t = {0, -static_cast<s32>(b) * 30, 0};
        BuiltModelPart part{.bone = static_cast<u16>(b), .part = 0};
        part.lit.resize(pack->parts[0].primitives.size());
        built->push_back(std::move(part));
    }
    slot.builtParts = built;
    slot.model = pack;
}

void objectDrawingFrame(benchmark::State& measure)
{
    const u32 objectCount = static_cast<u32>(measure.range(0));
    GteContext gte;
    gte.offsetX = 160 << 16;
    gte.offsetY = 112 << 16;
    gte.projection = 512;
    // The scales are about 4096 / 3 and 4096 / 4, so the GTE's depth sums come out as averages:
    // three depths of 3000 give 1365 * 9000 / 4096 = 2999.
    gte.zScale3 = 1365;
    gte.zScale4 = 1024;
    const ArctangentTable arctangents = sample::makeArctangentTable();
    auto machine = std::make_unique<BattleMachine>();
    BattleObjects* objects = &machine->objects;
    // Borrowed pointers: gte and arctangents are declared before the machine, so they outlive it.
    objects->gte = &gte;
    objects->arctangentTable = &arctangents;
    objects->shadows = 1;
    const auto fighter = ringOfTriangles(kFighterTriangles);
    const auto effect = ringOfTriangles(kEffectTriangles);
    placeObject(objects->slots[kStageModelSlot], kStageModelSlot, fighter, kFighterBones);
    for (u32 s = 0; s < objectCount && s < kStageModelSlot; ++s) {
        if (s < kFighters)
            placeObject(objects->slots[s], s, fighter, kFighterBones);
        else
            placeObject(objects->slots[s], s, effect, kEffectBones);
    }
    objects->pointLights[0] = {.strength = 2000, .offset = {0, -200, 0}, .followedSlot = 0, .followedBone = 2};
    objects->pointLights[1] = {.strength = 1000, .offset = {300, -100, 2000}, .followedSlot = 40};
    objects->drawing.trailPool.assign(33, TrailSegment{});

    ObjectPackets taken;
    size_t allocations = 0, iterations = 0;
    for (auto _ : measure) {
        const size_t before = bench::allocations;
        beginObjectPackets(*objects, kIdentityMatrix, true);
        placePointLights(*objects);
        for (u32 s = 0; s < kStageModelSlot; ++s)
            if (objects->slots[s].inUse)
                drawObject(*machine, s, kIdentityMatrix, 0);
        drawTrails(*objects, kIdentityMatrix, 1);
        takeObjectPackets(*objects, taken);
        // The first two frames grow both records' lists.
        if (++iterations > 2)
            allocations += bench::allocations - before;
        if (objects->faulted())
            return measure.SkipWithError(objects->fault->c_str());
    }
    // The primitives are those of the last frame; the allocations are a sum over the frames after
    // the second, so one stray allocation still shows.
    measure.counters["primitives"] = static_cast<double>(taken.primitives.size());
    measure.counters["allocations"] = static_cast<double>(allocations);
}

// With 31 there are eleven fighters of 144 triangles and twenty effects of 8, 1744 in all without
// the stage model.
BENCHMARK(objectDrawingFrame)->Arg(1)->Arg(8)->Arg(31)->Unit(benchmark::kMicrosecond);

} // namespace
