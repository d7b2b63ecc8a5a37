// The screen primitives over the arena's pictures: the flames behind the menus and the versus screen, the pilots'
// portraits, the arena's own words, and the 2-D lists of the bout, the versus screen, the menus and a menu over the
// bout. Coordinates are pixels of the 320 x 218 arena screen.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

#include <vector>

namespace corvath {

class SkirrowArena;
struct SkirrowRenderer;
struct TextGlyphRequest;

/// The flame snapshot added over the picture at `level` (0 to 255); above 128 `darken` first dims what is under it.
void emitSkirrowFlames(s32 level, bool darken, std::vector<GpuPrimitive>& list);

/// A pilot's portrait for the side `slot`, `x` to the right of its place; a `scale` of 64 is its own size.
void emitSkirrowPortrait(s32 gear, s32 slot, s32 x, s32 scale, std::vector<GpuPrimitive>& list);

/// False in the frames that began in the replay or the round result, and in practice.
bool skirrowHudShown(const SkirrowArena& arena);

/// The frame's words in the arena's font, the last written first.
void emitSkirrowHudText(const SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<GpuPrimitive>& list);

/// The HUD's words and gauges, the scripted sequence's fade, the lesson windows and the pointer, and the flames.
/// With `uses`, the button marks of the windows' texts.
void buildSkirrowBoutScreen(SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<GpuPrimitive>& list,
                            std::vector<TextGlyphRequest>* uses);

/// The versus screen: the flames, "VS" between the two gears' names, and the two pilots' portraits.
void buildSkirrowPresentationScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena,
                                    std::array<s32, 2> gears, bool darken, std::vector<GpuPrimitive>& list);

/// The arena's menus over the flames: the caption bars, the menu's words and the gears the chooser shows.
void buildSkirrowMenuScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena, bool darken,
                            std::vector<GpuPrimitive>& list, std::vector<TextGlyphRequest>* uses);

/// A menu opened over the bout: its box darkens the picture under it, then the caption bars and the words. True
/// when it drew the box, or when the menu's resume was chosen in this frame.
bool buildSkirrowScriptScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena,
                              std::vector<GpuPrimitive>& list, std::vector<TextGlyphRequest>* uses);

} // namespace corvath
