// One built part of a sprite's frame, in the terms of the console's GPU.
#pragma once

#include "base/Arithmetic.h"
#include "base/Flags.h"

namespace corvath {

struct TextureRef;

enum class SpritePartAttribute : u8 {
    EightBit = 0x08,
    FlipHorizontal = 0x10,
    FlipVertical = 0x20,
};

struct SpritePartRecord {
    /// From the object's anchor.
    s16 x = 0, y = 0;
    u8 u = 0, v = 0;
    u8 width = 0, height = 0;

    /// Signed, and added to the width and the height that the part is drawn with.
    u8 option0 = 0, option1 = 0;
    u16 texturePage = 0;
    u16 clut = 0;

    /// Red, green, blue and the command byte, red lowest.
    u32 colour = 0;
    u8 group = 0;
    Flags<SpritePartAttribute> attributes;

    /// `blend` is the blend mode plus 1, or 0.
    void setBlend(u32 blend) { texturePage = static_cast<u16>(withBitField(texturePage, 5, 2, blend ? blend - 1 : 0)); }
};

/// The texels that a part draws with.
TextureRef textureRefOfSpritePart(const SpritePartRecord& part);

} // namespace corvath
