/*
 * Draws a list's 3-D passes into a texture of the scene's own and brings that into an area of the
 * target, by a copy, a driver's resolve or a last shader pass. The buffers are made once and serve
 * one draw pass, or two with the screen wave applied between them. Each draw pass turns a range of
 * the list into GPU draws, leaves out triangles that cannot show, tracks where the stencil was
 * marked, and is then submitted in parts.
 */
#include "Rendering/Field/FieldScenePasses.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Gpu/StorageBuffer.h"
#include "Rendering/DrawList/KeptTexels.h"
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/CoveredQuads.h"
#include "Rendering/Field/FieldPicturePass.h"
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/StencilMarks.h"
#include "Rendering/ShaderParameters.h"
#include "Rendering/TextureReplacement/TextureReplacementParameters.h"
#include "Rendering/VramMirror.h"
#include "graphics/screen/PictureSize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace corvath {
namespace {

constexpr std::string_view kShaderFile = "/Corvath/Private/FieldScene.glsl";
constexpr platform::Shader FFieldSceneVS{kShaderFile, "MainVS", {}};
constexpr platform::Shader FFieldSceneResolvePS{kShaderFile, "ResolvePS", "RESOLVE"};

constexpr float kNearPlane = 1.0f;
constexpr s32 kMultisamples = 4;

/// One draw of a pass: its depth and stencil, and how far its depth is moved.
struct FSceneDraw {
    // These defaults serve a scene without the two-pass order, where nothing is tested and the
    // order of the draws alone decides what is seen.
    DepthStencilState DepthStencil = FDepthOff;
    u8 StencilReference = 0;
    platform::Vec2 ShadowHeights{};
};

/// What a pass of the two-pass order draws with, by its depth mode and its group.
std::vector<FSceneDraw> DrawsOf(const DrawListPass& pass, bool hasFloor)
{
    const int group = static_cast<int>(pass.Group);
    const bool write = pass.DepthFlag;
    // Two entries draw the same pass twice, in this order, so the second meets the depth and
    // stencil that the first left. The stencil reference is given apart from the state and is 0
    // where it is left out: the `FStencilEqual5` states below are used with both 0 and 4.
    switch (static_cast<int>(pass.DepthMode)) {
    case 1:
        if (group == 0)
            return {{FStencilMark1DepthTestWrite, 1}};
        if (group == 1)
            return {{FStencilMark4DepthTestWrite, 4}};
        if (group == 2)
            return {{FDepthTestWrite}};
        return {{FDepthOff}};
    case 2: return {{FStencilEqual4DepthTestWrite}};
    case 3: return {{FStencilEqual5DepthTestWrite}};
    case 4:
        if (group == 2)
            return {{FDepthTest}};
        return {{write ? FStencilEqual5DepthAlwaysWrite : FStencilEqual5DepthAlways},
                {write ? FStencilNotEqual5DepthTestWrite : FStencilNotEqual5DepthTest}};
    case 5:
        if (group == 2)
            return {{FStencilEqual4DepthTest}, {FStencilNotEqual4DepthAlways}};
        return {{FStencilEqual1DepthAlways}, {write ? FStencilNotEqual1DepthTestWrite : FStencilNotEqual1DepthTest}};
    case 6:
        if (group == 2)
            return {{FStencilEqual5DepthTest}, {FStencilEqual5DepthAlways, 4}};
        return {{FStencilEqual1DepthAlways}};
    case 7:
        if (group == 1)
            return {{FStencilNotEqual5DepthTest}};
        return {{FStencilNotEqual5Mark2DepthTest, 2}};
    case 8: return {{FStencilEqual2Clear2DepthAlwaysWrite, 2}};
    case 9:
        if (!hasFloor)
            return {{FStencilEqual5DepthAlways}};
        // Only these two draws give the shader shadow heights. Without a floor direction a single
        // draw with zero heights replaces them.
        return {{FStencilEqual5DepthTest, 0, {64, 256}}, {FStencilEqual5DepthTest, 4, {16, 16}}};
    default: return {{FDepthOff}};
    }
}

/// A draw that leaves the depth and the stencil as they are may test them before it shades.
bool WritesDepthOrStencil(const DepthStencilState& state)
{
    // A stencil operation whose write mask is empty changes nothing, so it does not count as a
    // write.
    return state.depthWrite || (state.stencil.onPass != platform::StencilOp::Keep && state.stencil.writeMask != 0);
}

/// The scene's pixel shader, compiled with only the ways of sampling that a pass may take; the shader file says why.
struct FFieldScenePS {
    bool EarlyTests = false;
    bool Blends = false;
    bool Upscales = false;
    bool Replaces = false;
    bool Decodes = false;

