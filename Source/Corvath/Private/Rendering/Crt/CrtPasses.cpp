/*
 * Runs the CRT filter as a chain of shader passes. `MakeCrtGeometry` first works out where the
 * scanlines fall. The picture is then reduced to one row for each scanline, filtered as a signal,
 * optionally spread into a glow in two passes, and finally drawn onto the output area. The middle
 * textures are sized by the picture and its scanlines; only the last pass works in output pixels,
 * which is why its lengths are stretched.
 */
#include "Rendering/Crt/CrtPasses.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"
#include "graphics/screen/CrtParameters.h"
#include "graphics/screen/ScreenFit.h"

#include <cmath>

namespace corvath {
namespace {

using platform::Size, platform::Texture, platform::Vec2;

constexpr platform::Shader FCrtLinesPS{"/Corvath/Private/Crt.glsl", "LinesPS", {}};
constexpr platform::Shader FCrtSignalPS{"/Corvath/Private/Crt.glsl", "SignalPS", {}};
constexpr platform::Shader FCrtGlowAcrossPS{"/Corvath/Private/Crt.glsl", "GlowAcrossPS", {}};
constexpr platform::Shader FCrtGlowDownPS{"/Corvath/Private/Crt.glsl", "GlowDownPS", {}};
constexpr platform::Shader FCrtScreenPS{"/Corvath/Private/Crt.glsl", "ScreenPS", {}};

/// Keeps a picture exactly as tall as the console's lines from gaining two extra lines through rounding.
constexpr double kExtraLineSlack = 0.00000001;

/// A minimum of three pixels keeps the triad's three colours apart.
constexpr int kSmallestMaskPitch = 3;

platform::SampledTexture Linear(const Texture& texture)
{
    return {&texture, FSamplerBilinearClamp};
}

// Half-float channels keep finer steps than 8-bit ones, and values above 1, between the passes.
std::shared_ptr<Texture> LineTexture(platform::Gpu& gpu, const char* name, Size size)
{
    return gpu.transientTexture({name, size, platform::PixelFormat::Rgba16Float});
}

void RunPass(platform::Gpu& gpu, Texture& target, const platform::Rect& viewport, const platform::Shader& shader,
             std::vector<platform::Parameter> parameters)
{
    gpu.run({.target = &target,
             .viewport = viewport,
             .parameters = std::move(parameters),
             .draws = {{.pixelShader = shader}}});
}

} // namespace

std::optional<FCrtGeometry> MakeCrtGeometry(const FScreenPictureTarget& pictureArea, Size outputArea, Size sourceSize,
                                            float maskLines)
{
    const Size area = pictureArea.Rect.size();
    const double scale =
        makeScreenTransform({0, 0, area.width, area.height, pictureArea.Scale}, sourceSize.width, sourceSize.height)
            .scale;
    // Leaving here also keeps the divisions by `scale` below from dividing by zero.
    if (scale <= 0 || outputArea.empty())
        return std::nullopt;

    FCrtGeometry geometry;
    geometry.SourceLinePitch = scale;
    // The lines missing on each side, before rounding up. At a scale of 4, an area 964 high has
    // room for 241 lines; a source of 224 lacks 8.5 on each side, so 9 are added to each, giving
    // 242 lines. They are 968 high, and the first starts at -2. A source taller than the area gets
    // none extra, and its lines overhang.
    const double extraLines = std::max((area.height / scale - sourceSize.height) * 0.5 - kExtraLineSlack, 0.0);
    geometry.LineCount = sourceSize.height + 2 * static_cast<int>(std::ceil(extraLines));
    geometry.FirstLineTop = (area.height - geometry.LineCount * scale) * 0.5;
    geometry.GlowWidth = static_cast<int>(std::ceil(area.width / scale));
    geometry.Stretch = static_cast<float>(outputArea.height) / static_cast<float>(area.height);
    // Rounds to the nearest whole pixel: 1080 rows over 240 mask lines give 4.5, which becomes 5.
    // At 480 rows the result of 2 is raised to 3.
    const float maskPitch = std::floor(static_cast<float>(outputArea.height) / maskLines + 0.5f);
    geometry.MaskPitch = std::max(static_cast<int>(maskPitch), kSmallestMaskPitch);
    return geometry;
}

void AddCrtPasses(platform::Gpu& gpu, const Texture& picture, Texture& output, const FScreenPictureTarget& pictureArea,
                  const FScreenPictureTarget& outputArea, const CrtParameters& shape, Size sourceSize)
{
    const std::optional<FCrtGeometry> geometry =
        MakeCrtGeometry(pictureArea, outputArea.Rect.size(), sourceSize, shape.MaskLines);
    if (!geometry)
        return;
    // Turns lengths in console pixels into picture pixels: at a pitch of 4, a `LumaSigma` of 0.5
    // reaches 2 pixels.
    const auto pitch = static_cast<float>(geometry->SourceLinePitch);
    const Size lines{pictureArea.Rect.width, geometry->LineCount};
    const Size glow{geometry->GlowWidth, geometry->LineCount};

    const auto lineTexture = LineTexture(gpu, "CrtLines", lines);
    RunPass(gpu, *lineTexture, platform::Rect::covering(lines), FCrtLinesPS,
            {{"Picture", &picture},
             {"SourceSize", ToPoint(pictureArea.Rect.size())},
             {"SourceLinePitch", pitch},
             {"FirstSourceLineTop", static_cast<float>(geometry->FirstLineTop)}});

    const auto signal = LineTexture(gpu, "CrtSignal", lines);
    RunPass(gpu, *signal, platform::Rect::covering(lines), FCrtSignalPS,
            {{"Lines", Linear(*lineTexture)},
             {"LinesSize", ToPoint(lines)},
             {"LumaSigma", shape.LumaSigma * pitch},
             {"ChromaSigma", shape.ChromaSigma * pitch},
             {"TubeGamma", shape.TubeGamma}});

    // Declared outside the branch because the screen pass still samples it.
    std::shared_ptr<Texture> glowTexture;
    if (shape.GlowAmount > 0) {
        const auto across = LineTexture(gpu, "CrtGlowAcross", glow);
        // `GlowSigma` goes in without the pitch, since the glow texture has one column for each
        // console pixel. The signal read here is still as wide as the picture, so the pitch is
        // passed beside it.
        RunPass(gpu, *across, platform::Rect::covering(glow), FCrtGlowAcrossPS,
                {{"Signal", Linear(*signal)},
                 {"SignalSize", ToPoint(lines)},
                 {"SourceLinePitch", pitch},
                 {"GlowSigma", shape.GlowSigma}});
        glowTexture = LineTexture(gpu, "CrtGlow", glow);
        RunPass(gpu, *glowTexture, platform::Rect::covering(glow), FCrtGlowDownPS,
                {{"GlowAcross", across.get()}, {"GlowSize", ToPoint(glow)}, {"GlowSigma", shape.GlowSigma}});
    }

    const platform::Rect& area = outputArea.Rect;
    // Without a glow the signal fills that slot, so the shader has a texture bound there while
    // `GlowAmount` is not positive. Line pitch and first line are multiplied by `Stretch`: with
    // 960 picture rows shown on 1440, a pitch of 4 becomes 6. The corner radius is a fraction of
    // the output's height.
    RunPass(gpu, output, area, FCrtScreenPS,
            {{"Signal", Linear(*signal)},
             {"Glow", Linear(glowTexture ? *glowTexture : *signal)},
             {"OutputSize", ToPoint(area.size())},
             {"GlowSize", ToPoint(glow)},
             {"AreaMin", Vec2{static_cast<float>(area.x), static_cast<float>(area.y)}},
             {"SourceLinePitch", pitch},
             {"LinePitch", pitch * geometry->Stretch},
             {"FirstLineTop", static_cast<float>(geometry->FirstLineTop) * geometry->Stretch},
             {"LineCount", geometry->LineCount},
             {"ScanlineStrength", shape.ScanlineStrength},
             {"MaskKind", shape.MaskKind},
             {"MaskPitch", geometry->MaskPitch},
             {"MaskStrength", shape.MaskStrength},
             {"GlowAmount", shape.GlowAmount},
             {"Curve", Vec2{shape.Curve[0], shape.Curve[1]}},
             {"CornerRadius", shape.CornerRadius * static_cast<float>(area.height)},
             {"Vignette", shape.Vignette},
             {"DisplayGamma", shape.DisplayGamma}});
}

} // namespace corvath
