// The smaller operations that tie the slot scripts to the rest of the battle: an action's numbers over the slots,
// and a TMD model out of a script file for a 3-D sprite object.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleSlots;
struct SpriteFile;
struct SpriteObject;

/// Instruction 243: the object draws the TMD object entry `distance` from the instruction; 0 takes the model away.
void attachTmdModel(BattleSlots& slots, SpriteObject& object, u32 pc, s32 distance);

/// Scales the vertices of the object entry at `entry` by 8 in place, once for each file: a mark in the entry says
/// it was done. The file must be one scripts may write, and its vertex table must lie inside it.
bool scaleTmdVertices(BattleSlots& slots, const SpriteFile* file, u32 entry);

} // namespace corvath
