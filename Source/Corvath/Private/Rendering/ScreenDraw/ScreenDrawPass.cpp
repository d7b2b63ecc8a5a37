/*
 * Draws a run of flat quads into a target, in one GPU pass or, when its quads sample two different
 * VRAM mirrors, in several. For each pass the geometry is built first. With a mirror, the texels
 * are then decoded and the layers in the vertices rewritten, and only after that do the vertices
 * go into a storage buffer and the batches become draws. Draws keep the order of the quads,
 * because no depth test sorts them and a later quad has to cover or blend with an earlier one.
 */
#include "Rendering/ScreenDraw/ScreenDrawPass.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"
#include "Rendering/ShaderParameters.h"
#include "Rendering/TextureReplacement/TextureReplacementParameters.h"
#include "Rendering/VramMirror.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr std::string_view kShaderFile = "/Corvath/Private/ScreenDrawList.glsl";
constexpr platform::Shader FScreenDrawListVS{kShaderFile, "MainVS", {}};

/// Replacement pictures are looked up only by a pass whose VRAM has some; the shader file says why.
constexpr platform::Shader FScreenDrawListPS(bool fromVram, bool replaces, bool decodes)
{
    // Indexed with `replaces` as bit 0 and `decodes` as bit 1, so the order of the strings
    // matters: both set gives 1 | 1 << 1 = 3, the last one. Without a VRAM source the two flags
    // have no effect.
    constexpr std::array<std::string_view, 4> fromVramMacros{"VRAM_SOURCE", "VRAM_SOURCE REPLACED_TEXELS",
                                                             "VRAM_SOURCE DECODED_TEXELS",
                                                             "VRAM_SOURCE REPLACED_TEXELS DECODED_TEXELS"};
    return {kShaderFile, "MainPS", fromVram ? fromVramMacros[replaces | decodes << 1] : ""};
}

platform::Draw DrawOf(const ScreenDrawBatch& batch, bool fromVram, bool replaces, bool decodes)
{
    const FConsoleBlend blend = ConsoleBlend(batch.DrawPass, batch.BlendMode);
    return {.vertexShader = FScreenDrawListVS,
            .pixelShader = FScreenDrawListPS(fromVram, replaces, decodes),
            .parameters = {{"FirstVertex", batch.FirstVertex},
                           {"DrawPass", static_cast<unsigned>(batch.DrawPass)},
                           {"ColorScale", blend.ColorScale},
                           {"OutputAlpha", blend.OutputAlpha}},
            .blend = blend.State,
            .rasterizer = FRasterSolid,
            .depthStencil = FDepthOff,
            .vertexCount = static_cast<int>(batch.VertexCount)};
}

/// The texels of the quads' textures decoded, with each textured vertex's layer naming its texture's tile; none
/// when they do not all fit.
std::optional<FDecodedTexelTiles> DecodeQuadTexels(platform::Gpu& gpu, const FVramMirror& mirror,
                                                   std::vector<FScreenVertex>& vertices)
{
    // Every textured vertex adds a use, so the corners of one quad repeat the same one; the list
    // goes through `GatherTexelUses` before it is decoded.
    std::vector<FTexelUse> uses;
    for (const FScreenVertex& vertex : vertices) {
        if (vertex.Layer == FScreenVertex::kUntextured)
            continue;
        const u32 key = DecodedTexelKey(vertex.TextureKey);
        // Shifts of 0, 8, 16 and 24 pick least u, least v, greatest u and greatest v. The v bytes
        // are put in order below, but the u bytes cannot be, since a reversed pair of them means
        // unbounded.
        const auto bound = [&](int shift) { return static_cast<u8>(vertex.TexelBounds >> shift); };
        // Unbounded, as its least u lies above its greatest: any texel of the page.
        if (bound(0) > bound(16))
            uses.push_back({key, 0, 0, 255, 255});
        else
            uses.push_back({key, bound(0), std::min(bound(8), bound(24)), bound(16), std::max(bound(8), bound(24))});
    }
    std::optional<FDecodedTexelTiles> decoded = mirror.DecodeTexels(gpu, GatherTexelUses(std::move(uses)));
    // Layers are rewritten only after a successful decode. Otherwise they stay as the geometry set
    // them, and the caller then picks the shader variant without DECODED_TEXELS, so layers and
    // shader agree.
    if (decoded) {
        for (FScreenVertex& vertex : vertices)
            if (vertex.Layer != FScreenVertex::kUntextured)
                vertex.Layer = decoded->TileOf(DecodedTexelKey(vertex.TextureKey));
    }
    return decoded;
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
    FScreenGeometry geometry = BuildScreenGeometry(run, {target.size(), viewport, screenSize}, fromVram, pages);
    if (geometry.Vertices.empty() || viewport.empty())
        return;
    // Has to come before the storage buffer is made, because it changes the layers in
    // `geometry.Vertices`.
    const std::optional<FDecodedTexelTiles> decoded =
        mirror ? DecodeQuadTexels(gpu, *mirror, geometry.Vertices) : std::nullopt;

    const platform::StorageBuffer vertices("ScreenDrawVertices", geometry.Vertices);
    // The pass holds plain pointers to `vertices`, to the decoded texels and to the textures, so
    // all of them have to outlive `gpu.run` below. The scissor spans the target's full width but
    // only the viewport's rows.
    platform::Pass pass{
        .target = &target,
        .scissor = platform::Rect{0, viewport.y, target.size().width, viewport.height}.clippedTo(target.bounds()),
        .parameters = {{"Vertices", &vertices},
                       {"ScreenRect", ToVec4(viewport)},
                       {"ScreenSize", ToVec2(screenSize)},
                       {"TargetSize", ToVec2(target.size())},
                       {"Textures", pages ? &pages->Texture() : nullptr},
                       {"Vram", mirror ? &mirror->VramTexture() : nullptr},
                       {"DecodedTexels", decoded ? decoded->Texels : nullptr}}};
    const FTextureReplacementTables* replacements = mirror ? mirror->ReplacementTables() : nullptr;
    if (replacements)
        AddReplacementParameters(*replacements, pass.parameters);
    // Tables without a single picture still have their parameters bound, but the draws then use
    // the shader variant that does no lookup.
    const bool replaces = replacements && replacements->ReplacementCount() > 0;
    for (const ScreenDrawBatch& batch : geometry.Batches)
        pass.draws.push_back(DrawOf(batch, fromVram, replaces, decoded.has_value()));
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
    // Splits the run wherever the mirror changes. Quads that sample main, main, glyph, main give
    // the parts 0 to 2, 2 to 3 and 3 to 4, hence three passes: gathering all glyphs into one would
    // change which quad covers which. A run that starts at or past its end gives none.
    for (ScreenQuadRun part = run; part.First < end; part.First = part.End) {
        const FVramMirror* source = mirrorOf(part.First);
        part.End = part.First + 1;
        while (part.End < end && mirrorOf(part.End) == source)
            ++part.End;
        AddScreenDrawPass(gpu, nullptr, source, part, target, viewport, screenSize);
    }
}

} // namespace corvath
