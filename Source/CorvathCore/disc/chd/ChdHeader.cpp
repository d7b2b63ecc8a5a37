/*
 * Reads and checks the fixed 124 bytes at the front of a version 5 CHD. `readChdHeader` settles
 * magic and version from the first 16 bytes, then reads the full header and returns it only when
 * sizes, codecs and the parent digest all pass. The map and metadata readers divide by its sizes
 * and follow its offsets, so they take a header that has come through here. They also fetch their
 * bytes through `readChdRange`, which tells a range outside the file from a read that failed.
 */
#include "disc/chd/ChdHeader.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "base/Strings.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::string_view kMagic = "MComprHD";
constexpr u32 kVersion = 5;
constexpr size_t kHeaderBytes = 124;
/// Magic, header length and version: all that the versions have in common.
constexpr size_t kCommonBytes = 16;
constexpr u32 kMaxHunkBytes = 0xFFFFFF;

// `None` belongs here because a header may leave codec slots empty; a hunk that names an empty
// slot is refused later, by the map reader.
constexpr ChdCodec kReadableCodecs[] = {ChdCodec::None,   ChdCodec::Zlib,  ChdCodec::Lzma,   ChdCodec::Huff,
                                        ChdCodec::Flac,   ChdCodec::Zstd,  ChdCodec::CdZlib, ChdCodec::CdLzma,
                                        ChdCodec::CdFlac, ChdCodec::CdZstd};

ChdHeader parseHeader(ByteSpan bytes)
{
    // Reads run in stored order from byte 16: 16 bytes of codecs, 24 of offsets and sizes, 8 of
    // hunk and unit size and 60 of digests bring it to 124.
    ByteReader in(bytes, kCommonBytes);
    ChdHeader header;
    for (ChdCodec& codec : header.compressors)
        codec = static_cast<ChdCodec>(in.readBigEndian(4));
    header.logicalBytes = in.readBigEndian(8);
    header.mapOffset = in.readBigEndian(8);
    header.metadataOffset = in.readBigEndian(8);
    header.hunkBytes = static_cast<u32>(in.readBigEndian(4));
    header.unitBytes = static_cast<u32>(in.readBigEndian(4));
    header.rawDigest = in.read<Sha1Digest>();
    header.overallDigest = in.read<Sha1Digest>();
    header.parentDigest = in.read<Sha1Digest>();
    return header;
}

// The zero tests must precede the divisions. The last test keeps `hunkCount` within 32 bits even
// when a partly filled hunk adds one to the quotient.
bool hasSoundSizes(const ChdHeader& header)
{
    return header.hunkBytes != 0 && header.hunkBytes <= kMaxHunkBytes && header.unitBytes != 0 &&
           header.hunkBytes % header.unitBytes == 0 && header.logicalBytes / header.hunkBytes < UINT32_MAX;
}

bool isReadable(ChdCodec codec)
{
    return std::ranges::count(kReadableCodecs, codec) != 0;
}

} // namespace

// A partly filled last hunk counts: 10,000 bytes in hunks of 4,096 make 3. `hunkBytes` must not be
// zero.
u32 ChdHeader::hunkCount() const
{
    return static_cast<u32>(divideRoundingUp(logicalBytes, hunkBytes));
}

bool isChdFile(const ByteSource& source)
{
    std::array<u8, kMagic.size()> magic;
    return source.readAt(0, magic) && asText(magic) == kMagic;
}

ChdResult<ChdHeader> readChdHeader(const ByteSource& input)
{
    if (input.size() < kCommonBytes)
        return ChdError::notChd;
    CORVATH_TRY_CHD(common, readChdRange(input, 0, kCommonBytes));
    ByteReader in(common);
    if (asText(in.bytes(kMagic.size())) != kMagic)
        return ChdError::notChd;
    const u64 headerBytes = in.readBigEndian(4);
    // Tested before the length, so that another version's different header length is not reported
    // as damage.
    if (in.readBigEndian(4) != kVersion)
        return ChdError::oldVersion;
    if (headerBytes != kHeaderBytes)
        return ChdError::inconsistent;

    CORVATH_TRY_CHD(bytes, readChdRange(input, 0, kHeaderBytes));
    const ChdHeader header = parseHeader(bytes);
    if (!hasSoundSizes(header))
        return ChdError::inconsistent;
    if (!std::ranges::all_of(header.compressors, isReadable))
        return ChdError::unsupportedCodec;
    if (header.parentDigest != Sha1Digest{})
        return ChdError::needsParent;
    return header;
}

ChdResult<Bytes> readChdRange(const ByteSource& input, u64 offset, u64 length)
{
    if (!input.holds(offset, length))
        return ChdError::truncated;
    Bytes bytes(length);
    if (!input.readAt(offset, bytes))
        return ChdError::readFailed;
    return bytes;
}

} // namespace corvath
