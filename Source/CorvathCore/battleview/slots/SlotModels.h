// The smaller operations that tie the slot scripts to the rest of the battle: a battle effect file's sprite and
// sounds installed, an action's numbers over the slots, and a TMD model out of a script file for a 3-D sprite
// object.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleSlots;
struct BattleSpriteFile;
struct SpriteFile;
struct SpriteObject;

/// The file's sprite sections become the scripts' other sprite, its effect sets and its sound bank go to the sound
/// bridge. Answers the number of the last effect set, or -1 without one.
s32 installEffectFile(BattleSlots& slots, const BattleSpriteFile& file);

/// Instruction 243: the object draws the TMD object entry `distance` from the instruction; 0 takes the model away.
void attachTmdModel(BattleSlots& slots, SpriteObject& object, u32 pc, s32 distance);

/// Scales the vertices of the object entry at `entry` by 8 in place, once for each file: a mark in the entry says
/// it was done. The file must be one scripts may write, and its vertex table must lie inside it.
bool scaleTmdVertices(BattleSlots& slots, const SpriteFile* file, u32 entry);

} // namespace corvath
