// The sample game's field maps, by number, and the entrances that lead between them.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

/// The first map is the one the new game names.
inline constexpr s32 kSquareMap = 1;
inline constexpr s32 kCottageMap = 2;
/// Beyond the square's east gate, where the first battles are met.
inline constexpr s32 kMeadowMap = 3;
/// The island's meadow, as the meadow's east road leads out onto it: world map place 2, scene 1, entrance 2.
inline constexpr u16 kIslandMeadowPlace = 0x400 | 2;
inline constexpr u16 kIslandScene = 1;
inline constexpr u16 kIslandMeadowEntrance = 2;

/// The garden behind the cottage takes a number whose plan the map button shows.
inline constexpr s32 kGardenMap = 239;
/// Where a lost battle leaves the party, as the game's rules send it.
inline constexpr s32 kFallenMap = 490;

} // namespace sample
