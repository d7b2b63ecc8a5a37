// The pictures of keys and pad buttons that prompts show. They are drawn in code, never loaded.
#pragma once

#include "graphics/glyphs/GlyphImage.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/pad/ButtonGlyph.h"

namespace corvath {

/// A bare symbol and a diamond exist only for a pad's face buttons; any other label gets the normal glyph instead.
GlyphImage drawPromptGlyph(ButtonIconStyle style, std::string_view label, GlyphVariant variant);

} // namespace corvath
