#include "Rendering/ScreenDraw/ScreenDrawPass.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"
#include "Rendering/ShaderParameters.h"
#include "Rendering/TextureReplacement/TextureReplacementParameters.h"
#include "Rendering/VramMirror.h"

namespace corvath {
namespace {

constexpr std::string_view kShaderFile = "/Corvath/Private/ScreenDrawList.glsl";
constexpr platform::Shader FScreenDrawListVS{kShaderFile, "MainVS", {}};

/// Replacement pictures are looked up only by a pass whose VRAM has some; the shader file says why.
constexpr platform::Shader FScreenDrawListPS(bool fromVram, bool replaces)
{
    return {kShaderFile, "MainPS", !fromVram ? "" : replaces ? "VRAM_SOURCE REPLACED_TEXELS" : "VRAM_SOURCE"};
}

platform::Draw DrawOf(const ScreenDrawBatch& batch, bool fromVram, bool replaces)
{
    const FConsoleBlend blend = ConsoleBlend(batch.DrawPass, batch.BlendMode);
    return {.vertexShader = FScreenDrawListVS,
            .pixelShader = FScreenDrawListPS(fromVram, replaces),
            .parameters = {{"FirstVertex", batch.FirstVertex},
                           {"DrawPass", static_cast<unsigned>(batch.DrawPass)},
                           {"ColorScale", blend.ColorScale},
                           {"OutputAlpha", blend.OutputAlpha}},
            .blend = blend.State,
            .rasterizer = FRasterSolid,
            .depthStencil = FDepthOff,
            .vertexCount = static_cast<int>(batch.VertexCount)};
}

bool ShowsGlyph(const ScreenQuad& quad)
{
    return quad.texture && quad.texture->source == QuadTextureSource::GlyphBank;
}

} // namespace

void AddScreenDrawPass(platform::Gpu& gpu, const FScreenDrawTextures* pages, const FVramMirror* mirror,
                       const ScreenQuadRun& run, platform::Texture& target, const platform::Rect& viewport,
                       platform::Size screenSize)
{
    const bool fromVram = mirror != nullptr;
    const FScreenGeometry geometry = BuildScreenGeometry(run, {target.size(), viewport, screenSize}, fromVram, pages);
    if (geometry.Vertices.empty() || viewport.empty())
        return;

    const platform::StorageBuffer vertices("ScreenDrawVertices", geometry.Vertices);
    platform::Pass pass{
        .target = &target,
        .scissor = platform::Rect{0, viewport.y, target.size().width, viewport.height}.clippedTo(target.bounds()),
        .parameters = {{"Vertices", &vertices},
                       {"ScreenRect", ToVec4(viewport)},
                       {"ScreenSize", ToVec2(screenSize)},
                       {"TargetSize", ToVec2(target.size())},
                       {"Textures", pages ? &pages->Texture() : nullptr},
                       {"Vram", mirror ? &mirror->VramTexture() : nullptr}}};
    const FTextureReplacementTables* replacements = mirror ? mirror->ReplacementTables() : nullptr;
    if (replacements)
        AddReplacementParameters(*replacements, pass.parameters);
    const bool replaces = replacements && replacements->ReplacementCount() > 0;
    for (const ScreenDrawBatch& batch : geometry.Batches)
        pass.draws.push_back(DrawOf(batch, fromVram, replaces));
    gpu.run(pass);
}

void AddScreenDrawPasses(platform::Gpu& gpu, const FVramMirror& mirror, const FVramMirror* glyphMirror,
                         const ScreenQuadRun& run, platform::Texture& target, const platform::Rect& viewport,
                         platform::Size screenSize)
{
    const auto mirrorOf = [&](size_t quad) {
        return glyphMirror && ShowsGlyph(run.Quads[quad]) ? glyphMirror : &mirror;
    };
    const size_t end = std::min(run.End, run.Quads.size());
    for (ScreenQuadRun part = run; part.First < end; part.First = part.End) {
        const FVramMirror* source = mirrorOf(part.First);
        part.End = part.First + 1;
        while (part.End < end && mirrorOf(part.End) == source)
            ++part.End;
        AddScreenDrawPass(gpu, nullptr, source, part, target, viewport, screenSize);
    }
}

} // namespace corvath
