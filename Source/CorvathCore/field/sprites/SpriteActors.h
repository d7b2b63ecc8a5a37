// The sprites' share of a tick: their frames are built, fogged and handed to the scene, actors off the screen are
// marked, and the sprite scripts take a step.
#pragma once

#include "base/Result.h"

namespace corvath {

class SpriteDrawHooks;
struct CockpitInstruments;
struct FieldCameraGeometry;
struct FieldState;

/// Without hooks nothing is handed over, and everything else still happens.
Outcome drawSpriteActors(FieldState& state, const FieldCameraGeometry& geometry, SpriteDrawHooks* hooks);

void startCockpitInstruments(CockpitInstruments& instruments);
void tickCockpitInstruments(FieldState& state);

} // namespace corvath
