// A world map frame on the sample's island: the core's frame with its drawing, the picture built from it once for
// every frame that the window shows, and that picture drawn into a window three times the console's size. The
// terrain's drawing is measured alone too, for each drawing mode and a growing zoom, to show how it grows with the
// view distance. Argument 1 of the three frame benchmarks plays the island with the game's own routines instead,
// Wren riding her guardian, which is drawn as its model.
#include "Allocations.h"
#include "OffscreenGpu.h"
#include "Rendering/WorldMap/WorldMapPicture.h"
#include "Support/BootedGame.h"
#include "Support/DrawingWorldMap.h"
#include "kernel/settings/PictureSettings.h"
#include "kernel/state/GameState.h"
#include "worldmap/drawing/TerrainDrawing.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace corvath {
namespace {

struct IslandFrames {
    test::BootedGame game;
    std::unique_ptr<WorldMapProgram> program;
    std::vector<PadSample> samples;

    explicit IslandFrames(bool inTheGuardian = false)
    {
        game.kernel->gameState.setPlaceWord8992(1);
        game.kernel->gameState.setBlockWord(8990, 1);
        if (inTheGuardian)
            game.kernel->gameState.setPartySlotInGear(0, 1);
        std::unique_ptr<Program> made = sample::require(
            WorldMapProgram::create(*game.kernel, inTheGuardian ? worldMapRoutines() : test::kDrawingRoutines));
        program.reset(static_cast<WorldMapProgram*>(made.release()));
        // As the game's window presents it.
        program->setDrawingMode(1);
        while (program->state() != WorldMapProgramState::Running)
            run();
        // The game's own fade uncovers the party.
        while (inTheGuardian && program->runner().state->fading)
            run();
        run();
    }

    void run()
    {
        samples.assign(static_cast<size_t>(program->vblanksPerFrame()), PadSample{});
        if (const Outcome ran = program->runFrame(samples); ran.failed())
            std::abort();
    }
};

void worldMapFrame(benchmark::State& state)
{
    IslandFrames island(state.range(0) != 0);
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        island.run();
        allocated += bench::allocations - before;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    const std::vector<DepthPrimEntry>& entries = island.program->currentFrameRecord()->entries;
    state.counters["primitives"] = double(entries.size());
    // The polygons of the gears' models.
    state.counters["gear_polygons"] =
        double(std::ranges::count_if(entries, [](const DepthPrimEntry& entry) { return entry.kind == 9; }));
    state.SetLabel("budget: 1 ms");
}

void buildWorldMapPicture(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    IslandFrames island(state.range(0) != 0);
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, offscreen.gpu->maxTextureSize());
    screen.AfterCoreFrame(settings, *island.program, true, nullptr);
    island.run();
    screen.AfterCoreFrame(settings, *island.program, false, nullptr);
    FScreenPicturePtr held = screen.MakePicture(settings, *island.program, 0.5f);
    held.reset();
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        FScreenPicturePtr picture = screen.MakePicture(settings, *island.program, 0.5f);
        benchmark::DoNotOptimize(picture);
        picture.reset();
        allocated += bench::allocations - before;
    }
    state.counters["allocations_per_picture"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.SetLabel("budget: 1 ms");
}

void drawWorldMapPicture(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    IslandFrames island(state.range(0) != 0);
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, offscreen.gpu->maxTextureSize());
    screen.AfterCoreFrame(settings, *island.program, true, nullptr);
    platform::Texture target({"Window", {960, 672}});
    for (auto _ : state) {
        const FScreenPicturePtr picture = screen.MakePicture(settings, *island.program, 0.5f);
        picture->Render(*offscreen.gpu, target, {target.bounds(), 3});
        offscreen.finish(target);
    }
    state.SetLabel("budget: 33 ms for 30 frames a second");
}

/// The terrain alone, in drawing mode `range(0)`, with the player's zoom adding `range(1)` units to the view.
void drawTerrain(benchmark::State& state)
{
    IslandFrames island;
    const WorldMapState& world = *island.program->runner().state;
    DrawCamera camera = island.program->drawing()->cameraSnapshot(world);
    camera.zoomDistance = static_cast<s32>(state.range(1));
    const auto mode = static_cast<WorldMapDrawMode>(state.range(0));
    RenderFrame frame;
    DepthPrimList list;
    for (auto _ : state) {
        list.reset(frame);
        drawWorldMapTerrain(world.scene->terrain, island.program->drawing()->tables, camera, mode, list, nullptr);
    }
    state.counters["triangles"] = double(list.entries.size());
}

BENCHMARK(worldMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildWorldMapPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawWorldMapPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawTerrain)
    ->Args({0, 0})
    ->Args({0, 1000})
    ->Args({0, 2000})
    ->Args({1, 0})
    ->Args({1, 1000})
    ->Args({1, 2000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
