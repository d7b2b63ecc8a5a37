// The one-time copy of the player's settings, saves and save states into a portable folder.
#pragma once

#include "base/Result.h"

#include <filesystem>

namespace corvath {

/// Copies what the portable folder lacks and leaves a marker there; with the marker in place it does nothing. No file
/// is ever replaced, and what was copied before a failure stays.
Outcome ImportPortableProfile(const std::filesystem::path& portableFolder,
                              const std::filesystem::path& userSettingsFile,
                              const std::filesystem::path& userSavesFolder);

} // namespace corvath
