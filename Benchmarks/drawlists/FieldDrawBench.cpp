// The core's half of drawing a field frame: projecting the map's scenery and merging it with the sprites' quads
// and the particles into the console's drawing order. Building the picture from that is measured in `picture`.
#include "AllocationCount.h"
#include "field/map/MapArchive.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/DrawOrder.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/primitives/GpuPrimitive.h"

#include <benchmark/benchmark.h>

namespace corvath {
namespace {

// Builds a synthetic scene and times two steps on it: projectFrame writes the scenery into the
// frame record, then buildDrawOrder works from that record. The scenery comes from a MapArchive
// filled by hand with one panel model placed many times. It is built once before the timing, as
// are the view, the sprites and the particles, and the same record and DrawOrderBuilder serve
// every frame.
constexpr s16 kQuadsAcross = 5, kQuadsDown = 8; // 40 polygons to an object.
constexpr s16 kQuadSize = 32;
constexpr s32 kSprites = 64, kPartsPerSprite = 6, kParticles = 64;

/// A panel of textured quads facing the camera.
MdlModel makePanel()
{
    MdlPart part;
    for (s16 row = 0; row <= kQuadsDown; ++row)
        for (s16 column = 0; column <= kQuadsAcross; ++column)
            part.vertices.push_back({s16(column * kQuadSize), s16(row * kQuadSize), 0});
    // Must match the order in which the loop above pushes the vertices: row by row, 6 to a row
    // because 5 quads have 6 edges. The last quad starts at (4, 7), index 46, and its far corner
    // (5, 8) is 53, the last of the 54 vertices.
    const auto vertex = [](s16 column, s16 row) { return u16(row * (kQuadsAcross + 1) + column); };
    for (s16 row = 0; row < kQuadsDown; ++row)
        for (s16 column = 0; column < kQuadsAcross; ++column)
            part.primitives.push_back({.kind = kPolygonQuad | kPolygonTextured | kPolygonUnlit,
                                       .gpuCode = gpu::kTexturedQuad,
                                       .red = 128,
                                       .green = 128,
                                       .blue = 128,
                                       .indices = {vertex(column, row), vertex(column + 1, row),
                                                   vertex(column, row + 1), vertex(column + 1, row + 1)},
                                       .texels = {{{0, 0}, {31, 0}, {0, 31}, {31, 31}}},
                                       .texturePage = 0x0108});
    part.boundsMax = {kQuadsAcross * kQuadSize, kQuadsDown * kQuadSize, 0};
    return {{part}};
}

/// Panels in rows and ranks in front of the camera, all in sight and far enough apart not to weld.
MapScenery makeScenery(s32 polygons)
{
    MapArchive archive;
    archive.models = {makePanel()};
    // Integer division drops a remainder. The arguments 1000, 4000 and 16000 give 25, 100 and 400
    // objects.
    const s32 objects = polygons / (kQuadsAcross * kQuadsDown);
    for (s32 i = 0; i < objects; ++i) {
        // Eight columns, four rows, then a new rank every 32 objects: i = 37 lands at x = 180, y =
        // -560, z = 1900. A panel is 160 by 256, so steps of 180 and 280 leave gaps of 20 and 24.
        const s16 x = s16((i % 8 - 4) * 180), y = s16((i / 8 % 4 - 2) * 280), z = s16(1500 + i / 32 * 400);
        archive.actorDefinitions.push_back({.position = {x, y, z}});
        // The placement names its actor by index, so it has to be pushed in step with the
        // definition above. The centre is half the panel's 160 by 256.
        archive.modelPlacements.push_back({.actor = u16(i), .centre = {80, 128, 0}, .sizeWord = 513});
    }
    return buildMapScenery(archive).value();
}

FieldView makeView()
{
    FieldView view;
    view.geometry.camera = kIdentityMatrix;
    view.geometry.scenery = kIdentityMatrix;
    view.geometry.extraRotation = kIdentityMatrix;
    view.geometry.tiltOnly = kIdentityMatrix;
    view.geometry.distance = 256;
    return view;
}

void addSpritesAndParticles(FieldFrameRecord& record)
{
    for (s32 sprite = 0; sprite < kSprites; ++sprite) {
        record.transforms.push_back({sprite * FrameTransform::kKeysPerActor});
        for (s32 part = 0; part < kPartsPerSprite; ++part) {
            PartQuad& quad = record.partQuads.emplace_back();
            // The six parts of a sprite share one key. The largest product is 63 * 23 = 1449, so
            // keys run from 100 to 1549 and never wrap.
            quad.key = 100 + sprite * 23 % 1700;
            quad.transformIndex = u16(sprite);
        }
    }
    // Only the last particle wraps: 63 * 27 = 1701 gives depth 101, right behind the first one's
    // 100.
    for (s32 particle = 0; particle < kParticles; ++particle)
        record.particles.push_back({.depth = 100 + particle * 27 % 1700});
}

void drawFieldScene(benchmark::State& state)
{
    const MapScenery scenery = makeScenery(static_cast<s32>(state.range(0)));
    const FieldView view = makeView();
    FieldFrameRecord record;
    addSpritesAndParticles(record);
    DrawOrderBuilder order;
    const auto draw = [&] {
        scenery.projectFrame(view, FieldCulling::Original, record.scenery);
        order.buildDrawOrder(scenery, record);
    };
    draw();
    const size_t allocationsBefore = bench::allocations;
    for (auto _ : state)
        draw();
    // kAvgIterations divides the difference by the number of iterations, so this is allocations
    // per frame.
    state.counters["allocations"] =
        benchmark::Counter(double(bench::allocations - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = double(record.drawOrder.size());
    state.SetLabel("budget: 2000 us at 4000 polygons");
}
BENCHMARK(drawFieldScene)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvath
