// The ranges in which the running game keeps the values that a state puts back. A state file passes from player to
// player and its CRC-32 guards only against accidents, so a value that the game could never have saved makes the
// file damaged: the field would take it as a frame length, a count or an index, and freeze or read past a table.
// Ranges that only the map can give (its triangles, its bytecode, its files) are the field's to check on resuming,
// and a value that a script may set to anything (a character's gear, an actor that carries another) is left to the
// code that reads it, as in the running game.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldBattleSnapshot;
struct SaveState;

/// The game state, the hand-over block, the play time and, when there is one, the field's snapshot.
Outcome checkStateRanges(const SaveState& state);

/// The field's frame length, its counts, its threads, and the actors that only the field itself names.
Outcome checkFieldBattleSnapshot(const FieldBattleSnapshot& snapshot);

} // namespace corvath
