// The ranges in which the running game keeps the values that a state puts back. A state file passes from player to
// player and its CRC-32 guards only against accidents, so a value that the game could never have saved makes the
// file damaged: the field would take it as a frame length, a count or an index, and freeze or read past a table.
// Ranges that only the map can give (its triangles, its bytecode, its files) are the field's to check on resuming.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldBattleSnapshot;
struct SaveState;

/// The game state, the hand-over block, the play time and, when there is one, the field's snapshot.
Outcome checkStateRanges(const SaveState& state);

/// The field's frame length, its counts, and every actor, thread and slot that it names.
Outcome checkFieldBattleSnapshot(const FieldBattleSnapshot& snapshot);

} // namespace corvath
