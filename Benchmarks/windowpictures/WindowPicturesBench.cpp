// The square, the bandits' battle, the island and a practice bout drawn in software into a real window, with the
// default settings, and shown in it as the game shows its frames: the picture is drawn, presented and swapped. The
// window is on an X server of the benchmark's own, which it starts and stops. The argument names the moment and
// the window: 0 is 960 x 672, three times the console's picture, and 1 is 1920 x 1080. The budget is 60 frames a
// second in the first and 30 in the second. The CPU time is the whole process's, as in the offscreen benchmark.
#include "Platform/Gpu/Gpu.h"
#include "Platform/System/Folders.h"
#include "Platform/Window/Window.h"
#include "Screens/ProgramPictures.h"
#include "Support/HeldPrograms.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvath {
namespace {

using test::HeldMoment;

constexpr std::array<platform::Size, 2> kWindowSizes{{{960, 672}, {1920, 1080}}};
constexpr std::array<std::pair<HeldMoment, const char*>, 4> kMoments{{{HeldMoment::Square, "square"},
                                                                      {HeldMoment::Battle, "battle"},
                                                                      {HeldMoment::WorldMap, "world map"},
                                                                      {HeldMoment::Arena, "arena"}}};

/// An X server on no screen, large enough for the larger window. It writes its display's number once it is ready.
class OwnDisplay {
public:
    OwnDisplay()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const std::string written = std::to_string(ready[1]);
        std::array<const char*, 10> arguments{"Xvfb",         "-displayfd", written.c_str(), "-screen",  "0",
                                              "2560x1440x24", "-nolisten",  "tcp",           "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addclose(&actions, ready[0]);
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started = ::posix_spawnp(&server_, "Xvfb", &actions, nullptr,
                                            const_cast<char* const*>(arguments.data()), environ) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        std::string number;
        char digit;
        while (started && ::read(ready[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        ::close(ready[0]);
        if (!started || number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ready_ = true;
    }
    ~OwnDisplay()
    {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool ready() const { return ready_; }

private:
    pid_t server_ = 0;
    bool ready_ = false;
};

void drawInTheWindow(benchmark::State& state)
{
    const auto [moment, name] = kMoments.at(static_cast<size_t>(state.range(0)));
    const platform::Size size = kWindowSizes.at(static_cast<size_t>(state.range(1)));
    auto window = platform::Window::open("Bench", size);
    if (!window || (*window)->size() != size) {
        state.SkipWithError("no window of that size opens on the benchmark's X server");
        return;
    }
    platform::ShaderFolders folders;
    folders.map("/Corvath", platform::joinPath(platform::executableFolder(), "Shaders"));
    platform::Gpu gpu(**window, folders);
    test::HeldProgram held;
    if (const Outcome reached = held.reach(moment); reached.failed()) {
        state.SkipWithError(reached.error().c_str());
        return;
    }
    test::BootedGame& game = held.game();
    FProgramPictures pictures(nullptr, gpu.maxTextureSize(), nullptr);
    pictures.FollowPrograms(*game.kernel, *game.runner, true, held.menu());
    if (held.runFrame().failed()) {
        state.SkipWithError("the program stops");
        return;
    }
    pictures.FollowPrograms(*game.kernel, *game.runner, false, held.menu());
    platform::Texture target({"GameViewport", size});
    platform::Texture pixel({"Finish", {1, 1}, target.desc().format});
    const auto frame = [&] {
        const FScreenPicturePtr picture = pictures.MakePicture(*game.kernel, *game.runner, 0.5f, nullptr);
        gpu.clear(target, platform::kBlack);
        picture->Render(gpu, target, {target.bounds(), 0});
        gpu.present(target);
        // The driver draws when it is asked for what it drew.
        gpu.copy(target, {0, 0, 1, 1}, pixel, {0, 0});
        benchmark::DoNotOptimize(pixel.read<u8>());
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(name) +
                   (state.range(1) ? ", budget: 30 frames a second" : ", budget: 60 frames a second"));
}
BENCHMARK(drawInTheWindow)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->MinTime(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath

int main(int argc, char** argv)
{
    const corvath::OwnDisplay display;
    if (!display.ready()) {
        std::fprintf(stderr, "The window benchmark needs Xvfb, which did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
