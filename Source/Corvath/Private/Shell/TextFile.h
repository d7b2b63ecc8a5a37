// Reads a text file that the player may have saved from any editor.
#pragma once

#include "base/Result.h"

namespace corvath {

/// The text as UTF-8, or none when there is no such file. A byte order mark may say that the file is in UTF-16.
Result<std::optional<std::string>> ReadTextFile(const std::string& path);

} // namespace corvath
