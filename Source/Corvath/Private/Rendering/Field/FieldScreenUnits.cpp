/*
 * Runs one draw that replaces the texels of a VRAM rectangle with a picture, or with black when
 * the caller has none.
 */
#include "Rendering/Field/FieldScreenUnits.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"

namespace corvath {
namespace {

constexpr std::string_view kShaderFile = "/Corvath/Private/FieldScreenUnits.glsl";
constexpr platform::Shader FFieldScreenUnitsVS{kShaderFile, "MainVS", {}};
constexpr platform::Shader FFieldScreenUnitsPS{kShaderFile, "MainPS", {}};

} // namespace

void AddFieldScreenUnitsPass(platform::Gpu& gpu, const platform::Texture* source, platform::Texture& vram,
                             const FFieldScreenUnitsDraw& draw)
{
    // Declared outside the branch because the parameters below take a bare pointer to it, so it
    // has to live until the run call has been made.
    std::shared_ptr<platform::Texture> black;
    if (!source) {
        // One cleared texel is enough to give the Source parameter a texture when there is no
        // picture; bHasSource tells the shader which case it has.
        black = gpu.transientTexture({.name = "FieldScreenUnitsBlack", .size = {1, 1}});
        gpu.clear(*black, platform::kBlack);
    }
    // Corner first, then size: X0 = 320, X1 = 384, Y0 = 0, Y1 = 256 gives {320, 0, 64, 256}.
    const platform::Vec4 rect{float(draw.X0), float(draw.Y0), float(draw.X1 - draw.X0), float(draw.Y1 - draw.Y0)};
    gpu.run({.target = &vram,
             .parameters = {{"Rect", rect},
                            {"VramSize", ToVec2(vram.size())},
                            {"ScreenOffset", draw.ScreenOffset},
                            {"Brightness", draw.Brightness},
                            {"bHasSource", static_cast<unsigned>(source != nullptr)},
                            {"Source", source ? source : black.get()}},
             .draws = {{.vertexShader = FFieldScreenUnitsVS,
                        .pixelShader = FFieldScreenUnitsPS,
                        .blend = FBlendReplaceRgba,
                        .rasterizer = FRasterSolid,
                        .depthStencil = FDepthOff,
                        .vertexCount = 6}}});
}

} // namespace corvath
