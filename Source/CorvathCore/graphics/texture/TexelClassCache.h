// Whether a texture holds opaque texels, semi-transparent ones or both, which decides the passes that it is drawn
// in. It is asked for every textured primitive of every frame, so answers are kept until the VRAM changes.
#pragma once

#include "graphics/texture/TextureWords.h"

#include <unordered_map>

namespace corvath {

class Vram;

/// A set of the bits below. The passes that draw colour ask only after the first two, in which transparent texels
/// count as neither; a pass that lays down only depth asks after transparent ones too.
using TexelClasses = u8;
constexpr TexelClasses kOpaqueTexels = 1;
constexpr TexelClasses kSemiTransparentTexels = 2;
constexpr TexelClasses kAllTexelClasses = kOpaqueTexels | kSemiTransparentTexels;
constexpr TexelClasses kTransparentTexels = 4;

/// The classes of `asked` that the rectangle holds. `margin` (0 to 63) widens it by what filtering may reach. When
/// it then leaves the page, or when `conservative` is set, the texels are not read and only the palette can rule a
/// class out; a direct-colour texture is then taken to hold every class asked.
TexelClasses classifyTexels(const Vram& vram, TexturePage page, ClutPosition clut, TexelBounds corners, int margin,
                            bool conservative, TexelClasses asked = kAllTexelClasses);

class TexelClassCache {
public:
    explicit TexelClassCache(TexelClasses asked = kAllTexelClasses) : asked_(asked) {}

    /// Call it before each frame's questions.
    void bindVram(const Vram& vram);
    TexelClasses classify(TextureFlags flags, TexelBounds corners, int margin, bool conservative);

private:
    TexelClasses asked_;
    const Vram* vram_ = nullptr;
    u32 serial_ = 0;
    u32 generation_ = 0;
    std::unordered_map<u64, TexelClasses> answers_;
};

} // namespace corvath
