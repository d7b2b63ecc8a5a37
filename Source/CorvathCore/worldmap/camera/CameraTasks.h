// The three camera tasks of the travel loop: the follow task keeps the focus on the party and turns the camera on
// L1 and R1 or when asked; the distance task chooses how far off and how steeply the camera looks by sampling the
// ground round the eye; the centre task moves the screen row of the projection centre.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;

// Routines 17 to 22: start and run of the follow, distance and centre tasks.
u16 startFollowCamera(WorldMapState& state, s32 slot, s32 variant);
u16 runFollowCamera(WorldMapState& state, s32 slot, s32 variant);
u16 startCameraDistance(WorldMapState& state, s32 slot, s32 variant);
u16 runCameraDistance(WorldMapState& state, s32 slot, s32 variant);
u16 startProjectionCentre(WorldMapState& state, s32 slot, s32 variant);
u16 runProjectionCentre(WorldMapState& state, s32 slot, s32 variant);

/// The first of the three set-ups whose eye clears the ground, or 3; a smaller choice than `current` must clear it
/// by more than 64.
s32 chooseCameraSetup(const WorldMapState& state, s32 current, bool flagA, bool flagB);

} // namespace corvath
