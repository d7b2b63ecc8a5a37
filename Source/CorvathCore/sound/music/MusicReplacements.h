// The player's recordings that play in place of songs. A file's name ends in the key of the song that it replaces.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <map>
#include <memory>

namespace corvath {

/// Where the export writes, inside the music folder. Nothing in it is a replacement.
constexpr std::string_view kOriginalMusicFolder = "original";

using MusicReplacementMap = std::map<u64, std::filesystem::path>;

/// The key follows the sequence's bytes, so it holds wherever a disc keeps that song.
u64 songKeyOf(ByteSpan sequenceFile);

/// Of several files with one key, the first in path order counts. A missing folder gives an empty map.
Result<std::shared_ptr<const MusicReplacementMap>> listMusicReplacements(const std::filesystem::path& folder);

Result<std::optional<Bytes>> readMusicReplacement(const MusicReplacementMap& replacements, u64 key);

} // namespace corvath
