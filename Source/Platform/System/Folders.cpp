/*
 * Finds folders by asking the system, with a fallback where a question fails, and joins and splits
 * paths as plain text.
 */
#include "Platform/System/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::string executableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::current_path(error) : executable.parent_path()).string();
}

std::string contentFolder(std::string_view root)
{
    return joinPath(root, "Content");
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = getpwuid(geteuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    return error ? "/tmp" : temporary.string();
}

std::string joinPath(std::string_view first, std::string_view second)
{
    std::string path(first);
    // An empty first part gets no '/', since that would turn the relative "a" into the absolute
    // "/a".
    if (!first.empty() && !first.ends_with('/') && !first.ends_with('\\') && !second.starts_with('/'))
        path += '/';
    return path.append(second);
}

std::string parentPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    // The separator goes too: "a/b" gives "a", and "/a" gives an empty text.
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

std::string absolutePath(std::string_view path, std::string_view base)
{
    // An absolute path replaces base here, so it is only normalised.
    std::string full = (fs::path(base) / path).lexically_normal().string();
    // The size test keeps the root "/" from becoming empty.
    if (full.size() > 1 && full.ends_with('/'))
        full.pop_back();
    return full;
}

} // namespace platform
