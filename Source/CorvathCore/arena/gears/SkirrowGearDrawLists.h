// What each joint of the two gears draws: its part's primitives lit once, and the texture word of each, pointing
// into the VRAM places where its side's gear textures are uploaded.
#pragma once

#include "base/Result.h"
#include "graphics/model/MdlLighting.h"

#include <array>
#include <vector>

namespace corvath {

struct GteContext;
class SkirrowArena;

struct SkirrowGearPartDraw {
    std::vector<MdlPrimitiveLight> colours;
    /// For each primitive: the texture page in the low 16 bits, the palette word in the high 16.
    std::vector<u32> textureWords;
};

/// Where a side's gear textures lie in VRAM.
struct SkirrowGearVramPlace {
    u16 pageX = 0;
    u16 page = 0;
    u16 paletteRow = 0;
};

inline constexpr std::array<SkirrowGearVramPlace, 2> kSkirrowGearVramPlaces{{{960, 15, 511}, {896, 14, 510}}};

/// One entry for each joint of each side, empty where the joint carries no part.
using SkirrowGearDrawLists = std::array<std::vector<SkirrowGearPartDraw>, 2>;

/// Rebuilds side 0's lists, then side 1's, from the two gears' models; a side already built stays built when a
/// later one fails.
Outcome buildSkirrowGearDrawLists(SkirrowGearDrawLists& lists, const SkirrowArena& arena, const GteContext& light);

} // namespace corvath
