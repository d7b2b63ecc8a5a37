/*
 * Turns a device job's error, byte counts and name into what a row can show, from the arguments
 * alone and without keeping state.
 */
#include "options/saves/DeviceJobTexts.h"

#include "options/rows/DisplayText.h"
#include "options/saves/SavesTexts.h"

#include <algorithm>

namespace corvath {

std::optional<HelpLines> deviceErrorLines(DeviceJobError error, std::string_view name)
{
    using enum DeviceJobError;
    switch (error) {
    case NoStorageSpace: return helpLines("Not enough storage space.", "", "");
    case CannotReadFile: return helpLines("Couldn't read the file", "{}", "", {name});
    case CannotWriteFile: return helpLines("Couldn't write the file", "{}", "", {name});
    case NotASavesBackup: return helpLines("That's not a backup of", "Corvath's saves.", "");
    case NoFilePicker: return helpLines("This device has no file", "picker.", "");
    case NoNewDiscImages: return helpLines("No new disc images found in", "that folder.", "");
    // These give no lines, so a caller can tell "nothing to say" from a text and leave its row's
    // help alone.
    case None:
    case NoUsableContent:
    case NotAZipFile: break;
    }
    return std::nullopt;
}

u64 copyPercent(const DeviceFileStatus& status)
{
    if (status.bytesTotal == 0)
        return 0;
    // The cap keeps the result at 100 or less, and multiplying first keeps the fraction: 1500 of
    // 4000 bytes gives 37, where dividing first would give 0.
    return std::min(status.bytesDone, status.bytesTotal) * 100 / status.bytesTotal;
}

std::string deviceJobName(const DeviceFileStatus& status, size_t limit)
{
    return displayTextFitted(status.name, limit);
}

} // namespace corvath
