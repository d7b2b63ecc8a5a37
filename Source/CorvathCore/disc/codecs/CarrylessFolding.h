// A long run of bytes folded by carry-less multiplication into sixteen bytes that leave the same CRC: many times faster
// than a CRC's tables, which then need take only those sixteen bytes and what follows the run.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>

namespace corvath {

/// What moving a block of 16 bytes on multiplies its two halves by, the low 64 bits as loaded and the high, each a
/// power of x modulo the CRC's polynomial in the order the multiplication reads it.
struct FoldDistance {
    u64 lowHalf;
    u64 highHalf;
};

struct BlockFolds {
    FoldDistance oneBlock;
    FoldDistance fourBlocks;
    /// A CRC read most significant bit first takes each block's bytes the other way round, its first byte highest.
    bool reversed = false;
};

/// `blocks` folded into one block, `first` added to its first sixteen bytes; none where the run is shorter than 64
/// bytes or not whole blocks, or where the processor cannot multiply so, which leaves the whole run to the tables.
std::optional<std::array<u8, 16>> foldBlocks(ByteSpan blocks, const BlockFolds& folds,
                                             const std::array<u8, 16>& first = {});

} // namespace corvath
