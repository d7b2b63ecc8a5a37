// A CHD's hunk map: where each hunk's bytes are, and how they are stored.
#pragma once

#include "disc/chd/ChdHeader.h"

namespace corvath {

enum class HunkKind : u8 {
    /// Compressed with the codec in that slot of the header.
    Codec0,
    Codec1,
    Codec2,
    Codec3,
    Stored,
    /// The same data as an earlier hunk, which is never of this kind itself.
    SameAsEarlier,
    /// A plain map has no checksums, and only these two kinds.
    StoredUnchecked,
    Zeros,
};

struct ChdMapEntry {
    /// In the file; for `SameAsEarlier`, that hunk's number.
    u64 offset : 48 = 0;
    /// Of the decoded hunk.
    u64 crc : 16 = 0;
    u32 length = 0;
    HunkKind kind = HunkKind::Zeros;
};

using ChdMap = std::vector<ChdMapEntry>;

ChdResult<ChdMap> readChdMap(const ByteSource& input, const ChdHeader& header);

} // namespace corvath
