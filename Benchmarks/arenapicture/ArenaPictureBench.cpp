// The picture of a bout's first frame on the sample's heightfield, the sample's two gears facing each other: the
// core's 3-D scene and screen primitives built into a frame record, the picture made from that record once for every
// frame that the window shows, and that picture drawn into a window three times the arena's size. Argument 1 draws
// with `field.culling` at `in_range`, which takes the floor round the camera and the whole ring wall. The "InFlight"
// cases take a frame in mid-bout instead, eight projectiles of each side in flight leaving their trails; their second
// argument 1 turns on the picture's trails, which draw each frame over the last ones and advance once a frame.
#include "Allocations.h"
#include "OffscreenGpu.h"
#include "Rendering/Arena/SkirrowScreen.h"
#include "Support/ArenaRig.h"
#include "arena/drawing/SkirrowBoutScene.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"

#include <benchmark/benchmark.h>

namespace corvath {
namespace {

struct ArenaFrame {
    explicit ArenaFrame(s64 culling, bool inFlight = false, bool pictureTrails = false)
    {
        rig.renderer.inRangeCulling = static_cast<u8>(culling);
        for (const VramImage& image : rig.data->pictures.uploads)
            vram.writeImage(image);
        vram.writeImage(makeSkirrowRampImage(rig.data->drawingTables));
        for (s32 side = 0; side < 2; ++side)
            for (const VramImage& image : sample::require(readSkirrowGearTextures(rig.files[side], side)))
                vram.writeImage(image);
        if (inFlight)
            launchEveryProjectile();
        trails = pictureTrails ? 1 : 0;
        build();
    }

    /// Each side throws one projectile a frame at the other, of every kind in turn, until all sixteen fly.
    void launchEveryProjectile()
    {
        for (s32 shot = 0; shot < kSkirrowProjectileSlots; ++shot)
            for (SkirrowGear& gear : rig.arena.gears) {
                launchSkirrowProjectile(rig.arena, gear, gear.bodyPoint, nullptr, shot % 7, 5, 0);
                stepSkirrowProjectiles(rig.arena, gear);
            }
    }

    void build()
    {
        drawSkirrowBoutScene(rig.renderer, rig.arena, record);
        record.trails = trails;
        ++record.frameNumber;
    }

    size_t flying() const
    {
        size_t count = 0;
        for (const SkirrowGear& gear : rig.arena.gears)
            for (const SkirrowProjectile& projectile : gear.projectiles)
                count += projectile.state == SkirrowProjectileState::Flying ? 1 : 0;
        return count;
    }

    FSkirrowProgramView view() const { return {.Current = &record, .Vram = &vram}; }

    test::ArenaRig rig;
    Vram vram;
    SkirrowFrameRecord record;
    u8 trails = 0;
};

void buildArenaScene(benchmark::State& state)
{
    ArenaFrame frame(state.range(0));
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        frame.build();
        allocated += bench::allocations - before;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["primitives"] = double(frame.record.scene.entries.size());
    state.SetLabel("budget: 1 ms");
}

void measurePictureBuilding(benchmark::State& state, bool inFlight)
{
    bench::OffscreenGpu offscreen;
    ArenaFrame frame(state.range(0), inFlight, inFlight && state.range(1) != 0);
    FieldSettings settings;
    FSkirrowScreen screen(nullptr, offscreen.gpu->maxTextureSize());
    screen.AfterCoreFrame(settings, frame.view(), true);
    for (auto _ : state) {
        FScreenPicturePtr picture = screen.MakePicture(settings, frame.view(), 0.5f);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["projectiles"] = double(frame.flying());
    state.counters["primitives"] = double(frame.record.scene.entries.size());
    state.SetLabel("budget: 1 ms");
}

void buildArenaPicture(benchmark::State& state)
{
    measurePictureBuilding(state, false);
}

void buildArenaPictureInFlight(benchmark::State& state)
{
    measurePictureBuilding(state, true);
}

void measurePictureDrawing(benchmark::State& state, bool inFlight)
{
    bench::OffscreenGpu offscreen;
    ArenaFrame frame(state.range(0), inFlight, inFlight && state.range(1) != 0);
    FieldSettings settings;
    FSkirrowScreen screen(nullptr, offscreen.gpu->maxTextureSize());
    screen.AfterCoreFrame(settings, frame.view(), true);
    platform::Texture target({"Window", {960, 672}});
    for (auto _ : state) {
        const FScreenPicturePtr picture = screen.MakePicture(settings, frame.view(), 0.5f);
        picture->Render(*offscreen.gpu, target, {target.bounds(), 3});
        offscreen.finish(target);
        if (inFlight)
            frame.build();
    }
    state.counters["projectiles"] = double(frame.flying());
    state.SetLabel("budget: 33 ms for 30 frames a second");
}

void drawArenaPicture(benchmark::State& state)
{
    measurePictureDrawing(state, false);
}

void drawArenaPictureInFlight(benchmark::State& state)
{
    measurePictureDrawing(state, true);
}

BENCHMARK(buildArenaScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildArenaPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawArenaPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(buildArenaPictureInFlight)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(drawArenaPictureInFlight)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
