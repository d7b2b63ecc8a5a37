// How a program's drawing says that a quad shows a console button, so that the player's own control can be shown.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/pad/ButtonGlyph.h"

#include <string>

namespace corvath {

/// A quad that is a button's icon, or one of the sprite sheet's own images.
struct GlyphRequest {
    u32 quad = 0;

    /// The primitive's `textureTag`.
    u16 glyph = 0;
    GlyphVariant variant = GlyphVariant::Normal;

    friend bool operator==(const GlyphRequest&, const GlyphRequest&) = default;
};

/// A glyph that a screen names itself: a quad tagged `kNamedGlyphTag` plus n shows the n-th of the screen's list.
struct NamedGlyph {
    ButtonIconStyle kind = ButtonIconStyle::KeyboardAndMouse;
    std::string name{};

    friend bool operator==(const NamedGlyph&, const NamedGlyph&) = default;
};

/// A button mark inside a quad of text.
struct TextGlyphRequest {
    u32 quad = 0;

    /// From the quad's left edge.
    s16 markX = 0;
    s16 markWidth = 0;

    /// The button's number in the port's order, unless the mark stands for the whole D-pad.
    u8 glyphNumber = 0;
    bool dpad = false;

    /// The index behind the line's last quad; 0 for none.
    u32 lineEnd = 0;

    /// One more than the index of a quad elsewhere that moves with the line; 0 for none.
    u32 follower = 0;

    friend bool operator==(const TextGlyphRequest&, const TextGlyphRequest&) = default;
};

} // namespace corvath
