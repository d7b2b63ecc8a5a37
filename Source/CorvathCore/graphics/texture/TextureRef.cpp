/*
 * Converts between rectangles in VRAM units and rectangles of texels in a page, and reduces lists
 * of the latter. A region is clipped to a page, and the unclipped picture is kept beside the part
 * where the two differ; `texels` then prefers that picture, and `vramRect` follows it back to
 * VRAM. Both reducers sort first, because they notice a new group only by flags that differ from
 * those of the last entry.
 */
#include "graphics/texture/TextureRef.h"

#include "graphics/vram/Vram.h"

#include <algorithm>
#include <tuple>

namespace corvath {
namespace {

std::optional<TextureRef> clipToPage(VramRect region, TexturePage page, TextureFlags flags)
{
    const int shift = texelShift(page.depth);
    const int top = std::max<int>(page.y, region.y), bottom = std::min(page.y + kPageTexels, region.bottom());
    if (bottom <= top)
        return std::nullopt;

    // A page near the right edge goes on at the left one.
    for (const int x : {int{region.x}, region.x + kVramWidth}) {
        const int left = std::max(page.x, x), right = std::min(page.x + (kPageTexels >> shift), x + region.width);
        if (left >= right)
            continue;
        // Columns are in units up to here and in texels from here on. A 4-bit region at x 70, 80
        // units wide, keeps units 70 to 127 in the page at x 64: u is 24 and the width 232, while
        // the whole picture is 320 wide.
        TextureRef texture{flags, static_cast<u8>((left - page.x) << shift), static_cast<u8>(top - page.y),
                           static_cast<u16>((right - left) << shift), static_cast<u16>(bottom - top)};
        const PixelRect whole{(x - page.x) << shift, region.y - page.y, region.width << shift, region.height};
        // `wholeWidth` is still 0 here, so `texels` gives the clipped part.
        if (whole != texture.texels()) {
            texture.wholeX = wrap16(whole.x);
            texture.wholeY = wrap16(whole.y);
            texture.wholeWidth = wrap16(whole.width);
            texture.wholeHeight = wrap16(whole.height);
        }
        return texture;
    }
    return std::nullopt;
}

bool touch(const TextureRef& a, const TextureRef& b)
{
    // The ends are exclusive, so `<=` also accepts rectangles that only share an edge or a corner:
    // u 0 with width 16 touches u 16.
    return a.u <= b.u + b.width && b.u <= a.u + a.width && a.v <= b.v + b.height && b.v <= a.v + a.height;
}

TextureRef unite(const TextureRef& a, const TextureRef& b)
{
    // The bounding box may take in texels that neither rectangle had, and a whole picture is not
    // carried over.
    const u8 u = std::min(a.u, b.u), v = std::min(a.v, b.v);
    return {a.flags, u, v, static_cast<u16>(std::max(a.u + a.width, b.u + b.width) - u),
            static_cast<u16>(std::max(a.v + a.height, b.v + b.height) - v)};
}

/// One pass over references that are grouped by their flags.
std::vector<TextureRef> mergeOnce(const std::vector<TextureRef>& textures)
{
    std::vector<TextureRef> merged;
    std::ptrdiff_t groupStart = 0;
    for (const TextureRef& texture : textures) {
        if (!merged.empty() && merged.back().flags != texture.flags)
            groupStart = std::ssize(merged);
        const auto neighbour = std::find_if(merged.begin() + groupStart, merged.end(),
                                            [&](const TextureRef& earlier) { return touch(earlier, texture); });
        // A rectangle that grows here may now reach one that was already passed, which is why the
        // caller repeats the pass.
        if (neighbour == merged.end())
            merged.push_back({texture.flags, texture.u, texture.v, texture.width, texture.height});
        else
            *neighbour = unite(*neighbour, texture);
    }
    return merged;
}

} // namespace

PixelRect TextureRef::texels() const
{
    // The sizes go through u16 to undo their wrap into s16. The corner stays signed, since a
    // picture may start left of its page or above it.
    if (wholeWidth != 0)
        return {wholeX, wholeY, static_cast<u16>(wholeWidth), static_cast<u16>(wholeHeight)};
    return {u, v, width, height};
}

VramRect TextureRef::vramRect() const
{
    const TexturePage page = decodeTextureFlagsPage(flags);
    const PixelRect area = texels();
    const int perUnit = 1 << texelShift(page.depth);
    const int column = page.x * perUnit + area.x;
    // A unit that is only partly used counts in full: in the 4-bit page at x 64, texels 3 to 8 are
    // columns 259 to 264, which lie in units 64 to 66.
    const int first = column / perUnit, last = (column + area.width - 1) / perUnit;
    return VramRect::of(first, page.y + area.y, last - first + 1, area.height);
}

TextureRef makeTextureRef(TextureFlags flags, u8 firstU, u8 firstV, u8 lastU, u8 lastV)
{
    return {flags, firstU, firstV, static_cast<u16>(std::max(firstU, lastU) - firstU + 1),
            static_cast<u16>(std::max(firstV, lastV) - firstV + 1)};
}

TextureRef makePageTextureRef(TextureFlags flags)
{
    return {flags, 0, 0, kPageTexels, kPageTexels};
}

void listRegionsInTexturePage(std::span<const VramRegion> regions, TextureFlags flags, std::vector<TextureRef>& out)
{
    const TexturePage page = decodeTextureFlagsPage(flags);
    if (page.y >= kVramHeight)
        return;
    for (const VramRegion& region : regions)
        if (region.depth == page.depth)
            if (const std::optional<TextureRef> texture = clipToPage(region.rect, page, flags))
                out.push_back(*texture);
}

void regionTextureRefs(std::span<const VramRegion> regions, std::vector<RegionTextureRef>& out)
{
    for (const VramRegion& region : regions) {
        const TexturePage page{region.rect.x / kPageAlignment * kPageAlignment % kVramWidth,
                               region.rect.y / kPageTexels * kPageTexels % kVramHeight, region.depth};
        // These flags name the palette at (0, 0) whatever the region was drawn with; its own
        // colours travel beside the reference.
        if (const std::optional<TextureRef> texture = clipToPage(region.rect, page, encodeTextureFlags(page, {})))
            out.push_back({*texture, region.colours});
    }
}

std::vector<TextureRef> mergeTextureRefs(std::vector<TextureRef> textures)
{
    std::ranges::sort(textures);
    size_t before = 0;
    do {
        // A pass that unites nothing has compared each pair of equal flags, so an unchanged count
        // means that no two touch.
        before = textures.size();
        textures = mergeOnce(textures);
    } while (textures.size() < before);
    // The default order would compare u before v.
    std::ranges::sort(textures, {}, [](const TextureRef& at) { return std::tuple(at.flags, at.v, at.u); });
    return textures;
}

std::vector<TextureRef> boundTextureRefs(std::vector<TextureRef> textures)
{
    std::ranges::sort(textures);
    std::vector<TextureRef> bounds;
    for (const TextureRef& texture : textures) {
        // A reference that is alone with its flags keeps its whole picture; one that is united
        // with another loses it.
        if (bounds.empty() || bounds.back().flags != texture.flags)
            bounds.push_back(texture);
        else
            bounds.back() = unite(bounds.back(), texture);
    }
    return bounds;
}

} // namespace corvath