    platform::Shader Shader() const
    {
        // Built on first use and kept until the program ends, so a shader description can refer to
        // the text for as long as it likes. Entry 17, bits 1 and 16, reads "EARLY_TESTS
        // DECODED_TEXELS ".
        static const std::array<std::string, 32> macros = [] {
            std::array<std::string, 32> all;
            for (size_t index = 0; index < all.size(); ++index) {
                for (const auto& [bit, macro] : {std::pair{1u, "EARLY_TESTS "},
                                                 {2u, "BLENDED_TEXELS "},
                                                 {4u, "UPSCALED_TEXELS "},
                                                 {8u, "REPLACED_TEXELS "},
                                                 {16u, "DECODED_TEXELS "}}) {
                    if (index & bit)
                        all[index] += macro;
                }
            }
            return all;
        }();
        // The shifts must match the bits in the table above. Blends with Replaces gives 2 + 8 =
        // 10, the entry that holds those two macros.
        return {kShaderFile, "MainPS", macros[EarlyTests | Blends << 1 | Upscales << 2 | Replaces << 3 | Decodes << 4]};
    }
};

/// For a draw that writes no colour and discards nothing, which may then test depth and stencil before it shades.
constexpr platform::Shader FFieldSceneDepthPS{kShaderFile, "MainPS", "EARLY_TESTS KEEPS_EVERY_TEXEL"};

/// In units of view space; below 0 is nearer.
float EntryMarginOf(const DrawListPass& pass)
{
    // The groups differ so that one can win over another at the same depth: in mode 1 the scenery
    // enters at -4 and a model at -8, which puts the model 4 units nearer.
    const int mode = static_cast<int>(pass.DepthMode);
    switch (pass.Group) {
    case DrawGroup::Scenery: return mode >= 1 && mode <= 3 ? -4.0f : mode >= 4 && mode <= 6 ? -8.0f : 0.0f;
    case DrawGroup::Model: return mode == 1 ? -8.0f : mode == 4 || mode == 7 ? -16.0f : 0.0f;
    default: return mode == 1 || mode == 7 ? -128.0f : mode == 8 ? 128.0f : 0.0f;
    }
}

BlendState BlendOf(const DrawListPass& pass)
{
    // Asked first, because a pass that draws no colour would otherwise be given a blend that
    // writes it.
    if (DrawsNoColour(pass))
        return FBlendNoColor;
    if (pass.Kind < DrawPassKind::SemiTransparentTexels)
        return FBlendOpaque;
    switch (pass.BlendMode) {
    case BlendMode::Subtract: return FBlendSubtract;
    case BlendMode::Average: return FBlendAlpha;
    // Covers the quarter mode as well, whose colour is scaled by 0.25 in the draw's parameters
    // before it is added.
    default: return FBlendAdd;
    }
}

/// Without upscaled texels, which wait for the mirror to keep VRAM's edges, a texture is drawn crisp.
TextureFilter FilterDrawn(TextureFilter filter, const FUpscaledTexels& upscaled)
{
    return filter == TextureFilter::Upscaled && !upscaled.FourBit ? TextureFilter::Crisp : filter;
}

/// The texels of every texture that the scene's polygons sample, decoded; none when they do not all fit.
std::optional<FDecodedTexelTiles> DecodeSceneTexels(platform::Gpu& gpu, const FFieldStaticScene& scene,
                                                    const FVramMirror& mirror, const FScreenDrawListData& data,
                                                    const FFieldSceneBuffers& buffers)
{
    // The static polygons do not change after they are built, so their list is made once and stays
    // with the scene.
    if (!scene.TexelUses)
        scene.TexelUses = TexelUsesOf(scene.Polygons);
    if (buffers.DynamicTexelUses)
        return mirror.DecodeTexels(gpu, MergeTexelUses(*scene.TexelUses, *buffers.DynamicTexelUses));
    return mirror.DecodeTexels(gpu, MergeTexelUses(*scene.TexelUses, TexelUsesOf(data.DynamicPolygons)));
}

int RoundHalfUp(float value)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where `std::round` would
    // give -3. Edges thus round alike wherever they lie.
    return static_cast<int>(std::floor(value + 0.5f));
}

