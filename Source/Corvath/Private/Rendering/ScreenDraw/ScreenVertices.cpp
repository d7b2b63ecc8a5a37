/*
 * Turns quads into a flat triangle list and the batches that draw it. For each quad that is not
 * skipped, the values that its corners share are filled in first, then three or six vertices are
 * appended, blended between the matched previous quad and the current one, and then its range of
 * vertices is added to the batches. Batches may be merged only because each quad's vertices
 * directly follow those of the quad before. Separately, quads that blend by texel can be settled
 * beforehand to one kind, which saves them a second draw.
 */
#include "Rendering/ScreenDraw/ScreenVertices.h"

#include "Rendering/Interpolation.h"
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"
#include "graphics/texture/TexelClassCache.h"

#include <cmath>

namespace corvath {
namespace {

// Two triangles that share the edge between corners 1 and 2. A quad with three vertices uses only
// the first three entries.
constexpr size_t kCornerOrder[] = {0, 1, 2, 1, 2, 3};

u32 PackBounds(TexelBounds bounds)
{
    // The last byte is widened to u32 before its shift, since a value of 128 or more shifted by 24
    // does not fit a signed int.
    return bounds.left | bounds.top << 8 | bounds.right << 16 | u32{bounds.bottom} << 24;
}

/// The texels that the quad covers. Its far edges lie just past the last of them.
u32 CoveredTexels(const ScreenQuad& quad)
{
    const auto corners = std::span(quad.vertices).first(quad.vertexCount);
    const auto [left, right] = std::ranges::minmax(corners, {}, &ScreenVertex::u);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &ScreenVertex::v);
    if (left.u > kPageTexels || top.v > kPageTexels || right.u < 0 || bottom.v < 0)
        return FScreenVertex::kUnbounded;

    // Clamping keeps the cast to a byte in range. A quad from u 0 to 16 covers texels 0 to 15:
    // floor(0) = 0 and ceil(16) - 1 = 15. If both edges are 16, the last would be 15 and the first
    // 16, so the `max` below raises the last to 16 and the pair is never taken for the unbounded
    // mark.
    const auto onPage = [](float texel) { return static_cast<u8>(std::clamp(texel, 0.0f, kPageTexels - 1.0f)); };
    const u8 firstU = onPage(std::floor(left.u)), firstV = onPage(std::floor(top.v));
    return PackBounds({firstU, firstV, std::max(onPage(std::ceil(right.u) - 1), firstU),
                       std::max(onPage(std::ceil(bottom.v) - 1), firstV)});
}

Rgb CornerColour(const ScreenQuad& quad, size_t corner)
{
    // A flat quad has its colour in the first vertex only, so every corner reads that one.
    return quad.vertices[quad.gouraud ? corner : 0].colour;
}

// Gives a corner of the whole target in screen units, where bit 0 of `corner` means right and bit
// 1 means bottom. With a target 800 wide and a viewport 640 wide at x 80 that shows 320 units, the
// left side is (0 - 80) * 320 / 640 = -40 and the right side 720 / 2 = 360, so the picture also
// fills the bars beside the viewport.
platform::Vec2 TargetCorner(const FScreenPlacement& placement, size_t corner)
{
    const auto& [target, viewport, screen] = placement;
    const int x = (corner & 1 ? target.width : 0) - viewport.x;
    const int y = (corner & 2 ? target.height : 0) - viewport.y;
    return {float(x) * float(screen.width) / float(std::max(viewport.width, 1)),
            float(y) * float(screen.height) / float(std::max(viewport.height, 1))};
}

/// `vertex` brings what all corners share. A quad with no match is its own `previous`.
void AppendCorners(FScreenVertex vertex, const ScreenQuad& previous, const ScreenQuad& quad, float fraction,
                   float shift, const FScreenPlacement& placement, std::vector<FScreenVertex>& vertices)
{
    const auto blend = [fraction](float from, float to) { return Blend(from, to, fraction); };
    for (const size_t corner : std::span(kCornerOrder).first(quad.vertexCount == 4 ? 6 : 3)) {
        const ScreenVertex &from = previous.vertices[corner], &to = quad.vertices[corner];
        const Rgb fromColour = CornerColour(previous, corner), toColour = CornerColour(quad, corner);
        vertex.Position = quad.wholePicture ? TargetCorner(placement, corner)
                                            : platform::Vec2{blend(from.x, to.x) + shift, blend(from.y, to.y)};
        vertex.TexCoord = {blend(from.u, to.u), blend(from.v, to.v)};
        vertex.Color = {blend(fromColour.r, toColour.r), blend(fromColour.g, toColour.g),
                        blend(fromColour.b, toColour.b), 255};
        vertices.push_back(vertex);
    }
}

void AppendBatches(const ScreenQuad& quad, u32 first, u32 count, std::vector<ScreenDrawBatch>& batches)
{
    // Such a quad is drawn twice from the same vertices, once for its opaque texels and once for
    // the others. Neither kind equals that of a plain batch, so the merge below never extends one
    // of these two.
    if (quad.texture && quad.semiTransparent == SemiTransparency::ByTexel) {
        for (const DrawPassKind kind : {DrawPassKind::OpaqueTexels, DrawPassKind::SemiTransparentTexels})
            batches.push_back({first, count, kind, quad.texture->page.blendMode});
        return;
    }

    // An opaque batch keeps the default blend mode whatever the quad says, so opaque quads with
    // different modes still merge.
    ScreenDrawBatch batch{first, count};
    if (quad.semiTransparent != SemiTransparency::Opaque) {
        batch.DrawPass = DrawPassKind::SemiTransparent;
        batch.BlendMode = quad.texture ? quad.texture->page.blendMode : quad.blendMode;
    }
    if (!batches.empty() && batches.back().DrawPass == batch.DrawPass && batches.back().BlendMode == batch.BlendMode)
        batches.back().VertexCount += count;
    else
        batches.push_back(batch);
}

/// False when the quad's texture is nowhere to be had.
bool SetTexture(FScreenVertex& vertex, const QuadTexture& texture, bool fromVram, const FScreenDrawTextures* pages)
{
    if (fromVram) {
        vertex.Layer = 0;
        vertex.TextureKey = encodeTextureFlags(texture.page, texture.clut);
    } else if (pages) {
        vertex.Layer = pages->FindLayer(texture).value_or(FScreenVertex::kUntextured);
    }
    // Without a mirror or `pages` the layer is still at its default here, so the quad counts as
    // having no texture.
    return vertex.Layer != FScreenVertex::kUntextured;
}

const ScreenQuad& PreviousOf(const ScreenQuadRun& run, size_t index)
{
    // A missing, negative or too large match makes the quad its own previous one, which blends to
    // its current state at any fraction.
    const s32 match = index < run.Matches.size() ? run.Matches[index] : kNoMatch;
    return match >= 0 && match < std::ssize(run.PreviousQuads) ? run.PreviousQuads[match] : run.Quads[index];
}

/// What the pixel shader may sample: a quad that lies wholly off its page wraps into any of its texels.
TexelBounds SampledTexels(const ScreenQuad& quad)
{
    if (quad.texelBounds)
        return *quad.texelBounds;
    const u32 covered = CoveredTexels(quad);
    if (covered == FScreenVertex::kUnbounded)
        return {0, 0, kPageTexels - 1, kPageTexels - 1};
    return {u8(covered), u8(covered >> 8), u8(covered >> 16), u8(covered >> 24)};
}

} // namespace

