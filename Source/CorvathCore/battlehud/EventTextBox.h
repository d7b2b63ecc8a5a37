// The box in which a battle event's text types beside a picture, from the picture description that the rules hand
// over with command 39: the strip of VRAM that the kernel's window's glyphs are drawn into, and the glyph runs that
// let the renderer draw the text itself.
#pragma once

#include "graphics/vram/VramImage.h"
#include "text/drawing/GlyphRunLayout.h"

namespace corvath {

struct EventTextPosition {
    s16 x = 0, y = 0;
};

struct EventTextBox {
    EventTextPosition eventTextPosition{};
    /// Two typed lines share a band: line n in plane n mod 2, at y 256 + 13 (n / 2).
    VramImage eventTextPicture{};
    GlyphRunLayout eventTextLayout{};
};

} // namespace corvath
