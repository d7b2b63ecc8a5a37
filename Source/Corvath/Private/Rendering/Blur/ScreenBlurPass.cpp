/*
 * Draws one blur pass over a rectangle of the target, giving the shader the source, the blur's
 * step and the bounds within which it may sample.
 */
#include "Rendering/Blur/ScreenBlurPass.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"

namespace corvath {
namespace {

constexpr platform::Shader FScreenBlurPS{"/Corvath/Private/ScreenBlur.glsl", "MainPS", {}};

/// The centres of the area's first and last texels, in the texture coordinates of all of `extent`.
platform::Vec4 AreaUv(const platform::Rect& area, platform::Size extent)
{
    // The half-texel inset matters because a bilinear sample on the area's very edge would mix in
    // the texel outside. An area from x 10 to 30 in a texture 100 wide gives 0.105 and 0.295.
    const auto width = static_cast<float>(extent.width), height = static_cast<float>(extent.height);
    return {(static_cast<float>(area.x) + 0.5f) / width, (static_cast<float>(area.y) + 0.5f) / height,
            (static_cast<float>(area.right()) - 0.5f) / width, (static_cast<float>(area.bottom()) - 0.5f) / height};
}

} // namespace

void AddScreenBlurPass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                       const platform::Rect& area, float step)
{
    // An empty area would also turn these bounds inside out.
    if (area.empty())
        return;
    const platform::Size extent = source.size();
    gpu.run({.target = &target,
             .viewport = area,
             .parameters = {{"Source", platform::SampledTexture{&source, FSamplerBilinearClamp}},
                            {"SourceSize", ToVec2(extent)},
                            {"AreaUv", AreaUv(area, extent)},
                            {"Step", step}},
             .draws = {{.pixelShader = FScreenBlurPS}}});
}

} // namespace corvath
