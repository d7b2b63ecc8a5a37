// The bout's effects in the depth-sorted list: point effects as sprites that face the camera, linked effects as
// ribbons from each to the one before it, blade trails as bands, the drops and the wake as dots, the sparks as lines
// one unit wide, and the debris. Every point is taken relative to the camera's target before it is projected.
#pragma once

#include "graphics/colour/Rgb.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

class SkirrowArena;
struct SkirrowRenderer;

/// The kind of entry that every effect is.
inline constexpr u8 kSkirrowEffectEntry = 10;

/// The flag byte of an effect entry: 1 for a rectangle, 2 for a line; a sprite carries its strip's blend flag.
inline constexpr u8 kSkirrowRectFlags = 1, kSkirrowLineFlags = 2;

/// With `debrisOnly`, the debris and the sparks alone, as the demonstration shows them.
void drawSkirrowEffects(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& view, bool debrisOnly);

void drawLineSegments(SkirrowRenderer& renderer, const SkirrowArena& arena, const GteContext& view);

/// A rectangle of `width` x `height` screen pixels at `point`, whichever its depth.
void drawScreenRect(SkirrowRenderer& renderer, const GteContext& view, const LongVector& point, s32 width, s32 height,
                    Rgb colour, bool semiTransparent);

} // namespace corvath
