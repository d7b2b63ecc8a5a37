#include "disc/image/FileSource.h"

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
    const std::lock_guard lock(mutex_);
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(buffer.data(), 1, buffer.size(), file_) == buffer.size();
}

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
