/*
 * Holds decoded movie frames as luma and chroma textures and draws them with an optional subtitle.
 * A plain frame is converted to floats and uploaded when it is constructed, then filtered by the
 * movie shader. A frame given a task pool gets integer textures without contents, while a task
 * deblocks its samples; UploadSamples collects the result, and drawing goes through
 * DrawUpscaledMovieFrame.
 */
#include "Rendering/MovieRendering.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Image/Image.h"
#include "Platform/System/TaskPool.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"
#include "Rendering/Upscale/MovieUpscaling.h"
#include "base/Arithmetic.h"
#include "graphics/movie/MovieSmoothing.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieSubtitles.h"

namespace corvath {
namespace {

using platform::PixelFormat, platform::Size, platform::Texture;

constexpr platform::Shader FScreenMoviePS{"/Corvath/Private/ScreenMovie.glsl", "MainPS", {}};

/// Samples have four fraction bits.
constexpr float kSampleUnit = 0.0625f;

/// A texture cannot be empty, so an empty plane gets one texel of zeros.
Texture CreateMovieTexture(const char* name, Size size, PixelFormat format, const auto& texels)
{
    Texture texture({name, size.empty() ? Size{1, 1} : size, format});
    if (!size.empty())
        texture.upload(texels);
    return texture;
}

/// Its contents come later.
Texture CreateSampleTexture(const char* name, Size size, PixelFormat format)
{
    return Texture({name, size.empty() ? Size{1, 1} : size, format});
}

// A stored sample of 24 becomes 1.5, and -2048 becomes -128.
std::vector<float> LumaValues(const MdecPicture& frame)
{
    std::vector<float> values(frame.luma.size());
    std::ranges::transform(frame.luma, values.begin(), [](s16 sample) { return sample * kSampleUnit; });
    return values;
}

std::vector<platform::Vec2> ChromaValues(const MdecPicture& frame)
{
    std::vector<platform::Vec2> values(frame.cb.size());
    std::ranges::transform(frame.cb, frame.cr, values.begin(), [](s16 cb, s16 cr) {
        return platform::Vec2{cb * kSampleUnit, cr * kSampleUnit};
    });
    return values;
}

// Takes the planes by value, since the smoothing works on them in place and the luma is then moved
// out without a copy.
FMovieSamples DeblockSamples(MoviePicturePlanes planes)
{
    smoothMoviePicture(planes);
    FMovieSamples samples{std::move(planes.luma), std::vector<s16>(planes.cb.size() * 4)};
    // Four values for each chroma sample match the texels of the Rgba16Int texture. Sample 3 fills
    // places 12 and 13; 14 and 15 keep the zeros that the vector was made with.
    for (size_t i = 0; i < planes.cb.size(); ++i) {
        samples.Chroma[4 * i] = planes.cb[i];
        samples.Chroma[4 * i + 1] = planes.cr[i];
    }
    return samples;
}

// Chroma has one sample for each two by two pixels, so a 320 x 224 frame has 160 x 112. An odd
// size is rounded down, and a size of 1 becomes an empty plane.
Size HalfSize(Size size)
{
    return {size.width / 2, size.height / 2};
}

platform::Image SpreadOverFrame(const MovieSubtitleImage& picture, Size frameSize)
{
    constexpr int kPixel = platform::Image::kBytesPerPixel;
    platform::Image image = platform::Image::blank(frameSize);
    const platform::Rect place{wrap32(picture.x), wrap32(picture.y), wrap32(picture.width), wrap32(picture.height)};
    const platform::Rect shown = place.clippedTo(platform::Rect::covering(frameSize));
    for (int y = shown.y; y < shown.bottom() && !shown.empty(); ++y) {
        // Skips the rows and columns of the subtitle that were clipped off. With a place at (-8,
        // -2) and a width of 100, the first row shown starts at pixel 2 * 100 + 8 = 208. The
        // clipping keeps both differences from being negative.
        const size_t first = static_cast<size_t>(y - place.y) * place.width + (shown.x - place.x);
        std::copy_n(&picture.pixels[first * kPixel], shown.width * kPixel, image.pixel(shown.x, y));
    }
    return image;
}

} // namespace

FMovieSubtitleTexture::FMovieSubtitleTexture(const MovieSubtitleImage& picture, Size frameSize)
    : Texture(
          CreateMovieTexture("MovieSubtitle", frameSize, PixelFormat::Rgba8, SpreadOverFrame(picture, frameSize).rgba))
{
}

// The initialisers of the two textures read FrameSize and bUpscaled, so those must stay declared
// before them in the struct: members are initialised in the order of their declaration.
FMovieFrameTextures::FMovieFrameTextures(const MdecPicture& frame,
                                         std::shared_ptr<const FMovieSubtitleTexture> subtitle,
                                         platform::TaskPool* deblocker)
    : FrameSize{wrap32(frame.width), wrap32(frame.height)}, bUpscaled(deblocker != nullptr),
      QuantiserScale(frame.largestScale), SubtitleTexture(std::move(subtitle)),
      LumaTexture(bUpscaled ? CreateSampleTexture("MovieLumaSamples", FrameSize, PixelFormat::R16Int)
                            : CreateMovieTexture("MovieLuma", FrameSize, PixelFormat::R32Float, LumaValues(frame))),
      ChromaTexture(bUpscaled ? CreateSampleTexture("MovieChromaSamples", HalfSize(FrameSize), PixelFormat::Rgba16Int)
                              : CreateMovieTexture("MovieChroma", HalfSize(FrameSize), PixelFormat::Rg32Float,
                                                   ChromaValues(frame)))
{
    if (bUpscaled) {
        // The task owns copies of the sample planes and does not capture `this`, so neither
        // `frame` nor this object has to outlive it.
        FilterTask = deblocker->submit(
            [planes = MoviePicturePlanes{FrameSize.width, FrameSize.height, frame.luma, frame.cb, frame.cr,
                                         frame.largestScale}]() mutable { return DeblockSamples(std::move(planes)); });
    }
}

void FMovieFrameTextures::UploadSamples() const
{
    // A future is no longer valid once its result has been taken, so later calls end here, as do
    // calls for a frame that is not upscaled. An exception from the deblocking comes out of `get`
    // below.
    if (!FilterTask.valid())
        return;
    const FMovieSamples samples = FilterTask.get();
    // An empty frame has textures of one texel but no samples to fill them with.
    if (!FrameSize.empty()) {
        LumaTexture.upload(samples.Luma);
        ChromaTexture.upload(samples.Chroma);
    }
}

void DrawMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame, Texture& target,
                    const platform::Rect& destination, Size screenSize, const platform::Rect& placement)
{
    // The integer textures of an upscaled frame cannot be sampled with a linear filter, as the
    // pass below does.
    if (frame.bUpscaled)
        return DrawUpscaledMovieFrame(gpu, frame, target, destination, screenSize, placement);
    // Nothing ever draws into it, so it stays as transparent as it was made.
    const std::shared_ptr<Texture> noSubtitle = gpu.transientTexture({"TransparentBlack", {1, 1}});
    // Keeps only the texture's address, so the texture has to live until the pass has been run;
    // `noSubtitle` is a named local for that reason.
    const auto linear = [](const Texture& texture) {
        return platform::SampledTexture{&texture, FSamplerBilinearClamp};
    };
    gpu.run({.target = &target,
             .viewport = destination,
             .parameters = {{"Luma", linear(frame.LumaTexture)},
                            {"Chroma", linear(frame.ChromaTexture)},
                            {"Subtitle", linear(frame.SubtitleTexture ? frame.SubtitleTexture->Texture : *noSubtitle)},
                            {"ScreenRect", ToVec4(destination)},
                            {"ScreenSize", ToVec2(screenSize)},
                            {"Placement", ToVec4(placement)},
                            {"PictureSize", ToVec2(frame.FrameSize)}},
             .draws = {{.pixelShader = FScreenMoviePS}}});
}

} // namespace corvath
