// Building the field's draw list, which happens once for every frame that the window shows.
#include "Allocations.h"
#include "Rendering/DrawList/ScreenDrawList.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/vram/Vram.h"

#include <benchmark/benchmark.h>

#include <random>

namespace corvath {
namespace {

// Sets how many objects share the polygons: 4000 polygons make 100 objects.
constexpr u16 kPolygonsPerObject = 40;
constexpr u16 kSprites = 64;
// With 64 sprites this adds 384 quads to the draw order, whatever the polygon count.
constexpr int kPartsPerSprite = 6;

/// One polygon in ten is semi-transparent.
MapScenery makeScenery(size_t polygons)
{
    MdlPart part;
    part.vertices.resize(4);
    part.primitives.assign(kPolygonsPerObject, {.kind = kPolygonQuad | kPolygonTextured, .indices = {0, 1, 2, 3}});
    MapScenery scenery;
    scenery.models = {{{part}}};
    // The polygon count must be a multiple of 40. With 1010 there would be 25 objects, while
    // polygon 1000 would refer to object 25, one past the last.
    scenery.objects.resize(polygons / kPolygonsPerObject);
    for (size_t polygon = 0; polygon < polygons; ++polygon) {
        const u8 code = gpu::kTexturedQuad | (polygon % 10 == 0 ? gpu::kSemiTransparent : 0);
        // Polygon 85 becomes primitive 5 of object 2.
        scenery.primitiveRefs.push_back({u16(polygon / kPolygonsPerObject), u16(polygon % kPolygonsPerObject), {code}});
    }
    return scenery;
}

// The arrays for objects and primitives are sized from the scenery, because they are matched to it
// by index.
FieldFrameRecord makeFrame(const MapScenery& scenery)
{
    FieldFrameRecord frame;
    frame.showsField = true;
    frame.view.geometry.camera = kIdentityMatrix;
    frame.view.transform.emplace();
    frame.scenery.objectFrames.assign(scenery.objects.size(), {.floatTransform = {}, .atRest = true});
    frame.objectPositions.resize(scenery.objects.size());
    frame.scenery.primitiveFrames.resize(scenery.primitiveRefs.size());
    for (u32 polygon = 0; polygon < scenery.primitiveRefs.size(); ++polygon)
        frame.drawOrder.push_back({polygon});
    for (u16 sprite = 0; sprite < kSprites; ++sprite) {
        // One transform is added per sprite, in order, so the sprite's number is also its
        // transform's index.
        frame.transforms.push_back({sprite * FrameTransform::kKeysPerActor});
        for (int part = 0; part < kPartsPerSprite; ++part) {
            // The size is read before the quad is added, so it is the index that the new quad will
            // get: 0 to 5 for the first sprite, 6 to 11 for the second.
            frame.drawOrder.push_back({u32(frame.partQuads.size()), DrawKind::PartQuad});
            frame.partQuads.emplace_back().transformIndex = sprite;
        }
    }
    // Mixes polygons and sprite parts instead of leaving them in runs. The fixed seed gives a
    // build the same order on every run, so its timings can be compared.
    std::ranges::shuffle(frame.drawOrder, std::mt19937(1));
    return frame;
}

void buildFieldDrawList(benchmark::State& state)
{
    const MapScenery scenery = makeScenery(static_cast<size_t>(state.range(0)));
    FFieldStaticScene scene;
    scene.BuildFromScenery(scenery);
    const FieldFrameRecord previous = makeFrame(scenery);
    FieldFrameRecord frame = previous;
    // The two frames differ in nothing but their number, which makes them successive.
    ++frame.frameNumber;
    const Vram vram;
    TexelClassCache texels;
    texels.bindVram(vram);

    FScreenDrawListData data;
    const auto build = [&] {
        BuildScreenDrawList(scenery, frame, &previous, scene, 0, {}, data, 0.5f, &texels);
        // Works on the list just built, so it has to follow each build.
        RebaseToCamera(data, frame, &previous, 0.5f);
    };
    // A first build outside the loop lets data and the texel cache grow, so the counter shows what
    // a repeated build allocates.
    build();
    const size_t allocationsBefore = bench::allocations;
    for (auto _ : state)
        build();
    const size_t allocations = bench::allocations - allocationsBefore;
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetLabel("budget: 1000 us at 4000 polygons");
}
BENCHMARK(buildFieldDrawList)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
