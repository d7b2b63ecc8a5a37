// The whole application on the sample game's square, drawn in software. The budget is 60 frames a second at
// 960 x 672 and 30 at 1920 x 1080 with the default settings (first argument 0); 1 turns anti-aliasing off, and 2
// draws in the game's own order too. The second argument 1 draws in a window of 1920 x 1080.
// The CPU time is the whole process's, the software rasteriser's threads with it: the work of a frame, which the
// machine's other loads change far less than they change the frame rate.
#include "Playthrough/Harness/Playthrough.h"

#include <benchmark/benchmark.h>

namespace {

using corvath::test::Playthrough;

constexpr std::array<const char*, 3> kSettings{"", "field.anti_aliasing = none\n",
                                               "field.anti_aliasing = none\nfield.sorting = painters_order\n"};
constexpr std::array<platform::Size, 2> kWindowSizes{{{960, 672}, {1920, 1080}}};

void drawSampleSquare(benchmark::State& state)
{
    Playthrough game(
        {.discs = {1}, .drawOnlyPictures = true, .windowSize = kWindowSizes.at(static_cast<size_t>(state.range(1)))});
    game.writeSettings(kSettings.at(static_cast<size_t>(state.range(0))));
    game.start();
    // The start screen plays a field of its own behind its list; the square is where its New Game leads.
    if (!game.startNewGame()) {
        state.SkipWithError("the sample game does not reach its square");
        return;
    }
    // Past the chapter's card, which fades out over the square.
    game.runSeconds(5);
    game.drawEveryFrame(true);
    game.runFrames(10);
    for (auto _ : state)
        game.runFrames(1);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(1) ? "budget: 30 frames a second with the defaults"
                                  : "budget: 60 frames a second with the defaults");
}
BENCHMARK(drawSampleSquare)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Iterations(300)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
