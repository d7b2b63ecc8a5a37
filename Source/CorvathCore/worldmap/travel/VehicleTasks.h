// The party's vehicle (slot 7) and its two rotors (slot 8). While the party is aboard, the vehicle is its travel
// task: it takes the party aboard, drives over ground and sea or flies under the player's control, lands and sets
// the party down, and plays the automatic journeys that end the world map.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;
struct WorldMapTask;
struct LongVector;

u16 startVehicle(WorldMapState& state, s32 slot, s32 variant);
u16 resumeVehicle(WorldMapState& state, s32 slot, s32 variant);
u16 runVehicle(WorldMapState& state, s32 slot, s32 variant);
u16 startRotors(WorldMapState& state, s32 slot, s32 variant);
u16 resumeRotors(WorldMapState& state, s32 slot, s32 variant);
u16 runRotors(WorldMapState& state, s32 slot, s32 variant);

/// The rotors slow down and the party gets off into its gears.
void setPartyDown(WorldMapState& state, WorldMapTask& vehicle);
/// Faces the task towards the destination, which becomes its walk goal.
void aimTask(WorldMapState& state, WorldMapTask& task, const LongVector& destination);

} // namespace corvath
