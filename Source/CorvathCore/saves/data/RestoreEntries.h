// Restore entries: the bytes in which the exact state differs from the form of a save that the game as released
// can resume. Each entry is a u16 offset, a u8 length and that many bytes, laid over the game's part of the save.
#pragma once

#include "saves/data/SaveData.h"

#include <optional>

namespace corvath {

/// The entries that turn `resumable` back into `exact`, or none when they do not fit the extension block.
std::optional<Bytes> restoreEntriesBetween(const SaveData& exact, const SaveData& resumable, u8& count);

/// Lays `count` entries of the extension block over a copy; a malformed entry gives the copy unpatched.
SaveData applyRestoreEntries(const SaveData& save);

} // namespace corvath
