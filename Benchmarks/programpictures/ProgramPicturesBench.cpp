// Each program's picture drawn in software with the default settings, at one moment of the sample game: the square,
// the Menu over it, the island, the bandits' battle, a practice bout and the Menu over the island. The first argument
// names the moment, the second the window: 0 is 960 x 672, three times the console's picture, and 1 is 1920 x 1080.
// The budget is 60 frames a second in the first and 30 in the second. A third argument 1 turns anti-aliasing off, to
// tell what the multisampling costs.
// The CPU time is the whole process's, the software rasteriser's threads with it: the work of a frame, which the
// machine's other loads change far less than they change the frame rate.
#include "OffscreenGpu.h"
#include "Screens/ProgramPictures.h"
#include "Support/HeldPrograms.h"
#include "kernel/settings/PlayerSettings.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace corvath {
namespace {

using test::HeldMoment;

constexpr std::array<platform::Size, 2> kWindowSizes{{{960, 672}, {1920, 1080}}};
constexpr std::array<const char*, 6> kMoments{"square", "menu", "world map", "battle", "arena", "world map menu"};

/// The CPU time of the calling thread alone, which records the passes and, in a software driver, shades the
/// vertices: the part of a frame that no other thread can take.
double mainThreadSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void drawProgramPicture(benchmark::State& state)
{
    bench::OffscreenGpu offscreen;
    const auto moment = static_cast<HeldMoment>(state.range(0));
    const platform::Size window = kWindowSizes.at(static_cast<size_t>(state.range(1)));
    test::HeldProgram held;
    if (const Outcome reached = held.reach(moment); reached.failed()) {
        state.SkipWithError(reached.error().c_str());
        return;
    }
    test::BootedGame& game = held.game();
    if (state.range(2) != 0) {
        PlayerSettings settings = game.kernel->settings();
        settings.field.antiAliasing = AntiAliasing::None;
        game.kernel->applySettings(settings);
    }
    FProgramPictures pictures(nullptr, offscreen.gpu->maxTextureSize(), nullptr);
    pictures.FollowPrograms(*game.kernel, *game.runner, true, held.menu());
    if (held.runFrame().failed()) {
        state.SkipWithError("the program stops");
        return;
    }
    pictures.FollowPrograms(*game.kernel, *game.runner, false, held.menu());
    platform::Texture target({"Window", window});
    const auto draw = [&] {
        const FScreenPicturePtr picture = pictures.MakePicture(*game.kernel, *game.runner, 0.5f, nullptr);
        offscreen.gpu->clear(target, platform::kBlack);
        picture->Render(*offscreen.gpu, target, {target.bounds(), 0});
        offscreen.finish(target);
    };
    // The driver's counts of one frame, which the machine's load does not change. The first frame also makes what
    // the picture keeps for the next ones, which it draws from then on.
    draw();
    offscreen.gpu->startCounting(true);
    draw();
    const platform::GpuCounts counts = offscreen.gpu->counts();
    offscreen.gpu->startCounting(false);
    const double mainBefore = mainThreadSeconds();
    for (auto _ : state)
        draw();
    state.counters["main_thread_ms"] =
        benchmark::Counter((mainThreadSeconds() - mainBefore) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["passes"] = double(counts.passes);
    state.counters["draws"] = double(counts.draws);
    state.counters["fragments_per_pixel"] = double(counts.fragments) / window.area();
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(kMoments.at(static_cast<size_t>(state.range(0)))) +
                   (state.range(1) ? ", budget: 30 frames a second" : ", budget: 60 frames a second"));
}
BENCHMARK(drawProgramPicture)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}, {0}})
    ->Args({0, 0, 1})
    ->Args({3, 0, 1})
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath

BENCHMARK_MAIN();
