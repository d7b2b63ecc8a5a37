/*
 * Turns a decoded movie frame into a picture of four times its width and height through a chain of
 * GPU passes, and draws that picture into a target. The first passes combine the luma and chroma
 * textures at the frame's own size, two rounds then double the picture, and the last passes derive
 * a strength texture from it and use both for the final image. That image is stored in the frame
 * itself, so the first draw of a frame pays for the chain and later draws go straight to the
 * display pass.
 */
#include "Rendering/Upscale/MovieUpscaling.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/MovieRendering.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"
#include "graphics/movie/MovieSmoothing.h"

namespace corvath {
namespace {

using platform::PixelFormat, platform::Point, platform::Size, platform::Texture;

constexpr platform::Shader FMovieGuidePS{"/Corvath/Private/MovieUpscale.glsl", "GuidePS", {}};
constexpr platform::Shader FMovieKeepColourPS{"/Corvath/Private/MovieUpscale.glsl", "KeepColourPS", {}};
constexpr platform::Shader FMovieDiagonalsPS{"/Corvath/Private/MovieUpscale.glsl", "DiagonalsPS", {}};
constexpr platform::Shader FMovieRestPS{"/Corvath/Private/MovieUpscale.glsl", "RestPS", {}};
constexpr platform::Shader FMovieEdgesPS{"/Corvath/Private/MovieUpscale.glsl", "EdgesPS", "STRENGTH_PASS"};
constexpr platform::Shader FMovieBlurPS{"/Corvath/Private/MovieUpscale.glsl", "BlurPS", "STRENGTH_PASS"};
constexpr platform::Shader FMovieWarpPS{"/Corvath/Private/MovieUpscale.glsl", "WarpPS", {}};
constexpr platform::Shader FMovieDisplayPS{"/Corvath/Private/MovieUpscale.glsl", "DisplayPS", "DISPLAY_PASS"};

Size Doubled(Size size)
{
    return {size.width * 2, size.height * 2};
}

/// Fills the whole of `target`.
void RunChainPass(platform::Gpu& gpu, Texture& target, const platform::Shader& shader,
                  std::vector<platform::Parameter> parameters)
{
    gpu.run({.target = &target, .parameters = std::move(parameters), .draws = {{.pixelShader = shader}}});
}

// Meant to live for a single `Run`: it holds references to the GPU and the frame, so both have to
// outlast it.
class FMovieUpscaleChain {
public:
    // The two noise limits depend on nothing but the frame's quantiser scale, so one calculation
    // serves both doublings.
    FMovieUpscaleChain(platform::Gpu& gpu, const FMovieFrameTextures& frame)
        : gpu_(gpu), frame_(frame), noiseFloor_(movieUpscaleParameterA(frame.QuantiserScale)),
          chromaNoise_(movieUpscaleParameterB(frame.QuantiserScale))
    {
    }

