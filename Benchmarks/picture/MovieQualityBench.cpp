// How close the movie filters come to the sample opening's own pictures, drawn from their shapes at 1280 x 896, when
// they enlarge its compressed 320 x 224 frames: the mean error, and how much more the picture steps at the 8 x 8
// blocks of the compression than between them (1 is no more than elsewhere).
#include "Game/Movies.h"
#include "Platform/Gpu/Gpu.h"
#include "Platform/Image/Image.h"
#include "Platform/System/Folders.h"
#include "Platform/System/TaskPool.h"
#include "Platform/Window/Window.h"
#include "Rendering/MovieRendering.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieBitstream.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace corvath {
namespace {

// The shown picture is 320 * 4 = 1280 by 224 * 4 = 896. The reference drawing takes the same
// factor, so the two can be compared pixel by pixel.
constexpr int kScale = 4;
constexpr platform::Size kFrameSize{320, 224};
constexpr platform::Size kShownSize{kFrameSize.width * kScale, kFrameSize.height* kScale};
/// The opening's quantiser.
constexpr u32 kQuantiser = 3;

// The values are both the benchmark's arguments and the indices of its labels, so the two lists
// must keep the same order.
enum MovieFilterKind { Bilinear, Smooth, Upscaled };

struct Measure {
    double error = 0;
    double blockSteps = 0;
};

/// Luma only: the filters treat colour alike.
double lightOf(const sample::Light& light)
{
    // The weights add up to 1, so a grey of 100 in all three channels gives 100.
    return 0.299 * light.red + 0.587 * light.green + 0.114 * light.blue;
}

double lightOf(const platform::Image& image, int x, int y)
{
    const std::uint8_t* pixel = image.pixel(x, y);
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
}

// Both pictures must be kShownSize; the source is read row by row with that width as its stride.
Measure measure(const platform::Image& shown, const sample::MoviePicture& source)
{
    Measure result;
    double atBlocks = 0, elsewhere = 0;
    int blockCount = 0, otherCount = 0;
    for (int y = 0; y < kShownSize.height; ++y) {
        // Starts at 1 because each step is taken from the pixel on the left. Only steps along a
        // row are measured, so it is the blocks' vertical edges that count.
        for (int x = 1; x < kShownSize.width; ++x) {
            result.error += std::abs(lightOf(shown, x, y) - lightOf(source.pixels[y * kShownSize.width + x]));
            const double step = std::abs(lightOf(shown, x, y) - lightOf(shown, x - 1, y));
            // A block of 8 pixels is 32 wide once enlarged. At x = 32 the step is between pixels
            // 31 and 32, the two sides of an edge. Each row has 39 such steps and 1240 others.
            if (x % (8 * kScale) == 0)
                atBlocks += step, ++blockCount;
            else
                elsewhere += step, ++otherCount;
        }
    }
    result.error /= double(kShownSize.area());
    // Means are compared, not sums, because there are far fewer steps at edges. A mean of 3 at the
    // edges and 2 elsewhere gives 1.5.
    result.blockSteps = (atBlocks / blockCount) / (elsewhere / otherCount);
    return result;
}

// The drawing is really encoded and decoded again, so the result carries the losses of the
// compression.
MdecPicture decodedFrame(int number)
{
    const MovieFrameData frame = sample::encodeMovieFrame(1, sample::drawOpeningFrame(number), kQuantiser);
    const auto codes = decodeMovieBitstream(frame.bytes, frame.width, frame.height);
    return *decodeMdec(*codes, frame.width, frame.height, defaultMdecTables());
}

void movieQuality(benchmark::State& state)
{
    // Must come before the window opens, since SDL reads the variable when its video starts. The
    // final 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto window = *platform::Window::open("Bench", {64, 48});
    platform::ShaderFolders folders;
    folders.map("/Corvath", platform::joinPath(platform::executableFolder(), "Shaders"));
    platform::Gpu gpu(*window, folders);
    platform::TaskPool deblocker(1);
    const auto filter = static_cast<MovieFilterKind>(state.range(0));

    Measure total;
    constexpr int kFrames[] = {10, 40, 60};
    for (auto _ : state) {
        // Starting again on each pass keeps the counters those of one pass, however many are run.
        total = {};
        for (const int number : kFrames) {
            // Only the upscaled filter is given the task pool; the other two start from identical
            // textures.
            const FMovieFrameTextures frame(decodedFrame(number), nullptr, filter == Upscaled ? &deblocker : nullptr);
            platform::Texture shown({"Shown", kShownSize});
            const platform::Rect whole{0, 0, kFrameSize.width, kFrameSize.height};
            // The frame is first drawn at its own size, so that the enlarging is done by the
            // bilinear stretch alone. The other filters enlarge within DrawMovieFrame.
            if (filter == Bilinear) {
                platform::Texture small({"Small", kFrameSize});
                DrawMovieFrame(gpu, frame, small, small.bounds(), kFrameSize, whole);
                gpu.stretch(small, small.bounds(), shown, shown.bounds(), platform::Filter::Bilinear);
            } else {
                DrawMovieFrame(gpu, frame, shown, shown.bounds(), kFrameSize, whole);
            }
            const Measure one = measure(shown.readImage(), sample::drawOpeningFrame(number, kScale));
            // Each of the three frames adds a third of its value: errors of 3, 4 and 5 come to 4.
            total.error += one.error / std::size(kFrames);
            total.blockSteps += one.blockSteps / std::size(kFrames);
        }
    }
    state.counters["mean_error"] = total.error;
    state.counters["block_steps"] = total.blockSteps;
    const char* labels[] = {"bilinear: reported, no target", "smooth: reported, no target",
                            "upscaled: reported, no target"};
    state.SetLabel(labels[filter]);
}
// One pass is enough, because the results are the counters and each pass measures the same frames.
BENCHMARK(movieQuality)->Arg(Bilinear)->Arg(Smooth)->Arg(Upscaled)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvath
