// The words of the game state that the world map keeps its place in, by their offsets in the state block.
#pragma once

#include "base/Types.h"

namespace corvath::world_words {

inline constexpr size_t kPartyPosition = 6176;   ///< x, z and facing, u16 whole units
inline constexpr size_t kVehiclePosition = 6188; ///< x, y, z as s16 whole units, then the facing
inline constexpr size_t kVehicleWord = 6196;
inline constexpr u16 kAboardBit = 1u << 14;
inline constexpr u16 kLeftVehicleBit = 1u << 13; ///< the party left the vehicle for the field
inline constexpr u16 kVehicleTypeBits = 0x1FFF;
inline constexpr size_t kPositionStored = 6198; ///< not 0: the next loop starts at the stored position
inline constexpr size_t kRidingWords = 6204;    ///< one word for each party slot
inline constexpr size_t kMinimapWord = 6210;    ///< not 0 hides the minimap
inline constexpr size_t kFacingWord = 8988;
inline constexpr u16 kFromBattleBit = 0x8000; ///< of the place entry word
inline constexpr u16 kSceneBits = 0x7FFF;

} // namespace corvath::world_words
