// The text of Settings.txt: "key = value" lines with '#' comments.
#pragma once

#include "kernel/settings/PlayerSettings.h"

namespace corvath {

/// Never fails: an unknown key or a value that cannot be read leaves the default, and a number is limited to its
/// key's range. Of two lines with one key the later holds.
PlayerSettings parseSettingsText(std::string_view text);

/// A header comment, then every key.
std::string writeSettingsText(PlayerSettings settings);

} // namespace corvath
