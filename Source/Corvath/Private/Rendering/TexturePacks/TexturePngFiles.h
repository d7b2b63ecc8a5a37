// Writes asset pictures: never over a finished file, never through a link, never outside the assets folder, and
// never half a file under the final name.
#pragma once

#include "Platform/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace corvath {

/// True when the picture was written, or the file was there already. `folder` is the canonical folder that `path`
/// must stay in. A `trustedPath` was checked by the caller, who made its folders too; only links at the file itself
/// are refused then.
bool WriteTexturePng(const std::filesystem::path& path, const std::filesystem::path& folder,
                     std::span<const std::uint8_t> rgba, platform::Size size, bool trustedPath);

} // namespace corvath
