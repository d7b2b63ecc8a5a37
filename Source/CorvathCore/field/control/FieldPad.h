// Reads the pad into the field, and steers the player's actor with it.
#pragma once

#include "kernel/pad/PadSample.h"

namespace corvath {

struct FieldActor;
struct FieldState;
struct SpriteObject;

void readFieldPad(FieldState& state, const PadReading& pad);

/// The held buttons as scripts see them: while running is the default, the run button is inverted.
GameButtons scriptButtons(const FieldState& state);

/// Any actor but the pad's becomes a follower. False when the encounter step fails.
bool steerControlledActor(FieldState& state, u32 actor);

bool runsByDefault(const FieldState& state, const FieldActor& actor);
bool analogSteered(const FieldState& state, const FieldActor& actor);

/// The pace of a walk at the stick's present tilt; larger is slower.
u16 stickPace(const FieldState& state);

/// Multiplies the sprite's pace by `factor` / 256 until `restoreAnimationRates`.
void scaleAnimationRate(FieldState& state, u32 actor, SpriteObject& sprite, u32 factor);
void restoreAnimationRates(FieldState& state);

} // namespace corvath
