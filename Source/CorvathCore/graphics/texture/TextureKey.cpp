/*
 * Turns a rectangle of texels into a content key with SHA-1, in two steps. The first reads VRAM
 * and yields a hash of the texels with the set of palette indices they hold; the second mixes in
 * the colours at those indices and keeps 8 bytes of the result. A new palette therefore needs the
 * second step alone, while changed texels need both.
 */
#include "graphics/texture/TextureKey.h"

#include "base/ByteWriter.h"
#include "graphics/texture/Texels.h"

namespace corvath {
namespace {

/// The two low bits of each channel do not count, so that a faint tint keeps the key.
constexpr Colour15 kIgnoredColourBits = makeColour15(3, 3, 3);

} // namespace

TexelDigest hashTexels(const Vram& vram, const TextureRef& texture)
{
    const TexturePage page = decodeTextureFlagsPage(texture.flags);
    const PixelRect area = texture.texels();
    const bool direct = page.depth == TexelDepth::Bits15;

    // Depth and size go in first, so that equal bytes laid out as 8 by 32 or as 16 by 16 texels
    // get different hashes.
    ByteWriter header;
    header.write<TexelDepth>(page.depth);
    header.write<u16>(static_cast<u16>(area.width));
    header.write<u16>(static_cast<u16>(area.height));
    Sha1 hash;
    hash.update(header.data());

    TexelDigest digest;
    Bytes row(static_cast<size_t>(area.width) * (direct ? sizeof(Colour15) : 1));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const u16 texel = texelAt(vram, page, area.x + x, area.y + y);
            if (direct) {
                storeAt<Colour15>(row, x * sizeof(Colour15), texel);
            } else {
                row[x] = static_cast<u8>(texel);
                digest.usedIndices[texel] = true;
            }
        }
        hash.update(row);
    }
    digest.texels = hash.finish();
    return digest;
}

TextureKey textureKeyFromDigest(const TexelDigest& digest, std::span<const Colour15> colours)
{
    if (colours.empty())
        return readBigEndianU64(digest.texels);

    Sha1 hash;
    hash.update(digest.texels);
    for (size_t index = 0; index < digest.usedIndices.size(); ++index) {
        if (!digest.usedIndices[index])
            continue;
        // An index past the palette's end counts as transparent. The transparent colour is hashed
        // as it is, the others with their ignored bits set, so channel values 4 and 6 both count
        // as 7.
        const bool shows = index < colours.size() && colours[index] != kTransparentColour;
        const Colour15 colour = shows ? colours[index] | kIgnoredColourBits : kTransparentColour;
        const u8 entry[] = {static_cast<u8>(index), static_cast<u8>(colour), static_cast<u8>(colour >> 8)};
        hash.update(entry);
    }
    return readBigEndianU64(hash.finish());
}

} // namespace corvath
