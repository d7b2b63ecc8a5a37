// What the saves screen's delete and copy actions do to the save folder, and the notice each outcome shows.
#pragma once

#include "base/Types.h"

namespace corvath {

class SaveFolder;
struct SaveRow;

// The saves screen's notices.
inline constexpr u16 kSaveActionDoneNotice = 92;
inline constexpr u16 kCopyFailedNotice = 68;
inline constexpr u16 kLoadFailedNotice = 62;
/// The Menu's texts have no notice of a failed delete; it is shown as the failed write to the card that it is.
inline constexpr u16 kWriteFailedNotice = 53;

/// Removes the folder slot; a removal that fails is reported, never shown as done.
u16 deleteSaveNotice(const SaveFolder* folder, u32 slot);

/// Writes the row's file bytes, unchanged, into the folder slot; a row whose file could not be read fails.
u16 copySaveNotice(const SaveFolder* folder, const SaveRow& source, u32 slot);

} // namespace corvath
