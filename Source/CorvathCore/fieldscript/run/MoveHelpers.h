// What the walking, gliding and measuring instructions share.
#pragma once

#include "fieldscript/run/Instruction.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

struct SpriteObject;

/// In 16.16. An actor's step for a tick is this divided by its speed.
constexpr u32 kStepAtSpeedOne = 1024 << 16;

/// Reads a timed move's frames into the thread's wait value, on the move's first run only.
void latchWaitOperand(Instruction& in, size_t operand);

/// How far the current actor moves in a tick, in 16.16; -1 at a speed of 0.
s32 currentActorMoveFrames(const FieldState& state);

/// The 12-bit direction of a vector on the ground.
u16 facingFromVector(const FieldState& state, s32 x, s32 z);

/// The game takes a magnitude as the root of a square, with that table's rounding.
s32 absoluteViaSquareRoot(s32 value);

/// Of the components' low 16 bits. None, and a fault, when the squares' sum passes 31 bits.
std::optional<s32> vectorLength(FieldState& state, s32 x, s32 y, s32 z);

/// Null, and a fault, when the actor has no sprite.
SpriteObject* requireActorSprite(FieldState& state, u32 actor);
SpriteObject* requireCurrentActorSprite(FieldState& state);

/// The standing direction of a code, with bit 16 set as well; 0, and a fault, for a code not below `kTurnCodes`.
u32 facingFromCode(FieldState& state, s32 code);

} // namespace corvath
