/*
 * Works out which classes of texel a texture rectangle can hold, from the palette first and from
 * the texels only where that leaves doubt. The cache keeps each answer under a packed key and
 * drops them all when the VRAM has changed. `bindVram` must come before the first `classify`,
 * which follows the pointer it stores.
 */
#include "graphics/texture/TexelClassCache.h"

#include "graphics/texture/Texels.h"

#include <array>
#include <bit>

namespace corvath {
namespace {

TexelClasses classOf(Colour15 colour)
{
    return colour == kTransparentColour ? kTransparentTexels
           : isSemiTransparent(colour)  ? kSemiTransparentTexels
                                        : kOpaqueTexels;
}

u64 keyOf(TextureFlags flags, TexelBounds corners, int margin, bool conservative)
{
    // The corners take the low 32 bits, the flags have bits 32 to 56, the margin 57 to 62 and
    // `conservative` the top one. A margin of 64 would share its key with 0. The classes asked are
    // left out because they are fixed for each cache.
    const u32 place = u32{corners.left} << 24 | u32{corners.top} << 16 | u32{corners.right} << 8 | corners.bottom;
    return u64{conservative} << 63 | static_cast<u64>(margin & 63) << 57 | u64{flags} << 32 | place;
}

} // namespace

TexelClasses classifyTexels(const Vram& vram, TexturePage page, ClutPosition clut, TexelBounds corners, int margin,
                            bool conservative, TexelClasses asked)
{
    const bool direct = page.depth == TexelDepth::Bits15;
    // Only the palette's entries are filled in. That is enough, as `texelAt` masks an index to the
    // bits of the page's depth.
    std::array<TexelClasses, 256> classOfIndex;
    TexelClasses possible = direct ? asked : 0;
    for (int index = 0; index < paletteSize(page.depth); ++index) {
        classOfIndex[index] = classOf(vram.pixel(clut.x + index, clut.y)) & asked;
        possible |= classOfIndex[index];
    }

    // The edges are inclusive. A left of 4 with margin 5 gives -1, which leaves the page and rules
    // out a scan.
    const int left = corners.left - margin, right = corners.right + margin;
    const int top = corners.top - margin, bottom = corners.bottom + margin;
    const bool usable =
        left >= 0 && top >= 0 && right < kPageTexels && bottom < kPageTexels && left <= right && top <= bottom;
    // A lone class is returned without checking that a texel uses it.
    if (std::popcount(possible) <= 1 || conservative || !usable)
        return possible;

    TexelClasses found = 0;
    // Stops after the row in which the last possible class turns up, since more texels could add
    // nothing.
    for (int v = top; v <= bottom && found != possible; ++v) {
        for (int u = left; u <= right; ++u) {
            const u16 texel = texelAt(vram, page, u, v);
            found |= direct ? classOf(texel) & asked : classOfIndex[texel];
        }
    }
    return found;
}

void TexelClassCache::bindVram(const Vram& vram)
{
    if (vram_ != &vram || serial_ != vram.serial() || generation_ != vram.generation())
        answers_.clear();
    vram_ = &vram;
    serial_ = vram.serial();
    generation_ = vram.generation();
}

TexelClasses TexelClassCache::classify(TextureFlags flags, TexelBounds corners, int margin, bool conservative)
{
    // One lookup both finds and reserves the entry. `isNew` has to decide, because 0 is a valid
    // answer too.
    const auto [answer, isNew] = answers_.try_emplace(keyOf(flags, corners, margin, conservative));
    if (isNew)
        answer->second = classifyTexels(*vram_, decodeTextureFlagsPage(flags), decodeTextureFlagsClut(flags), corners,
                                        margin, conservative, asked_);
    return answer->second;
}

} // namespace corvath
