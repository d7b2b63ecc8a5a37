// Pairs the equal elements of two sequences in order, as a text comparison pairs lines.
#pragma once

#include "base/Types.h"

#include <utility>

namespace corvath {

/// Index pairs (in `a`, in `b`), in no particular order. The common front and end are always paired; what lies
/// between them only when at most `maxEdits` insertions and removals turn the one into the other.
std::vector<std::pair<s32, s32>> matchSequences(std::span<const u32> a, std::span<const u32> b, s32 maxEdits);

} // namespace corvath