void SettleTexelKinds(std::span<ScreenQuad> quads, TexelClassCache& texels)
{
    for (ScreenQuad& quad : quads) {
        if (!quad.texture || quad.texture->source != QuadTextureSource::Program ||
            quad.semiTransparent != SemiTransparency::ByTexel)
            continue;
        // A result with only the semi-transparent bit makes the quad blend as a whole, and one
        // without that bit makes it opaque. Any mix with that bit stays by texel and keeps its two
        // draws.
        const TexelClasses classes =
            texels.classify(encodeTextureFlags(quad.texture->page, quad.texture->clut), SampledTexels(quad), 0, false);
        if (classes == kSemiTransparentTexels)
            quad.semiTransparent = SemiTransparency::Whole;
        else if (!(classes & kSemiTransparentTexels))
            quad.semiTransparent = SemiTransparency::Opaque;
    }
}

FScreenGeometry BuildScreenGeometry(const ScreenQuadRun& run, const FScreenPlacement& placement, bool fromVram,
                                    const FScreenDrawTextures* pages)
{
    FScreenGeometry geometry;
    const size_t end = std::min(run.End, run.Quads.size());
    // Room for six vertices a quad, which is the most that one can add. The inner `min` keeps the
    // unsigned subtraction from wrapping when `First` lies past the end.
    geometry.Vertices.reserve(std::size(kCornerOrder) * (end - std::min(run.First, end)));
    // Converts target pixels to screen units: 8 pixels in a viewport 640 wide that shows 320 units
    // are 4 units.
    const float fullShift =
        float(run.Shift) * float(placement.ScreenSize.width) / float(std::max(placement.Viewport.width, 1));

    for (size_t index = run.First; index < end; ++index) {
        const ScreenQuad& quad = run.Quads[index];
        FScreenVertex shared;
        // `SetTexture` also fills in the layer and the key of `shared`, so this test must come
        // before the corners are appended.
        if ((run.SkipShifted && quad.shifted) || (quad.texture && !SetTexture(shared, *quad.texture, fromVram, pages)))
            continue;
        const float shift = quad.shifted ? fullShift : 0;
        // The clip moves along with the quad, or a shifted quad would be cut off at its old place.
        // Clip and texel bounds come from the current quad and are not blended.
        shared.ClipRect = {quad.clip.x + shift, float(quad.clip.y), float(quad.clip.right()) + shift,
                           float(quad.clip.bottom())};
        shared.QuadByte = quad.modulate;
        shared.TexelBounds = quad.texelBounds ? PackBounds(*quad.texelBounds) : CoveredTexels(quad);

        const auto first = static_cast<u32>(geometry.Vertices.size());
        AppendCorners(shared, PreviousOf(run, index), quad, run.Fraction, shift, placement, geometry.Vertices);
        AppendBatches(quad, first, static_cast<u32>(geometry.Vertices.size()) - first, geometry.Batches);
    }
    return geometry;
}

} // namespace corvath
