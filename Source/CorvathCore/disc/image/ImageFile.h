// Opens a disc image file of any kind that the game reads.
#pragma once

#include "disc/image/DiscImage.h"

#include <filesystem>

namespace corvath {

/// A CUE sheet is known by its extension, everything else by its contents. The disc has no file list yet.
Result<DiscImage> openDiscImage(const std::filesystem::path& path);

/// With its dot.
std::string lowerExtension(const std::filesystem::path& path);

} // namespace corvath