    // The passes read what earlier ones wrote, so their order is fixed. A frame of 320 by 240
    // becomes 640 by 480 and then 1280 by 960, and the edge, blur and warp passes all work at that
    // last size.
    std::unique_ptr<Texture> Run()
    {
        const Size size = frame_.FrameSize;
        auto guided = Image("MovieGuided", size);
        RunChainPass(gpu_, *guided, FMovieGuidePS,
                     {{"Luma", &frame_.LumaTexture}, {"Chroma", &frame_.ChromaTexture}, {"ImageSize", ToPoint(size)}});
        auto kept = Image("MovieColourKept", size);
        RunChainPass(gpu_, *kept, FMovieKeepColourPS,
                     {{"Chroma", &frame_.ChromaTexture}, {"Image", guided.get()}, {"ChromaNoise", chromaNoise_}});

        std::shared_ptr<Texture> image = kept;
        Size imageSize = size;
        for (int doubling = 0; doubling < 2; ++doubling) {
            const Size doubled = Doubled(imageSize);
            auto diagonals = Image("MovieDiagonals", doubled);
            // `ImageSize` is the size of the picture that a pass reads, not of its target. So this
            // pass gets the size before the doubling, and the next one, which reads `diagonals`,
            // the doubled size.
            RunChainPass(gpu_, *diagonals, FMovieDiagonalsPS,
                         {{"Image", image.get()}, {"ImageSize", ToPoint(imageSize)}, {"NoiseFloor", noiseFloor_}});
            // `image` can be replaced here because the pass below reads `diagonals`, no longer the
            // picture from before the doubling.
            image = Image("MovieDoubled", doubled);
            RunChainPass(gpu_, *image, FMovieRestPS,
                         {{"Image", diagonals.get()}, {"ImageSize", ToPoint(doubled)}, {"NoiseFloor", noiseFloor_}});
            imageSize = doubled;
        }

        auto edges = Edges("MovieEdges", imageSize);
        RunChainPass(gpu_, *edges, FMovieEdgesPS, {{"Image", image.get()}, {"ImageSize", ToPoint(imageSize)}});
        std::shared_ptr<Texture> strength = edges;
        // Blurs along x first and then along y, with the second pass reading the result of the
        // first. Each turn needs a new texture, as a pass cannot sample the one it draws into.
        for (const Point direction : {Point{1, 0}, Point{0, 1}}) {
            auto blurred = Edges("MovieEdgesBlurred", imageSize);
            RunChainPass(gpu_, *blurred, FMovieBlurPS,
                         {{"Strength", strength.get()}, {"ImageSize", ToPoint(imageSize)}, {"Direction", direction}});
            strength = std::move(blurred);
        }

        // Kept with the frame, so it is not one of the frame's passing textures.
        auto upscaled =
            std::make_unique<Texture>(platform::TextureDesc{"MovieUpscaled", imageSize, PixelFormat::Rgba16Int});
        RunChainPass(gpu_, *upscaled, FMovieWarpPS,
                     {{"Image", image.get()}, {"Strength", strength.get()}, {"ImageSize", ToPoint(imageSize)}});
        return upscaled;
    }

private:
    std::shared_ptr<Texture> Image(const char* name, Size size)
    {
        // Integer texels cannot be filtered by a sampler, so the shaders have to read them one by
        // one.
        return gpu_.transientTexture({name, size, PixelFormat::Rgba16Int});
    }
    std::shared_ptr<Texture> Edges(const char* name, Size size)
    {
        return gpu_.transientTexture({name, size, PixelFormat::R16Int});
    }

    platform::Gpu& gpu_;
    const FMovieFrameTextures& frame_;
    s32 noiseFloor_;
    s32 chromaNoise_;
};

} // namespace

const Texture& UpscaleMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame)
{
    // The frame is const but keeps the result, so this also decides whether the samples are
    // uploaded at all. The reference returned holds for as long as the frame keeps its
    // `UpscaledImage`.
    if (!frame.UpscaledImage) {
        frame.UploadSamples();
        frame.UpscaledImage = FMovieUpscaleChain(gpu, frame).Run();
    }
    return *frame.UpscaledImage;
}

void DrawUpscaledMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame, Texture& target,
                            const platform::Rect& destination, Size screenSize, const platform::Rect& placement)
{
    const Texture& image = UpscaleMovieFrame(gpu, frame);
    // The display pass takes a subtitle texture in any case, so a frame without one binds a single
    // pixel. The pointer has to stay in scope until the pass has run, since `subtitle` only refers
    // to what it holds.
    const std::shared_ptr<Texture> noSubtitle = gpu.transientTexture({"TransparentBlack", {1, 1}});
    const Texture& subtitle = frame.SubtitleTexture ? frame.SubtitleTexture->Texture : *noSubtitle;
    gpu.run({.target = &target,
             .viewport = destination,
             .parameters = {{"Image", &image},
                            {"ImageSize", ToPoint(image.size())},
                            {"DisplayRect", ToVec4(destination)},
                            {"ScreenSize", ToPoint(screenSize)},
                            {"Placement", ToVec4(placement)},
                            {"Subtitle", platform::SampledTexture{&subtitle, FSamplerBilinearClamp}}},
             .draws = {{.pixelShader = FMovieDisplayPS}}});
}

} // namespace corvath
