#include "base/PlainFiles.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvath {

namespace fs = std::filesystem;

namespace {

std::string errorMessage(int number)
{
    return std::generic_category().message(number);
}

bool readToEnd(int descriptor, Bytes& bytes)
{
    std::array<u8, 65536> chunk;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count == 0)
            return true;
        if (count > 0)
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
        else if (errno != EINTR)
            return false;
    }
}

bool writeAll(int descriptor, ByteSpan bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count > 0)
            bytes = bytes.subspan(static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR) {
            if (count == 0)
                errno = EIO;
            return false;
        }
    }
    return true;
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

/// Some file systems offer no sync; there, written is as safe as it gets.
bool syncToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0 || errno == EINVAL || errno == ENOTSUP;
}

fs::path folderOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : ".";
}

/// Makes a rename in the folder last. The file is in place by now, so a failure here is not one of the write.
void syncFolder(const fs::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    syncToDisk(descriptor);
    ::close(descriptor);
}

/// Says why the file could not be written: a full disk, a folder without leave to write, and so on. The file is
/// always a new one: whatever held the name goes first, and a link planted there after that makes the open
/// fail, so the bytes never reach a link's target or another name of the same file.
std::error_code writeAndSyncFile(const fs::path& path, ByteSpan bytes)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
        return lastError();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return lastError();
    std::error_code error;
    if (!writeAll(descriptor, bytes) || !syncToDisk(descriptor))
        error = lastError();
    if (::close(descriptor) != 0 && !error)
        error = lastError();
    return error;
}

/// Nothing of a write that failed is left behind, and what stood at the path before still does.
Failure failedWrite(const fs::path& temporary, const fs::path& path, const std::string& reason)
{
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(temporary, error)))
        fs::remove(temporary, error);
    if (fs::is_regular_file(fs::status(path, error)))
        return failure(reason, "; the earlier ", path, " is kept");
    return failure(reason);
}

} // namespace

Result<std::optional<Bytes>> readFileIfPresent(const fs::path& path)
{
    // Without O_NONBLOCK, opening a pipe that bears the name would wait for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;

    // A device such as /dev/zero, which a link may name, would never end.
    struct stat about {};
    const bool regular = descriptor >= 0 && ::fstat(descriptor, &about) == 0 && S_ISREG(about.st_mode);
    Bytes bytes;
    const bool whole = regular && readToEnd(descriptor, bytes);
    if (descriptor >= 0)
        ::close(descriptor);
    if (!whole)
        return failure("the file ", path, " cannot be read");
    return bytes;
}

Result<Bytes> readRegularFile(const fs::path& path, size_t limit)
{
    // Opening a pipe without O_NONBLOCK would wait for a writer for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure("the file ", path, " cannot be read: ", errorMessage(errno));
    struct stat about {};
    if (::fstat(descriptor, &about) != 0 || !S_ISREG(about.st_mode)) {
        ::close(descriptor);
        return failure("the file ", path, " is no regular file");
    }
    Bytes bytes(limit + 1);
    size_t filled = 0;
    bool readFailed = false;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count > 0)
            filled += static_cast<size_t>(count);
        else if (count == 0)
            break;
        else if (errno != EINTR) {
            readFailed = true;
            break;
        }
    }
    ::close(descriptor);
    if (readFailed)
        return failure("the file ", path, " cannot be read");
    bytes.resize(filled);
    return bytes;
}

bool writeAndSync(const fs::path& path, ByteSpan bytes)
{
    return !writeAndSyncFile(path, bytes);
}

std::error_code replaceFile(const fs::path& temporary, const fs::path& final)
{
    std::error_code error;
    fs::rename(temporary, final, error);
    if (!error)
        syncFolder(folderOf(final));
    return error;
}

Outcome writeFileAtomically(const fs::path& path, ByteSpan bytes)
{
    const fs::path folder = folderOf(path);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return failure("the folder ", folder, " cannot be made: ", error.message());

    const fs::path temporary = concat(path, ".new");
    if (const std::error_code written = writeAndSyncFile(temporary, bytes))
        return failedWrite(temporary, path, concat("the file ", temporary, " cannot be written: ", written.message()));
    if (const std::error_code replaced = replaceFile(temporary, path))
        return failedWrite(temporary, path, concat("the file ", path, " cannot be put in place: ", replaced.message()));
    return {};
}

Result<bool> publishFile(const fs::path& temporary, const fs::path& final)
{
    std::error_code error;
    fs::create_hard_link(temporary, final, error);
    const bool linked = !error;
    if (!linked && error != std::errc::file_exists) {
        // No hard links on this file system.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        const int renameError = errno;
        if (!fs::exists(fs::symlink_status(final, error)))
            return failure("cannot publish ", final, ": ", errorMessage(renameError));
    }

    fs::remove(temporary, error);
    if (error)
        return failure("cannot remove ", temporary, ": ", error.message());
    return linked;
}

} // namespace corvath
