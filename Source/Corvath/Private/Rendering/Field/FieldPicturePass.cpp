/*
 * Draws a list of textured triangles from one picture into another in a single GPU pass. The
 * draw's mode is turned into a blend state and two shader values, and its placements, shades and
 * colour scale go to the shader as parameters. Depth testing is off, so where triangles overlap
 * the later one is drawn over the earlier, and the caller's vertex order matters.
 */
#include "Rendering/Field/FieldPicturePass.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/RenderStates.h"
#include "Rendering/ShaderParameters.h"

#include <array>
#include <vector>

namespace corvath {
namespace {

constexpr std::string_view kShaderFile = "/Corvath/Private/FieldPicture.glsl";
constexpr platform::Shader FFieldPictureVS{kShaderFile, "MainVS", {}};
constexpr platform::Shader FFieldPicturePS{kShaderFile, "MainPS", {}};

struct FModeStates {
    BlendState Blend = FBlendOpaque;
    bool bBlackIsTransparent = false;
    float OutputAlpha = 1;
};

// Fields that a case leaves out keep the defaults of FModeStates, which are also what every other
// mode gets. ReplaceButBlack blends as opaque and leaves black to the shader, while Average gives
// alpha blending an alpha of 0.5, for equal parts of source and target.
FModeStates StatesOf(FieldPictureMode mode)
{
    switch (mode) {
    case FieldPictureMode::ReplaceButBlack: return {FBlendOpaque, true};
    case FieldPictureMode::Add: return {FBlendAdd};
    case FieldPictureMode::Average: return {FBlendAlpha, false, 0.5f};
    default: return {};
    }
}

platform::Vec4 ToVec4(const FFieldPicturePlacement& placement)
{
    return {placement.ScaleX, placement.ScaleY, placement.OffsetX, placement.OffsetY};
}

} // namespace

void AddFieldPicturePass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                         const FFieldPictureDraw& draw)
{
    const size_t corners = draw.Vertices.size();
    // Without vertices no pass is run at all, so bClear has no effect then.
    if (corners == 0)
        return;
    // Shades count only when there is exactly one for each vertex. Otherwise bShaded is off and a
    // single 1.0 fills the buffer, so that the shader's parameter is still bound to something.
    const bool shaded = draw.Shades.size() == corners;
    constexpr float kUnshaded[] = {1.0f};
    const platform::StorageBuffer vertices("FieldPictureVertices", draw.Vertices);
    const platform::StorageBuffer shades("FieldPictureShades",
                                         shaded ? draw.Shades : std::span<const float>(kUnshaded));
    const FModeStates states = StatesOf(draw.Mode);
    gpu.run({.target = &target,
             .clear = draw.bClear ? std::optional(platform::kBlack) : std::nullopt,
             .scissor = draw.bScissor ? std::optional(draw.ScissorRect) : std::nullopt,
             .parameters = {{"Vertices", &vertices},
                            {"Placement", ToVec4(draw.Placement)},
                            {"SourcePlacement", ToVec4(draw.SourcePlacement)},
                            {"TargetSize", ToVec2(target.size())},
                            {"Shades", &shades},
                            {"bShaded", static_cast<unsigned>(shaded)},
                            {"Source", platform::SampledTexture{&source, FSamplerBilinearClamp}},
                            {"ColorScale", draw.ColorScale},
                            {"bBlackIsTransparent", static_cast<unsigned>(states.bBlackIsTransparent)},
                            {"OutputAlpha", states.OutputAlpha}},
             .draws = {{.vertexShader = FFieldPictureVS,
                        .pixelShader = FFieldPicturePS,
                        .blend = states.Blend,
                        .rasterizer = FRasterSolid,
                        .depthStencil = FDepthOff,
                        .vertexCount = static_cast<int>(corners / 3 * 3)}}});
}

// Two triangles that share the diagonal from (1, 0) to (0, 1) and wind the same way. Each vertex
// holds its position in x and y and the same numbers again as its texel in z and w, so the
// placements decide the real sizes. The array is static, so the span stays valid after the return.
std::span<const platform::Vec4, 6> UnitQuadVertices()
{
    static constexpr std::array<platform::Vec4, 6> kQuad{
        {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}}};
    return kQuad;
}

} // namespace corvath
