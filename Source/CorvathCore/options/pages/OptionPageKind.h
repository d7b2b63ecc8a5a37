// The page bodies that the page engine builds from the settings, and their titles.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath {

/// Display, Sound, Camera and Fixes are pages 0 to 3; Modding is the last page; the others are sub-pages.
enum class OptionPageKind : u8 { Display, Sound, Camera, Fixes, CustomFixes, CrtFilter, Modding, Quillmark, Italian };

/// Empty for a kind above Italian.
std::string_view optionPageName(OptionPageKind kind);

} // namespace corvath
