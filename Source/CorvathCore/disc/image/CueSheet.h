// The text sheet of a BIN/CUE rip, read as far as needed to find the data track.
#pragma once

#include "base/Result.h"

#include <filesystem>

namespace corvath {

struct CueTrack {
    u32 number = 0;
    std::string modeText;
    std::filesystem::path file;
    u32 sectorSize = 0;  ///< 0 when the sheet does not say.
    u32 startSector = 0; ///< Of its INDEX 01, within `file`.

    bool isAudio() const { return modeText == "AUDIO"; }
};

/// At least one track, in the sheet's order. File names are taken from `baseFolder`.
Result<std::vector<CueTrack>> parseCueSheet(std::string_view text, const std::filesystem::path& baseFolder);

/// The sheet at `path`, whose files lie beside it.
Result<std::vector<CueTrack>> readCueSheet(const std::filesystem::path& path);

/// Decimal digits and nothing else.
std::optional<u32> parseUnsigned32(std::string_view text);

} // namespace corvath
