// The container that model and motion packs are built of: a count, and that many offsets from its own start.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

/// Where in the file the sections of the container at `start` begin. `name` is for the sentence.
Result<std::vector<u32>> readSectionOffsets(ByteSpan file, u32 start, std::string_view name);

} // namespace corvath
