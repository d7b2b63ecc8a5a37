// What a background job of the expansions stands on. The disc it reads: a copy of the record whose overlays the game
// thread can no longer change under it. The external assets are copied as they stand when the job starts; the mod files
// never change.
#pragma once

#include "base/Result.h"
#include "disc/image/DiscImage.h"

#include <filesystem>

namespace corvath {

DiscImage snapshotForJob(const DiscImage& disc);

/// A job writes only below a folder named by an absolute path with no "." or ".." in it, so that where it writes
/// is where its name says.
Outcome checkJobFolder(const std::filesystem::path& folder);

} // namespace corvath
