// Where the program and its user live. Paths are UTF-8 texts with '/' between their parts.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The folder of the running executable, which is the root of an installed program.
std::string executableFolder();

/// The folder of the data that ships with the program.
std::string contentFolder(std::string_view root);

/// HOME when it is set and not empty, else the user's folder in the password database, else the temporary folder.
std::string homeFolder();

/// Puts a '/' between the two unless there is a separator already.
std::string joinPath(std::string_view first, std::string_view second);

/// The text before the last separator; empty when there is none.
std::string parentPath(std::string_view path);

/// Takes a relative `path` against `base`, collapses "." and ".." and drops a closing '/'. Links are not followed.
std::string absolutePath(std::string_view path, std::string_view base);

} // namespace platform
