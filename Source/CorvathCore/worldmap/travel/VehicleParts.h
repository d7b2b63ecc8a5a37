// What the vehicle's routines share: its work words, models, emitter groups and game words.
#pragma once

#include "worldmap/GameWords.h"
#include "worldmap/WorldMapState.h"

#include <optional>

namespace corvath::vehicle {

// Work words after the sprite index.
inline constexpr size_t kGoalX = 0, kGoalZ = 1, kFlyingSpeed = 4, kTurnState = 5, kGoalHeight = 6, kClimbState = 7,
                        kClimb = 8, kBoarded = 9, kWantedFacing = 10, kLeg = 11;

inline constexpr s32 kUnit = 0x1000;
inline constexpr s32 kAboveGround = 24 * kUnit;

inline constexpr s32 kVehicleModel = 0, kSecondModel = 1, kFirstRotor = 2, kSecondRotor = 3;

inline constexpr u16 kRun = taskState(TaskState::Run);
inline constexpr u16 kSleep = taskState(TaskState::Sleep);

s32 vehicleKind(const WorldMapState& state);
/// The rotation of models 0 and 1 from the climb, the facing and the camera's roll.
ShortVector modelAngles(const WorldMapState& state, const WorldMapTask& task);
void rotateModels(WorldMapState& state, const WorldMapTask& task);
void placeVehicleModels(WorldMapState& state, const WorldMapTask& task);
void setModelsHidden(WorldMapState& state, s32 first, s32 last, u16 hidden);
void startGroupAt(WorldMapState& state, s32 group, s32 x, s32 y, s32 z, const std::optional<ShortVector>& rotation);
void stopGroup(WorldMapState& state, s32 group);
void dropPlace(WorldMapState& state);
/// Turns at most `step` from `from` towards `goal`, the short way round.
s32 turnTowards(s32 from, s32 goal, s32 step);

} // namespace corvath::vehicle
