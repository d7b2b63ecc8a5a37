// The field's snapshot of itself, the record it keeps across a battle, as one section of a state file: the
// field's word, its actors at 500 bytes each, its walkmesh's words, its 1,024 script variables and 1,090 bytes of
// its further values. The section is 3,150 + 500 x actors + 4 x words bytes. An actor's record and the further
// values keep the places and widths of the game's own records, packed words included, with the records' alignment
// gaps left out. Places that the game's records have and this field keeps nothing in are written as zeros; the few
// values of this field that the game's records have no place for ride in such places.
#pragma once

#include "base/Result.h"

namespace corvath {

class ByteWriter;
class StateReader;
struct FieldBattleSnapshot;

inline constexpr size_t kActorSaveSize = 500;
inline constexpr size_t kFieldActorSize = 452;
inline constexpr size_t kSnapshotValuesSize = 1090;
inline constexpr size_t kSnapshotFixedSize = 3150;

void writeFieldBattleSnapshot(ByteWriter& out, const FieldBattleSnapshot& snapshot);

/// Fills a default snapshot. Running out of bytes only sets the reader's failed flag.
void readFieldBattleSnapshot(StateReader& in, FieldBattleSnapshot& snapshot);

} // namespace corvath