std::shared_ptr<platform::Texture> SceneTexture(platform::Gpu& gpu, const char* name, platform::Size size, int samples,
                                                platform::PixelFormat format = platform::PixelFormat::Rgba8)
{
    return gpu.transientTexture({.name = name, .size = size, .format = format, .samples = samples});
}

/// Corners that one part of a scene's pass holds at most. Each part costs the driver a flush, which a scene that is
/// laid out in a few milliseconds does not win back: only the world map's thousands of triangles are cut.
constexpr size_t kCornersPerPart = 12000;

/// Runs `pass` as parts that go on where the one before left the picture, its depth and its stencil. A software
/// driver shades each part's pixels while this thread lays out the next part's triangles, which it cannot do while
/// both are one pass.
void RunInParts(platform::Gpu& gpu, platform::Pass& pass)
{
    // The draws are moved out because the pass's own list is refilled for each part.
    std::vector<platform::Draw> draws = std::move(pass.draws);
    platform::Texture* const resolve = pass.resolve;
    size_t next = 0;
    // The body runs at least once, so a pass without draws still clears and resolves its target.
    do {
        size_t end = next, corners = 0;
        // A part takes its first draw whatever its size, or a draw above the limit would stop the
        // loop from advancing. Draws of 5000, 6000 and 3000 corners make two parts: 11000, then
        // 3000, as all three would come to 14000.
        while (end < draws.size() && (end == next || corners + draws[end].vertexCount <= kCornersPerPart))
            corners += static_cast<size_t>(draws[end++].vertexCount);
        pass.draws.assign(std::make_move_iterator(draws.begin() + static_cast<std::ptrdiff_t>(next)),
                          std::make_move_iterator(draws.begin() + static_cast<std::ptrdiff_t>(end)));
        // Resolving waits for the last part, when the picture is complete.
        pass.resolve = end == draws.size() ? resolve : nullptr;
        gpu.run(pass);
        // Only the first part may clear; a later clear would wipe out what the parts before it
        // drew.
        pass.clear.reset();
        pass.clearDepthStencil = false;
        next = end;
    } while (next < draws.size());
}

/// Hands the corners' storage back to the kept buffers when the passes are added, however they end.
struct FKeepSpareCorners {
    FKeptSceneBuffers* Kept;
    FFieldSceneBuffers& Buffers;

    ~FKeepSpareCorners()
    {
        // Without kept buffers there is nowhere to return the storage to, and it is freed with the
        // buffers.
        if (Kept)
            Kept->SpareCorners = std::move(Buffers.MovedCorners);
    }
};

} // namespace

