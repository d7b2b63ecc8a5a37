// The island's pictures: the ground's tiles with their palette, and the sky, trees, marks, minimap, particles and
// drifting puffs of the world map's shared page.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>
#include <vector>

namespace sample {

using namespace corvath;

/// A tile for each ground kind, 16 texels apart across the ground's page. The sea's tile lies on the page beside it
/// (selector 1, VRAM x 640), where its waves are animated.
inline constexpr u32 kGroundTileOfKind[] = {4, 1, 2, 3, 4};
inline constexpr u32 kGroundPageOfKind[] = {1, 0, 0, 0, 0};

/// Where the particles' puff lies on the shared page (page word 30, VRAM x 896, row 256), 16 texels square. The
/// particles read it through their own palette at (256, 511), which the shared page's file also writes.
inline constexpr u16 kSharedPageWord = 30;
inline constexpr std::array<u8, 2> kParticleTexels{160, 64};
inline constexpr u8 kParticleSide = 16;

/// The look the cutscenes give their rings: 8-bit texels on page 253 (VRAM x 832, row 256) read through the particles'
/// palette, whose shades add to what lies behind them. The ring's band runs along u and across v from its corner.
inline constexpr u16 kRingLookPage = 253, kRingLookClut = 32720;
inline constexpr u8 kRingTexelsWide = 32, kRingTexelsHigh = 8;

/// The file the ground's page and palettes are in (the group's second), and the shared page's (its third).
Bytes makeGroundTextures();
/// A place that the minimap marks, in whole units, with the letter that names it beside its dot: the letter's top left
/// corner lies `letterAt` texels from the dot's middle, clear of the party's arrow, which stands north of its place.
struct MinimapMark {
    s32 x, z;
    char letter;
    std::array<s8, 2> letterAt;
};

/// `kindAt(x, z)` gives the ground kind of a place in whole units, for the minimap, which marks each of `marks`;
/// `pictures` are TIMs that a scene group adds to the file.
Bytes makeSkyTextures(u16 (*kindAt)(s32 x, s32 z), std::span<const MinimapMark> marks,
                      const std::vector<Bytes>& pictures = {});
/// The ring look's texels, for a scene group that widens rings to add to its shared page's file.
Bytes makeRingTexels();
/// The scene's second texture animation set: the sea's tile in three frames of waves, for the definition at
/// VRAM (672, 0), 16 x 16.
Bytes makeSeaAnimation();

} // namespace sample
