#include "disc/image/FileSource.h"

#if defined(__unix__)
#include <cerrno>

#include <unistd.h>
#endif

namespace corvath {

FileSource::~FileSource()
{
    std::fclose(file_);
}

bool FileSource::readAt(u64 offset, std::span<u8> buffer) const
{
    if (!holds(offset, buffer.size()))
        return false;
    if (buffer.empty())
        return true;
#if defined(__unix__)
    if (buffer.size() >= kPositionedRead)
        return readPositioned(offset, buffer);
#endif
    const std::lock_guard lock(mutex_);
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(buffer.data(), 1, buffer.size(), file_) == buffer.size();
}

#if defined(__unix__)
/// One call names its own place in the file, so that threads read side by side without taking turns at a shared
/// position, and a long read goes straight into the buffer.
bool FileSource::readPositioned(u64 offset, std::span<u8> buffer) const
{
    const int descriptor = ::fileno(file_);
    while (!buffer.empty()) {
        const ssize_t read = ::pread(descriptor, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (read < 0 && errno == EINTR)
            continue;
        // An error, or nothing at all where the file has shrunk since its size was measured.
        if (read <= 0)
            return false;
        offset += static_cast<u64>(read);
        buffer = buffer.subspan(static_cast<size_t>(read));
    }
    return true;
}
#endif

Result<std::shared_ptr<FileSource>> openFileSource(const std::filesystem::path& path)
{
    std::error_code error;
    const u64 size = std::filesystem::file_size(path, error);
    if (error)
        return failure("cannot read the size of ", path, ": ", error.message());
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return failure("cannot open ", path);
    return std::make_shared<FileSource>(file, size);
}

} // namespace corvath
