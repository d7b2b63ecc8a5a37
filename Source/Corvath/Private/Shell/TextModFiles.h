// The player's own font and messages, read from their folders in Assets. What goes wrong is logged, and gives null.
#pragma once

#include <memory>
#include <string>

namespace corvath {

struct FontOverride;
struct TextOverrides;

/// From font.tsv and font.png, of which either may be missing. Null, too, when both are.
std::shared_ptr<const FontOverride> LoadFontSheet(const std::string& fontFolder);

/// Encoded and measured for `font`, or for the game's own when that is null.
std::shared_ptr<const TextOverrides> LoadTextOverrides(const std::string& textFolder, const FontOverride* font);

} // namespace corvath
