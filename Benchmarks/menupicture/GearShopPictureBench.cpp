// The gear shop's picture with the guardian on show above its top list: the view's record of the gear that each core
// frame fills, the Menu view following a frame with it, the picture built from that once for every frame the window
// shows, and that picture drawn into a window three times the console's size.
#include "Allocations.h"
#include "OffscreenGpu.h"
#include "SampleMenu.h"
#include "Screens/MenuView.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/modules/gearshop/GearView.h"
#include "menu/program/MenuHost.h"
#include "text/font/MessageFont.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace corvath {
namespace {

/// The frames that bring the top list up, with the guardian at rest in the middle.
constexpr int kOpeningFrames = 40;

// Building this costs far more than the code being measured, so the benchmarks make one before
// their loops and leave at once if ready() is false.
struct GearShopFrames {
    explicit GearShopFrames(benchmark::State& measure)
    {
        // Set before the module exists, so that its opening frames already run with this gear.
        parts.game.setGearOfCharacter(0, 0);
        if (!parts.ready(measure))
            return;
        auto module = std::make_unique<GearShopModule>(parts.services(), MenuRequest{.mode = 5});
        // The pointer is taken before the move, after which module is empty. The host owns the
        // shop, so the pointer is good only while the host keeps that module.
        shop = module.get();
        host.emplace(parts.services(), std::move(module));
        for (int frame = 0; frame < kOpeningFrames; ++frame)
            if (!run(measure))
                return;
        if (!shop->gearShown)
            measure.SkipWithError("the gear shop does not show its gear");
    }

    // Runs one core frame. A failure marks the benchmark as skipped and returns false, which tells
    // the caller to stop. The result lives in the if's own scope, so the error text still exists
    // when it is passed on.
    bool run(benchmark::State& measure)
    {
        if (const Result<bool> ran = host->runFrame(); ran.failed()) {
            measure.SkipWithError(ran.error().c_str());
            return false;
        }
        return true;
    }

    // The pointer is tested first, because it is still null when the constructor returns early.
    bool ready() const { return shop && shop->gearShown; }

    // Members are destroyed in reverse order, so the host and its module go before the parts whose
    // services they were given. Keep parts declared above host.
    bench::SampleMenu parts;
    GearShopModule* shop = nullptr;
    std::optional<MenuHost> host;
};

void buildGearShopView(benchmark::State& state)
{
    GearShopFrames frames(state);
    if (!frames.ready())
        return;
    // One record is filled again on every pass, so storage it keeps can be reused. What the first
    // fill allocates still counts in the average.
    GearViewRecord view;
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        // No core frame runs in this loop: each pass builds from the same frame output, and only
        // the build is timed.
        const Outcome built = GearShopModule::buildGearView(frames.shop->models, frames.shop->frameOutput.gear,
                                                            static_cast<s32>(frames.shop->frameOutput.frameNumber),
                                                            FieldCulling::Original, view);
        allocated += bench::allocations - before;
        if (built.failed())
            return state.SkipWithError(built.error().c_str());
    }
    // kAvgIterations divides the total by the number of passes: 12 allocations over 1000 passes
    // show as 0.012.
    state.counters["allocations"] = benchmark::Counter(double(allocated), benchmark::Counter::kAvgIterations);
    state.counters["polygons"] = double(view.drawOrder.size());
    state.SetLabel("budget: 300 us with the module's frame");
}

/// A core frame of the gear shop, and the view following it.
void followGearShopFrame(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    GearShopFrames frames(state);
    if (!frames.ready())
        return;
    const FieldSettings settings;
    const MessageFont font;
    FMenuView view(nullptr, offscreen.gpu->maxTextureSize());
    for (auto _ : state) {
        // The core frame is inside the timed loop, so the figure is the module's frame and the
        // view's Follow together.
        if (!frames.run(state))
            return;
        view.Follow(settings, font, *frames.host);
    }
    state.SetLabel("budget: 300 us for the module's frame, which alone is gearShopTopFrame");
}

void buildGearShopPicture(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    GearShopFrames frames(state);
    if (!frames.ready())
        return;
    const FieldSettings settings;
    const MessageFont font;
    FMenuView view(nullptr, offscreen.gpu->maxTextureSize());
    // The view follows two successive core frames here and none in the loop, so every pass makes
    // its picture from the same state.
    view.Follow(settings, font, *frames.host);
    // The result can go unread: after SkipWithError the benchmark loop makes no passes.
    frames.run(state);
    view.Follow(settings, font, *frames.host);
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = bench::allocations;
        FScreenPicturePtr picture = view.MakePicture(nullptr, 0.5f);
        benchmark::DoNotOptimize(picture);
        // Released by hand inside the counted stretch, so that the pass covers the picture's whole
        // life, from making to destroying it.
        picture.reset();
        allocated += bench::allocations - before;
    }
    state.counters["allocations_per_picture"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.SetLabel("budget: 1 ms");
}

void drawGearShopPicture(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    GearShopFrames frames(state);
    if (!frames.ready())
        return;
    const FieldSettings settings;
    const MessageFont font;
    FMenuView view(nullptr, offscreen.gpu->maxTextureSize());
    view.Follow(settings, font, *frames.host);
    // 960 x 672 is 320 x 224 three times over, which matches the 3 given to Render.
    platform::Texture target({"Window", {960, 672}});
    for (auto _ : state) {
        // The picture is made anew on each pass, so the time is that of a whole window frame and
        // not of the drawing alone.
        const FScreenPicturePtr picture = view.MakePicture(nullptr, 0.5f);
        picture->Render(*offscreen.gpu, target, {target.bounds(), 3});
        offscreen.finish(target);
    }
    state.SetLabel("budget: 33 ms for 30 frames a second");
}

BENCHMARK(buildGearShopView)->Unit(benchmark::kMicrosecond);
BENCHMARK(followGearShopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildGearShopPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawGearShopPicture)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
