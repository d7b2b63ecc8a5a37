/*
 * Forks a child in which writes to files fail, runs the caller's body there and carries the text
 * it returns back through a pipe. The first child tries a small tmpfs over the folder; if it exits
 * with kNoMount, a second child runs under a file size limit of zero instead. Both callbacks run
 * in the child, so what they change in memory never reaches the caller.
 */
#include "Support/FullDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvath::test {
namespace {

// Exit status that asks for the fallback; it must differ from the 0 and 1 with which runChild
// reports success and failure.
constexpr int kNoMount = 77;

bool writeProcFile(const char* path, const std::string& text)
{
    std::ofstream file(path);
    return static_cast<bool>(file << text << std::flush);
}

/// A mount namespace, and where the user may not have one, a user namespace in which he is root.
bool enterOwnMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Both ids are read before unshare, because in a new user namespace they read as the
        // overflow id until the maps are written.
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        // The order matters: the kernel refuses an unprivileged gid_map until setgroups is denied.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
            return false;
    }
    // Private propagation keeps the tmpfs mounted later from spreading to the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void fill(const std::filesystem::path& folder)
{
    const int descriptor = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::array<char, 512> chunk{};
    // Stops at the first write that fails, which on the full tmpfs is the one that finds no room.
    while (descriptor >= 0 && ::write(descriptor, chunk.data(), chunk.size()) > 0) {
    }
    ::close(descriptor);
}

/// With its own file system over the folder, the child fills it; without, it may write no file at all.
[[noreturn]] void runChild(int out, const std::filesystem::path& folder, const std::function<void()>& prepare,
                           const std::function<std::string()>& body, bool mounted)
{
    std::filesystem::create_directories(folder);
    if (mounted) {
        if (!enterOwnMounts() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(kNoMount);
        // Runs after the mount, which would hide files made earlier, and before the filling, which
        // would leave them no room.
        prepare();
        fill(folder);
    } else {
        prepare();
        // By default this signal kills a process that exceeds the limit; ignored, it lets the
        // write fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit nothing{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &nothing) != 0)
            ::_exit(1);
    }
    const std::string said = body();
    // The file size limit does not apply to a pipe, so the text still gets out.
    const bool written = ::write(out, said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(written ? 0 : 1);
}

/// What the body said in a child, or nothing when the child found no mount of its own.
std::optional<std::string> runInChild(const std::filesystem::path& folder, const std::function<void()>& prepare,
                                      const std::function<std::string()>& body, bool mounted)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return std::string();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], folder, prepare, body, mounted);
    }
    ::close(ends[1]);
    std::string said;
    std::array<char, 4096> chunk;
    // Reads until every write end is closed, hence the parent's own close above; waiting for the
    // child first could deadlock on a text larger than the pipe holds.
    for (ssize_t count; (count = ::read(ends[0], chunk.data(), chunk.size())) > 0;)
        said.append(chunk.data(), static_cast<size_t>(count));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMount)
        return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child on the full disk failed";
    return said;
}

} // namespace

FullDiskRun onFullDisk(const std::filesystem::path& folder, const std::function<void()>& prepare,
                       const std::function<std::string()>& body)
{
    if (std::optional<std::string> said = runInChild(folder, prepare, body, true))
        return {std::move(*said), std::make_error_code(std::errc::no_space_on_device).message()};
    return {runInChild(folder, prepare, body, false).value_or(""),
            std::make_error_code(std::errc::file_too_large).message()};
}

} // namespace corvath::test
