// A picture on its way into VRAM, with what the write should record about it.
#pragma once

#include "graphics/colour/Colour15.h"
#include "graphics/texture/TextureWords.h"
#include "graphics/vram/VramRect.h"

#include <memory>
#include <optional>

namespace corvath {

/// What an upload shows. Texture packs can be limited to some kinds.
enum class SourceKind : u8 { Unspecified, Text, Portrait, Interface, Sprite, Scenery, Model };

using SharedPalette = std::shared_ptr<const std::vector<Colour15>>;

struct ImagePalette {
    TexelDepth depth = TexelDepth::Bits4;
    SharedPalette colours{};
};

struct VramImage {
    VramRect rect{};

    /// `rect.area()` units, row by row.
    std::vector<u16> pixels{};

    /// Asks the write to flag the border pixels, so that upscaling does not look across them.
    bool markEdges = false;

    /// When present, the `Vram` remembers it for the rectangle.
    std::optional<ImagePalette> palette{};

    /// When unspecified, the `Vram`'s default holds.
    SourceKind sourceKind = SourceKind::Unspecified;
};

} // namespace corvath
