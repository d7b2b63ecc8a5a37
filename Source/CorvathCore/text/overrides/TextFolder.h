// Loads the text overrides from the player's text folder.
#pragma once

#include "base/Result.h"
#include "text/overrides/TextOverrides.h"

#include <filesystem>

namespace corvath {

/// Every visible .txt file below `folder`, in path order, but for the disc's own text in "original". A missing
/// folder overrides nothing; one file that cannot be read fails it all.
Result<std::shared_ptr<const TextOverrides>> loadTextOverrides(const std::filesystem::path& folder,
                                                               const GameTextCodec& codec, WarningListener listener,
                                                               GlyphWidthMap glyphWidths = {});

} // namespace corvath