// Lists the triangles of the waved picture in the console picture's coordinates, each corner with
// its place and the calm place it samples. The first two triangles show the picture unmoved; the
// grid follows, so it is drawn over them.
std::vector<platform::Vec4> WaveVertices(const FScreenDrawListData& data, platform::Size size)
{
    // `k` is target pixels to a picture unit and `o` moves the picture's centre to the target's,
    // so picture x lands on x * k + o. A target twice as high as the picture has k = 2.
    const float k = size.height / static_cast<float>(kPictureHeight);
    const float o = size.width / 2.0f - kPictureCentreX * k;
    // These are the picture coordinates of the target's side edges, found by solving x * k + o for
    // 0 and for the width.
    const float left = -o / k, right = (size.width - o) / k, bottom = kPictureHeight;
    // The calm picture across the whole scene, for whatever the grid leaves uncovered.
    std::vector<platform::Vec4> vertices{
        {left, 0, left, 0},   {right, 0, right, 0},           {left, bottom, left, bottom},
        {right, 0, right, 0}, {right, bottom, right, bottom}, {left, bottom, left, bottom}};
    // Multiplied out, the test asks whether `o` exceeds half a pixel, that is, whether the target
    // shows anything beyond the picture's side. The wide grid is used only then.
    const bool wide = !data.WideWaveGrid.empty() && left < -0.5f / k;
    const std::vector<WaveVertex>& grid = wide ? data.WideWaveGrid : data.WaveGrid;
    vertices.reserve(vertices.size() + grid.size());
    for (const WaveVertex& corner : grid) {
        float x = corner.X;
        // Beyond the console's picture the wave dies away towards the scene's edges, which nothing holds still.
        if (wide) {
            // The wave's strength falls to 0 over the last 32 picture units: 8 units from an edge
            // it is 0.25, so a shift of 4 becomes 1.
            const float calm = std::clamp(std::min(corner.U - left, right - corner.U) / 32.0f, 0.0f, 1.0f);
            x = corner.U + calm * (corner.X - corner.U);
        }
        vertices.push_back({x, corner.Y, corner.U, corner.V});
    }
    return vertices;
}

// Gives the part of the scene that may be drawn, in pixels of `size`, or nothing when that is all
// of it. The list's own area is mapped first and then cut to the 21:9 band, so both limits hold
// together.
std::optional<platform::Rect> FieldSceneScissor(const FScreenDrawListData& data, platform::Size size)
{
    const float scale = static_cast<float>(size.height) / kPictureHeight;
    const float offset = static_cast<float>(size.width) / 2 - kPictureCentreX * scale;
    platform::Rect area = platform::Rect::covering(size);
    if (data.AreaIsPartial) {
        // Rounded to the nearest pixel and held within the target, so an area that reaches outside
        // the picture still gives a valid rectangle.
        const auto mapX = [&](int x) { return std::clamp(RoundHalfUp(x * scale + offset), 0, size.width); };
        const auto mapY = [&](int y) { return std::clamp(RoundHalfUp(y * scale), 0, size.height); };
        const int left = mapX(data.Area.x), top = mapY(data.Area.y);
        // The size is the distance between two mapped edges, not a scaled width, so areas that
        // touch in the picture also touch here, without a gap or an overlap.
        area = {left, top, mapX(data.Area.x + data.Area.width) - left, mapY(data.Area.y + data.Area.height) - top};
    }
    // Nothing is laid out for more than 21:9, so a scene that stretches is not drawn beyond it.
    if (const int widest = RoundHalfUp(size.height * 7.0f / 3.0f); data.WideScene && widest < size.width) {
        // At 2560 x 1000 the widest band is 2333 pixels and starts at (2560 - 2333) / 2 = 113.
        const int bandLeft = (size.width - widest) / 2;
        const int left = std::max(area.x, bandLeft), right = std::min(area.x + area.width, bandLeft + widest);
        // An area wholly outside the band would get a negative width; it becomes empty instead.
        area = {left, area.y, std::max(right - left, 0), area.height};
    }
    if (area == platform::Rect::covering(size))
        return std::nullopt;
    return area;
}

