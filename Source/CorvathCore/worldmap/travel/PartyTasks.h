// The party on the world map: slot 1 the leader on foot, slots 2 and 3 the followers, slots 4 to 6 their gears.
// Either the members walk and the gears stand parked, or the members ride and the gears walk; aboard a vehicle all
// six copy the travel task in slot 7. The player steers the leader or the leading gear, the others follow along the
// trail, and boarding, leaving and parking are done by the tasks signalling each other.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;

u16 startLeaderTask(WorldMapState& state, s32 slot, s32 variant);
u16 runLeaderTask(WorldMapState& state, s32 slot, s32 variant);
/// Variants 1 and 2: the member of that party slot.
u16 startFollowerTask(WorldMapState& state, s32 slot, s32 variant);
u16 runFollowerTask(WorldMapState& state, s32 slot, s32 variant);
/// Variants 0 to 2: the gear of that party slot.
u16 startGearTask(WorldMapState& state, s32 slot, s32 variant);
u16 runLeadingGearTask(WorldMapState& state, s32 slot, s32 variant);
u16 runFollowingGearTask(WorldMapState& state, s32 slot, s32 variant);

// The set-up starts of the return from a battle.
u16 makeLeaderSprite(WorldMapState& state, s32 slot, s32 variant);
u16 makeFollowerSprite(WorldMapState& state, s32 slot, s32 variant);
u16 setUpGearTask(WorldMapState& state, s32 slot, s32 variant);

/// Puts back the sprites' paces that walking slowly stretched; once a frame.
void restoreSpriteDelays(WorldMapState& state);

} // namespace corvath
