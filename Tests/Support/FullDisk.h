// A disk that is full, for the code that must say so: a file system of a few kilobytes over a folder, in a child
// process of its own, so that nothing else sees it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvath::test {

/// In a child process, lays an empty file system of 64 KiB over `folder`, runs `prepare`, fills what is left, and
/// gives what `body` returns. Nothing where the system lends no mount of one's own.
std::optional<std::string> onFullDisk(const std::filesystem::path& folder, const std::function<void()>& prepare,
                                      const std::function<std::string()>& body);

} // namespace corvath::test
