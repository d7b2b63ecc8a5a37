// The lamplighter's yard, map 296, through the gate at the east end of the path home. The lamplighter stands in the
// frame of her little gear: a frame of bare bones that shows nothing of its own, field gear model 1. Coming in by the
// gate while the game seats the party's second character in gear record 10, the field lays her battle model over the
// frame's skeleton by the pairing table of gear 10 over gear 2, and she stands there in her gear's brass cage. On
// the island the same battle model is the gear that the party's second character walks, without her.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

inline constexpr u32 kLampFrameModel = 1;
/// The frame is battle gear 2, and the lamplighter gear 10 laid over it.
inline constexpr u32 kLampFrameBattleGear = 2;
inline constexpr u32 kLamplighterBattleGear = 10;
/// Their two files each in the battle's gear model directory, from the base's next on.
inline constexpr u8 kLampFrameBaseFile = 3;
inline constexpr u8 kLamplighterBaseFile = 6;
/// The gear record that shows her in her frame: that of the party's second character, as the game seats him once
/// the story is past his leaving, in every cleared game among them.
inline constexpr u32 kLampPilotCharacter = 1;
inline constexpr u8 kLampPilotGear = 10;

} // namespace sample