// Chooses how the scene reaches the target. Without the wave and at the area's own scale it is
// drawn and copied; otherwise it goes through the shader pass at the end, with the wave in between
// if the list is split.
void AddFieldScenePasses(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                         const FScreenDrawListData& data, platform::Texture& target, const platform::Rect& area,
                         FKeptSceneBuffers* kept)
{
    if (area.empty())
        return;
    const bool multisampled = data.SampleMode == AntiAliasing::Msaa;
    // Supersampling draws at twice the width and height, four texels to each target pixel, and
    // leaves their reduction to the last pass.
    const int factor = data.SampleMode == AntiAliasing::Supersampling ? 2 : 1;
    const platform::Size size{area.width * factor, area.height * factor};

    FFieldSceneBuffers buffers = CreateFieldSceneBuffers(scene, data, size, kept);
    // Declared after `buffers`, so it is destroyed first, while the corners it hands back still
    // exist. This holds for the early return below as well.
    const FKeepSpareCorners keepSpare{kept, buffers};
    const std::optional<platform::Rect> scissor = FieldSceneScissor(data, size);
    const std::shared_ptr<platform::Texture> colour =
        SceneTexture(gpu, "FieldSceneColor", size, multisampled ? kMultisamples : 1);
    const platform::Rect whole = platform::Rect::covering(size);
    // A scene of the area's own size, drawn in one go, goes into the picture as it stands: its alpha is the clear's,
    // which is opaque, as every draw writes colour alone. The driver's copy or resolve costs far less than a pass
    // that draws the same texels, which a software rasteriser shades one by one.
    if (factor == 1 && !data.WaveSplit) {
        AddFieldSceneDrawPass(gpu, scene, mirror, data, buffers, *colour, nullptr, whole, true, 0, data.Passes.size(),
                              scissor);
        // Both rectangles have the same size, so the stretch scales nothing; it is used for
        // turning four samples into one, which the plain copy is not asked to do.
        if (multisampled)
            gpu.stretch(*colour, whole, target, area, platform::Filter::Nearest);
        else
            gpu.copy(*colour, whole, target, {area.x, area.y});
        return;
    }
    const std::shared_ptr<platform::Texture> resolved =
        multisampled ? SceneTexture(gpu, "FieldSceneResolved", size, 1) : nullptr;
    // Without a wave, only supersampling gets this far, as a scene at the area's own scale has
    // returned above.
    if (!data.WaveSplit) {
        AddFieldSceneDrawPass(gpu, scene, mirror, data, buffers, *colour, resolved.get(), whole, true, 0,
                              data.Passes.size(), scissor);
    } else {
        // What lies behind the wave is drawn calm, then waved into the scene, and the rest is drawn over it.
        const std::shared_ptr<platform::Texture> waved = SceneTexture(gpu, "FieldSceneWaved", size, 1);
        const std::shared_ptr<platform::Texture> beforeWave =
            multisampled ? SceneTexture(gpu, "FieldSceneBeforeWave", size, kMultisamples) : nullptr;
        const size_t split = static_cast<size_t>(data.PassesBeforeWave);
        // The wave samples a single-sampled texture. With multisampling the scene is therefore
        // drawn into `beforeWave` and resolved into `waved`; otherwise it is drawn into `waved`
        // directly and the resolve argument has no effect.
        AddFieldSceneDrawPass(gpu, scene, mirror, data, buffers, beforeWave ? *beforeWave : *waved, waved.get(), whole,
                              true, 0, split, scissor);
        const float k = size.height / static_cast<float>(kPictureHeight);
        const float o = size.width / 2.0f - kPictureCentreX * k;
        const std::vector<platform::Vec4> vertices = WaveVertices(data, size);
        // Both placements use the same `k` and `o`, the source's divided by the texture's size. A
        // calm corner, whose x equals its u, thus lands on the very pixel it samples, and only the
        // corners that the wave moved shift the picture.
        AddFieldPicturePass(gpu, *waved, *colour,
                            {.Vertices = vertices,
                             .Placement = {k, k, o, 0},
                             .SourcePlacement = {k / size.width, k / size.height, o / size.width, 0},
                             .bClear = true,
                             .bScissor = scissor.has_value(),
                             .ScissorRect = scissor.value_or(platform::Rect{})});
        // Does not clear the colour, which now holds the waved picture. Stencil marks are
        // collected per call, so those made before the split do not limit the draws after it.
        AddFieldSceneDrawPass(gpu, scene, mirror, data, buffers, *colour, resolved.get(), whole, false, split,
                              data.Passes.size(), scissor);
    }

    // Reads the resolved texture where there is one and the colour itself otherwise. `Factor`
    // tells the shader how many scene texels go to a target pixel in each direction.
    gpu.run({.target = &target,
             .viewport = area,
             .parameters = {{"Scene", resolved ? resolved.get() : colour.get()},
                            {"AreaOrigin", platform::Point{area.x, area.y}},
                            {"Factor", factor}},
             .draws = {{.pixelShader = FFieldSceneResolvePS}}});
}

