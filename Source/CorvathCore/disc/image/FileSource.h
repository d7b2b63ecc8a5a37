// The bytes of a plain file, read on demand.
#pragma once

#include "base/Result.h"
#include "disc/image/ByteSource.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace corvath {

class FileSource final : public ByteSource {
public:
    /// Takes the open file over.
    FileSource(std::FILE* file, u64 size) : file_(file), size_(size) {}
    ~FileSource() override;

    u64 size() const override { return size_; }
    bool readAt(u64 offset, std::span<u8> buffer) const override;

private:
    /// From this length a read goes past the file's buffer, whose position the shorter ones share and take turns at.
    static constexpr size_t kPositionedRead = 4096;

    bool readPositioned(u64 offset, std::span<u8> buffer) const;

    std::FILE* file_;
    u64 size_;
    mutable std::mutex mutex_;
};

/// The size is measured once, here.
Result<std::shared_ptr<FileSource>> openFileSource(const std::filesystem::path& path);

} // namespace corvath
