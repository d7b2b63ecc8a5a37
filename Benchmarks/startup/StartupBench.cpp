// The whole application on the sample game, drawn in software at 1280 x 720. The budgets are one second from the start
// to the first picture, 400 MB resident, and no growth over ten minutes of frames; and half a second from `./run`,
// with nothing changed, to the first picture in a real window.
#include "Playthrough/Harness/Playthrough.h"
#include "Support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using corvath::test::Playthrough;

constexpr platform::Size kWindowSize{1280, 720};

double residentMegabytes()
{
    double totalPages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

void firstPicture(benchmark::State& state)
{
    // A first start has no compiled shaders to reuse.
    const corvath::test::ScopedVariable noShaderCache("MESA_SHADER_CACHE_DISABLE", "true");
    Playthrough game({.windowSize = kWindowSize});
    for (auto _ : state) {
        game.start();
        while (game.runner().bootNotice()->count == 0)
            game.runFrames(1);
        benchmark::DoNotOptimize(game.picture());
    }
    state.counters["budget_ms"] = 1000;
}

/// Through the opening and on, for `range(0)` seconds of the game's time. The first fifth is for settling.
void longRun(benchmark::State& state)
{
    Playthrough game({.windowSize = kWindowSize});
    game.start();
    double settled = 0, most = 0;
    for (auto _ : state) {
        for (int second = 0; second < state.range(0); ++second) {
            game.runSeconds(1);
            game.audio.take();
            most = std::max(most, residentMegabytes());
            if (second == state.range(0) / 5)
                settled = residentMegabytes();
        }
    }
    state.counters["resident_mb"] = most;
    state.counters["budget_mb"] = 400;
    state.counters["growth_mb"] = residentMegabytes() - settled;
}

/// Starts a program with its output into `output` and its errors put away, and gives its process. It ends with the
/// benchmark, however that ends.
pid_t spawn(const std::vector<std::string>& arguments, int output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nowhere, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void stop(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

/// The screen of an X server, grabbed into grey frames as fast as it lets them be taken.
class ScreenGrab {
public:
    static constexpr size_t kWidth = 1280;
    static constexpr size_t kHeight = 720;

    ScreenGrab()
    {
        int display[2], frames[2];
        // Each child keeps only its own end of a pipe, so that a grab that ends is seen to end.
        if (::pipe2(display, O_CLOEXEC) != 0 || ::pipe2(frames, O_CLOEXEC) != 0)
            return;
        server_ = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-br", "-noreset"}, display[1]);
        ::close(display[1]);
        char number[16] = {};
        const ssize_t read = ::read(display[0], number, sizeof number - 1);
        ::close(display[0]);
        if (read <= 0)
            return;
        name_ = ":" + std::string(number, std::find(number, number + read, '\n'));
        grabber_ = spawn({"ffmpeg",      "-v", "quiet",       "-f",       "x11grab", "-framerate", "100",
                          "-draw_mouse", "0",  "-video_size", "1280x720", "-i",      name_,        "-fps_mode",
                          "passthrough", "-f", "rawvideo",    "-pix_fmt", "gray",    "-"},
                         frames[1]);
        ::close(frames[1]);
        frames_ = ::fdopen(frames[0], "rb");
    }
    ~ScreenGrab()
    {
        if (frames_)
            std::fclose(frames_);
        for (const pid_t child : {grabber_, server_})
            if (child > 0)
                stop(child);
    }

    const std::string& display() const { return name_; }

    /// Whether the next frame shows anything, or nothing when there is none.
    std::optional<bool> nextShowsAnything()
    {
        if (!frames_ || std::fread(frame_.data(), 1, frame_.size(), frames_) != frame_.size())
            return std::nullopt;
        return std::ranges::any_of(frame_, [](corvath::u8 grey) { return grey != 0; });
    }

private:
    pid_t server_ = -1;
    pid_t grabber_ = -1;
    std::string name_;
    std::FILE* frames_ = nullptr;
    std::vector<corvath::u8> frame_ = std::vector<corvath::u8>(kWidth * kHeight);
};

/// `./run` as a player starts it, from the command to the first frame that the screen grab sees drawn. The build is
/// up to date, so nothing is built. Each start is stopped at once, and the next begins on a black screen.
void runToFirstPicture(benchmark::State& state)
{
    const std::string run = (corvath::test::buildFolder().parent_path().parent_path() / "run").string();
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        ScreenGrab screen;
        // The grab has begun, and the screen is black.
        if (screen.nextShowsAnything() != false) {
            state.SkipWithError("Xvfb and ffmpeg cannot grab a screen of their own");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t game = spawn({"env", "DISPLAY=" + screen.display(), run}, nowhere);
        std::optional<bool> shown;
        while ((shown = screen.nextShowsAnything()) == false) {
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        stop(game);
        if (!shown) {
            state.SkipWithError("the screen grab ended before the game drew anything");
            break;
        }
    }
    ::close(nowhere);
    state.counters["budget_ms"] = 500;
}

BENCHMARK(firstPicture)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(runToFirstPicture)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(longRun)->Arg(600)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
