// What the picture's filters cost beside the plain picture, and how quickly a large texture pack is indexed.
#include "OffscreenGpu.h"
#include "Platform/Gpu/Gpu.h"
#include "Platform/System/Folders.h"
#include "Platform/System/TaskPool.h"
#include "Platform/Window/Window.h"
#include "Rendering/Crt/CrtPasses.h"
#include "Rendering/FitGamePicture.h"
#include "Rendering/MovieRendering.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/TexturePacks/TexturePackIndex.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "graphics/screen/CrtParameters.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"
#include "sound/movie/Mdec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace corvath {
namespace {

// The GPU is made at the first call and then shared, so its start-up is paid once and outside the
// timed loops.
bench::OffscreenGpu& sharedGpu()
{
    static bench::OffscreenGpu gpu;
    return gpu;
}

/// A busy 320 x 224 picture: stripes of colour.
struct StripesPicture : FScreenPicture {
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override
    {
        std::vector<ScreenQuad> quads;
        // Bars 4 wide stand 8 apart, with gaps between them. The u8 casts wrap on purpose of
        // variety: at x = 88 the blue is 264 - 256 = 8.
        for (s16 x = 0; x < kPictureWidth; x += 8) {
            const Rgb colour{u8(x), u8(255 - x), u8(x * 3)};
            quads.push_back(ScreenQuad::fromRect({x, 0, 4, kPictureHeight}, {colour, colour, colour, colour}));
        }
        AddScreenDrawPass(gpu, nullptr, nullptr, {quads}, target, area.FitRect(GetSize()), GetSize());
    }
};

void fitPicture(benchmark::State& state)
{
    bench::OffscreenGpu& gpu = sharedGpu();
    const auto filter = static_cast<CrtFilter>(state.range(0));
    platform::Texture output({"Output", {1440, 1080}});
    const StripesPicture picture;
    for (auto _ : state) {
        // The stripes are handed over as a picture still to be rendered, so each pass draws them
        // as well as fitting them.
        FitGamePicture(*gpu.gpu, output, output.bounds(), {.crtFilter = filter}, {}, &picture, false);
        gpu.finish(output);
    }
    const char* labels[] = {"plain picture, 1440 x 1080", "CRT monitor preset: reported beside the plain picture",
                            "CRT tv preset: reported beside the plain picture"};
    // The filter's own number picks the label, so this relies on Off, Monitor and Tv being 0, 1
    // and 2.
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(fitPicture)
    ->Arg(int(CrtFilter::Off))
    ->Arg(int(CrtFilter::Monitor))
    ->Arg(int(CrtFilter::Tv))
    ->Unit(benchmark::kMillisecond);

MdecPicture movieFrame()
{
    MdecPicture frame;
    frame.width = 320;
    frame.height = 224;
    for (int y = 0; y < 224; ++y) {
        // A chequerboard of cells 7 x 5 pixels, whose edges drift across the 8 x 8 blocks instead
        // of always meeting theirs. The first cell is -960 and the one to its right 960.
        for (int x = 0; x < 320; ++x)
            frame.luma.push_back(s16(((x / 7 + y / 5) % 2 ? 60 : -60) * 16));
    }
    // Colour has half the resolution each way, 160 x 112 samples for 320 x 224 pixels. Zero means
    // no colour difference, so the frame is grey.
    frame.cb.assign(160 * 112, 0);
    frame.cr = frame.cb;
    return frame;
}

// The order must match the labels below, which are indexed by these values.
enum MovieDraw { SmoothNewFrame, UpscaledNewFrame, UpscaledSameFrame };

/// With a new frame every time the upscaled filter runs its whole chain, as it does once for each decoded frame.
void drawMovieFrame(benchmark::State& state)
{
    bench::OffscreenGpu& gpu = sharedGpu();
    const auto draw = static_cast<MovieDraw>(state.range(0));
    platform::TaskPool deblocker(1);
    platform::Texture output({"Output", {1280, 960}});
    const MdecPicture frame = movieFrame();
    // Made once and kept through the loop, so that the upscaled result of its first draw can serve
    // the later ones.
    const FMovieFrameTextures same(frame, nullptr, &deblocker);
    for (auto _ : state) {
        // Made on every pass in all three cases, so this cost is part of each figure. Only
        // UpscaledNewFrame passes the task pool here.
        const FMovieFrameTextures textures(frame, nullptr, draw == UpscaledNewFrame ? &deblocker : nullptr);
        DrawMovieFrame(*gpu.gpu, draw == UpscaledSameFrame ? same : textures, output, output.bounds(), {320, 240},
                       {0, 10, 320, 216});
        gpu.finish(output);
    }
    const char* labels[] = {"smooth, a new 320 x 224 frame each time: the plain movie",
                            "upscaled, a new frame each time: reported beside the plain movie",
                            "upscaled, the same frame again: reported beside the plain movie"};
    state.SetLabel(labels[draw]);
}
BENCHMARK(drawMovieFrame)
    ->Arg(SmoothNewFrame)
    ->Arg(UpscaledNewFrame)
    ->Arg(UpscaledSameFrame)
    ->Unit(benchmark::kMillisecond);

void indexTexturePack(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corvath-pack-bench";
    // Clears what an interrupted run may have left, which would otherwise be indexed too.
    std::filesystem::remove_all(folder);
    for (int i = 0; i < state.range(0); ++i) {
        char name[40];
        // The files are spread over 50 folders, 200 in each for 10,000. The unsigned product wraps
        // at 32 bits, but the factor is odd, so different values of i still give different names.
        // File 1 is 01/door-000000009e3779b1.png.
        std::snprintf(name, sizeof name, "%02d/door-%016x.png", i % 50, unsigned(i) * 2654435761u);
        std::filesystem::create_directories((folder / name).parent_path());
        // The files hold three letters and no image, so no real decoding can enter the figure.
        std::ofstream(folder / name) << "png";
    }
    FTexturePackIndex index;
    // Every pass loads the whole folder into the same index. Creating and removing the files stays
    // outside the timing.
    for (auto _ : state)
        index.Load(folder, std::filesystem::weakly_canonical(folder), "original");
    std::filesystem::remove_all(folder);
    state.SetLabel("budget: 1 s for 10,000 files");
}
BENCHMARK(indexTexturePack)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// A frame's gathering of 256 texture uses, with the packs off, and on over an empty folder.
void gatherTextureUses(benchmark::State& state)
{
    bench::OffscreenGpu& gpu = sharedGpu();
    const bool on = state.range(0) != 0;
    const auto folder = std::filesystem::temp_directory_path() / "corvath-empty-pack";
    std::filesystem::create_directories(folder);
    FTexturePacks packs;
    packs.Configure({folder, on, false, 255});
    Vram vram;
    // The image starts at x = 64 and is 256 words wide, enough for four pages of 64 words. At 4
    // bits a word holds four texels, so each page is 256 texels across.
    vram.writeImage({.rect = {64, 0, 256, 256}, .pixels = std::vector<u16>(256 * 256, 0x1234)});
    std::vector<TextureRef> uses;
    // Four pages, 16 columns and 4 rows give 256 different tiles of 16 x 16 texels. For i = 70 the
    // page is at x = 192, with u and v both from 16 to 31.
    for (int i = 0; i < 256; ++i)
        uses.push_back(makeTextureRef(encodeTextureFlags({64 * (1 + i % 4), 0, TexelDepth::Bits4}, {0, 480}),
                                      u8(16 * (i / 4 % 16)), u8(16 * (i / 64)), u8(16 * (i / 4 % 16) + 15),
                                      u8(16 * (i / 64) + 15)));
    FVramMirror mirror;
    // The mirror takes in the video memory once before the loop. Nothing writes to it afterwards,
    // so the passes do not pay for that first copy.
    mirror.FollowVram(vram);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            mirror.FollowVramWithReplacements(packs, gpu.gpu->maxTextureSize(), vram, {.Extra = uses}));
    state.SetLabel(on ? "replacements on, empty pack" : "no pack and no capture: no work");
}
BENCHMARK(gatherTextureUses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace corvath
