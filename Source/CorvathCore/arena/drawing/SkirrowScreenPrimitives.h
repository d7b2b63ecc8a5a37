// The screen primitives over the arena's pictures: the flames behind the menus and the versus screen, the pilots'
// portraits, and the bout's 2-D list of HUD gauges. Coordinates are pixels of the 320 x 218 arena screen.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

#include <vector>

namespace corvath {

class SkirrowArena;
struct SkirrowRenderer;

/// The flame snapshot added over the picture at `level` (0 to 255); above 128 `darken` first dims what is under it.
void emitSkirrowFlames(s32 level, bool darken, std::vector<GpuPrimitive>& list);

/// A pilot's portrait for the side `slot`, `x` to the right of its place; a `scale` of 64 is its own size.
void emitSkirrowPortrait(s32 gear, s32 slot, s32 x, s32 scale, std::vector<GpuPrimitive>& list);

/// False in the frames that began in the replay or the round result, and in practice.
bool skirrowHudShown(const SkirrowArena& arena);

void buildSkirrowBoutScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena,
                            std::vector<GpuPrimitive>& list);

/// The versus screen's flames and the two pilots' portraits.
void buildSkirrowPresentationScreen(const SkirrowArena& arena, std::array<s32, 2> gears, bool darken,
                                    std::vector<GpuPrimitive>& list);

} // namespace corvath
