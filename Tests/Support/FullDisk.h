// A disk that is full, for the code that must say so: a file system of a few kilobytes over a folder, in a child
// process of its own, so that nothing else sees it. Where the system lends no mount of one's own, the child's file
// size limit stands for the full disk, and the write fails for that reason instead.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace corvath::test {

/// What the body said on the full disk, and the reason the system gives for a write that does not fit there.
struct FullDiskRun {
    std::string said;
    std::string reason;
};

/// In a child process, lays an empty file system of 64 KiB over `folder`, runs `prepare`, fills what is left, and
/// gives what `body` returns; without a mount of one's own, runs `prepare` and then `body` under a file size limit
/// of nothing.
FullDiskRun onFullDisk(const std::filesystem::path& folder, const std::function<void()>& prepare,
                       const std::function<std::string()>& body);

} // namespace corvath::test
