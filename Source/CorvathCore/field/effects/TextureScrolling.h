// Textures that change while a map runs.
#pragma once

#include "base/Types.h"

namespace corvath {

class Vram;
struct FieldVramRequests;

/// Moves every band on and refills `scrollerRequests`. Without `wrap` a position overflows as in the released game.
void stepVramScrollers(FieldVramRequests& requests, bool wrap);

/// On the two maps that show the moon, draws its glow in so that the texture's edge no longer cuts it off.
void applyMoonGlowFix(s32 map, Vram& vram);

} // namespace corvath
