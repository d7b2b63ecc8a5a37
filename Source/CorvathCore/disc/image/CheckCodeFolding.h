// A long run of bytes folded, by carry-less multiplication, into sixteen bytes that leave the same error detection
// code: many times faster than the code's tables, so that a disc export can check every sector it copies.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>

namespace corvath {

/// The sixteen bytes whose code, with nothing before them, is the code of `blocks`, whose length is a multiple of 16
/// and at least 64; none where the processor cannot multiply so, which leaves the whole run to the tables.
std::optional<std::array<u8, 16>> foldCheckCodeBlocks(ByteSpan blocks);

} // namespace corvath