// Draws the list's passes from `first` up to `end` into `colour`. Parameters shared by all draws
// are set on the pass; the loop then adds draws, each with its corner range, state and shader.
// Triangles kept from trimmed passes collect in one extra order buffer, which is uploaded when the
// loop is done.
void AddFieldSceneDrawPass(platform::Gpu& gpu, const FFieldStaticScene& scene, const FVramMirror& mirror,
                           const FScreenDrawListData& data, const FFieldSceneBuffers& buffers,
                           platform::Texture& colour, platform::Texture* resolve, const platform::Rect& viewport,
                           bool clear, size_t first, size_t end, const std::optional<platform::Rect>& scissor)
{
    std::shared_ptr<platform::Texture> depth;
    // Depth and stencil exist for the two-pass order alone, with the colour's sample count, since
    // attachments of one pass must agree in it.
    if (data.TwoPassSprites)
        depth = SceneTexture(gpu, "FieldSceneDepth", colour.size(), colour.desc().samples,
                             platform::PixelFormat::DepthStencil);

    const bool upscales =
        data.FilterMode == TextureFilter::Upscaled || data.SpriteFilterMode == TextureFilter::Upscaled;
    // The mirror's upscale passes are added only if one of the two filters asks for them.
    const FUpscaledTexels upscaled = upscales ? mirror.AddUpscalePasses(gpu) : FUpscaledTexels{};
    const std::array filters{FilterDrawn(data.FilterMode, upscaled), FilterDrawn(data.SpriteFilterMode, upscaled)};
    const float height = static_cast<float>(viewport.height), width = static_cast<float>(viewport.width);
    // A point half the picture's height from the middle, at the projection distance, comes out at
    // 2 * D / H * (H / 2) / D = 1, the edge of clip space. The x scale is multiplied by height /
    // width to keep the proportions.
    const float projection = 2 * data.ProjectionDistance / kPictureHeight;
    platform::Pass pass{.target = &colour,
                        .depthStencil = depth.get(),
                        .resolve = colour.desc().samples >= 2 ? resolve : nullptr,
                        .viewport = viewport,
                        .scissor = scissor,
                        .parameters = {{"Corners", buffers.Corners.get()},
                                       {"DynamicCorners", buffers.DynamicCorners.get()},
                                       {"Order", buffers.Order.get()},
                                       {"Objects", buffers.Objects.get()},
                                       {"Colors", buffers.Colors.get()},
                                       {"Polygons", buffers.Polygons.get()},
                                       {"DynamicPolygons", buffers.DynamicPolygons.get()},
                                       {"StaticCorners", static_cast<unsigned>(scene.Corners.size())},
                                       {"StaticPolygons", static_cast<unsigned>(scene.Polygons.size())},
                                       {"ProjectionScale", platform::Vec2{projection * height / width, projection}},
                                       {"NearPlane", kNearPlane},
                                       {"FloorUp", platform::Vec3{data.FloorUp.x, data.FloorUp.y, data.FloorUp.z}},
                                       {"Vram", &mirror.VramTexture()},
                                       {"Filter", static_cast<unsigned>(filters[0])},
                                       {"SpriteFilter", static_cast<unsigned>(filters[1])},
                                       {"Upscaled4", upscaled.FourBit},
                                       {"Upscaled8", upscaled.EightBit}}};
    const FTextureReplacementTables* replacements = mirror.ReplacementTables();
    if (replacements)
        AddReplacementParameters(*replacements, pass.parameters);
    const std::optional<FDecodedTexelTiles> decoded = DecodeSceneTexels(gpu, scene, mirror, data, buffers);
    // Declared out here because the pass holds a pointer to the buffer, which must live until the
    // pass has run.
    std::optional<platform::StorageBuffer> decodedKeys;
    if (decoded) {
        const auto keyCount = static_cast<unsigned>(decoded->Keys.size());
        // An empty list is replaced by one zero key, while the count given to the shader stays 0.
        decodedKeys.emplace("DecodedTexelKeys", keyCount ? decoded->Keys : std::vector{std::array<u32, 2>{}});
        pass.parameters.push_back({"DecodedTexels", decoded->Texels});
        pass.parameters.push_back({"DecodedKeys", &*decodedKeys});
        pass.parameters.push_back({"DecodedKeyCount", keyCount});
    }
    const auto takes = [&](TextureFilter filter) { return std::ranges::count(filters, filter) > 0; };
    // Asks the filters that are really drawn with, not those of the draw list: an upscaled filter
    // that fell back to crisp needs the blending variant.
    FFieldScenePS pixelShader{.Blends = takes(TextureFilter::Crisp) || takes(TextureFilter::Bilinear),
                              .Upscales = takes(TextureFilter::Upscaled),
                              .Replaces = replacements && replacements->ReplacementCount() > 0,
                              .Decodes = decoded.has_value()};
    if (clear)
        pass.clear = data.BackdropColor;

    const bool hasFloor = data.FloorUp != FloatVector{};
    // The stencil starts clear with the pass's depth.
    FStencilMarks marks;
    // Corner numbers of trimmed passes, one after another. Draws refer to them by offset, so
    // entries in use must stay where they are and new ones go to the end.
    std::vector<u32> ownOrder;
    std::vector<size_t> ownOrderDraws;
    const FSceneProjection projected{{projection * height / width, projection}, viewport};
    const std::vector<u8> blockSides = BlockSidesBeyond(data, buffers, projected);
    // The bound keeps a split beyond the list from reading past its last pass.
    for (size_t index = first; index < std::min(end, data.Passes.size()); ++index) {
        const DrawListPass& drawn = data.Passes[index];
        const bool semi = drawn.Kind >= DrawPassKind::SemiTransparentTexels;
        const std::vector<FSceneDraw> draws =
            data.TwoPassSprites ? DrawsOf(drawn, hasFloor) : std::vector{FSceneDraw{}};
        // The triangles that the GPU would clip away whole are left out: a software driver shades every corner.
        const u32 visibleFirst = static_cast<u32>(ownOrder.size());
        u32 visible = AppendTrianglesWithin(scene, data, buffers, drawn, projected, std::nullopt, ownOrder, blockSides);
        // A covered quad may be dropped only if what covers it surely replaces it. That rules out
        // blending, a depth test that could reject the later quad, and passes that are drawn
        // twice.
        const bool opaqueWithoutDepth = draws.size() == 1 && drawn.Kind == DrawPassKind::Opaque &&
                                        BlendOf(drawn) == FBlendOpaque &&
                                        (!data.TwoPassSprites || draws[0].DepthStencil == FDepthOff);
        if (opaqueWithoutDepth)
            visible = DropCoveredQuads(scene, data, ownOrder, visibleFirst);
        // When nothing was left out, the list's shared order serves as it is, so the copy just
        // appended is taken off again. With 300 entries before and 60 of 90 corners visible, the
        // copy stays and the draw starts at 300.
        const bool allVisible = visible == drawn.Count;
        if (allVisible)
            ownOrder.resize(visibleFirst);
        for (const FSceneDraw& draw : draws) {
            const DepthStencilState depthStencil = data.TwoPassSprites ? draw.DepthStencil : FDepthOff;
            std::optional<platform::Rect> within;
            u32 firstCorner = allVisible ? drawn.First : visibleFirst, corners = visible;
            const bool onMarks = PassesOnlyOnMarks(depthStencil, draw.StencilReference);
            // Such a draw shows only where an earlier one marked the stencil. Without marks it is
            // skipped; with them it is limited to their bounds, and its triangles are chosen again
            // for that smaller area.
            if (onMarks) {
                if (!marks.Area())
                    continue;
                within = marks.Area();
                firstCorner = static_cast<u32>(ownOrder.size());
                corners = AppendTrianglesWithin(scene, data, buffers, drawn, projected, *within, ownOrder, blockSides);
            } else if (MarksStencil(depthStencil, draw.StencilReference)) {
                // Noted in drawing order, so the second draw of the same pass already sees the
                // marks of the first.
                marks.Add(PassBounds(scene, data, buffers, drawn, projected));
            }
            if (corners == 0)
                continue;
            // Tests made before shading would also write depth or stencil for texels that the
            // shader then discards, leaving holes that hide what is drawn behind them.
            pixelShader.EarlyTests = !WritesDepthOrStencil(depthStencil);
            // Replacement pictures have texels of their own.
            const bool keepsEveryTexel = !pixelShader.Replaces && index < data.PassKeepsEveryTexel.size() &&
                                         data.PassKeepsEveryTexel[index] && DrawsNoColour(drawn);
            // The depth-only shader may test early even if it writes depth, as it discards no
            // texel. `OutputAlpha` 0.5 gives the averaging blend its equal halves.
            pass.draws.push_back(
                {.vertexShader = FFieldSceneVS,
                 .pixelShader = keepsEveryTexel ? FFieldSceneDepthPS : pixelShader.Shader(),
                 .parameters = {{"FirstVertex", firstCorner},
                                {"EntryMargin", EntryMarginOf(drawn)},
                                {"SlopeMargin", static_cast<unsigned>(drawn.Group == DrawGroup::Scenery)},
                                {"ShadowHeights", draw.ShadowHeights},
                                {"DrawPass", static_cast<unsigned>(drawn.Kind)},
                                {"ColorScale", semi && drawn.BlendMode == BlendMode::AddQuarter ? 0.25f : 1.0f},
                                {"OutputAlpha", semi && drawn.BlendMode == BlendMode::Average ? 0.5f : 1.0f}},
                 .blend = BlendOf(drawn),
                 .rasterizer = FRasterSolid,
                 .depthStencil = depthStencil,
                 .stencilReference = draw.StencilReference,
                 .vertexCount = static_cast<int>(corners),
                 .scissor = within});
            // The index is kept, not a pointer, because `pass.draws` may still grow and move, and
            // the order buffer can be made only when all its entries are known.
            if (onMarks || !allVisible)
                ownOrderDraws.push_back(pass.draws.size() - 1);
        }
    }
    // Those draws take their corners from an order of their own.
    const platform::StorageBuffer ownOrderBuffer("FieldSceneDrawnOrder", ownOrder);
    // The first vertex of these draws counts within the new buffer, while that of the others
    // counts within the list's shared order, so the two must not be mixed up.
    for (const size_t drawIndex : ownOrderDraws)
        pass.draws[drawIndex].parameters.push_back({"Order", &ownOrderBuffer});
    // Runs before the function returns, while the order and key buffers that the parameters point
    // to still exist.
    RunInParts(gpu, pass);
}

} // namespace corvath
