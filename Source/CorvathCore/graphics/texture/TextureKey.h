// A texture's key is a digest of its texels and of the palette colours that they use. It is made in two steps, so
// that a palette animation costs only the second.
#pragma once

#include "base/Sha1.h"
#include "graphics/texture/TextureRef.h"

#include <bitset>

namespace corvath {

class Vram;

struct TexelDigest {
    Sha1Digest texels{};

    /// Empty for direct colour.
    std::bitset<256> usedIndices;
};

TexelDigest hashTexels(const Vram& vram, const TextureRef& texture);

/// `colours` is empty for direct colour.
TextureKey textureKeyFromDigest(const TexelDigest& digest, std::span<const Colour15> colours);

} // namespace corvath
