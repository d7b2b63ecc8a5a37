// The header of a CHD file ("compressed hunks of data", version 5), and the ways in which opening one fails.
// Every number in the format is big-endian.
#pragma once

#include "base/Sha1.h"
#include "disc/image/ByteSource.h"

#include <variant>

namespace corvath {

enum class ChdError : u8 { readFailed, notChd, oldVersion, unsupportedCodec, needsParent, truncated, inconsistent };

template <typename T>
using ChdResult = std::variant<T, ChdError>;

constexpr u32 chdTag(std::string_view letters)
{
    return u32(letters[0]) << 24 | u32(letters[1]) << 16 | u32(letters[2]) << 8 | u32(letters[3]);
}

enum class ChdCodec : u32 {
    None = 0,
    Zlib = chdTag("zlib"),
    Lzma = chdTag("lzma"),
    Huff = chdTag("huff"),
    Flac = chdTag("flac"),
    Zstd = chdTag("zstd"),
    CdZlib = chdTag("cdzl"),
    CdLzma = chdTag("cdlz"),
    CdFlac = chdTag("cdfl"),
    CdZstd = chdTag("cdzs"),
};

struct ChdHeader {
    std::array<ChdCodec, 4> compressors{};
    /// The size of the data that the file stands for.
    u64 logicalBytes = 0;
    u64 mapOffset = 0;
    u64 metadataOffset = 0;
    u32 hunkBytes = 0;
    u32 unitBytes = 0;
    /// None of the digests is verified.
    Sha1Digest rawDigest{};
    Sha1Digest overallDigest{};
    Sha1Digest parentDigest{};

    u32 hunkCount() const;
};

bool isChdFile(const ByteSource& source);
ChdResult<ChdHeader> readChdHeader(const ByteSource& input);

/// A stretch that the file's own structures point to. Nothing is allocated for one that leaves the file.
ChdResult<Bytes> readChdRange(const ByteSource& input, u64 offset, u64 length);

} // namespace corvath

/// As CORVATH_TRY, for a `ChdResult`.
#define CORVATH_TRY_CHD(name, ...)                                                                                     \
    auto name##Tried_ = (__VA_ARGS__);                                                                                 \
    if (const ChdError* error_ = std::get_if<ChdError>(&name##Tried_))                                                 \
        return *error_;                                                                                                \
    auto& name = std::get<0>(name##Tried_)
