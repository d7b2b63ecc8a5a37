// Fading, cross-fading and tinting of palettes, bit for bit as the console computes them. The fraction `t` is in
// 32nds. The destination may be the source, and no span may be shorter than the first.
#pragma once

#include "graphics/colour/Colour15.h"

namespace corvath {

enum class TintMode : u8 { Plain, Half, Quarter, Grey };

/// A colour that was not transparent never becomes so, and keeps its semi-transparency flag.
void scalePixelColors(std::span<const Colour15> source, int t, std::span<Colour15> destination);

/// A channel that falls carries into the lowest bit of the next; the game's palette effects rely on it.
void blendPixels(std::span<const Colour15> from, std::span<const Colour15> toward, int t,
                 std::span<Colour15> destination);

/// Converts each colour by `mode`, adds the offsets and blends toward the target. Where the source is transparent
/// the destination is left alone.
void tintPixels(std::span<const Colour15> source, std::span<const Colour15> target, int redOffset, int greenOffset,
                int blueOffset, TintMode mode, int t, std::span<Colour15> destination);

} // namespace corvath
