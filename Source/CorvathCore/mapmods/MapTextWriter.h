// Writes a disc map's scripts and messages as a whole map's text, marked as exported so that an unedited copy is
// known by the mark and changes nothing.
#pragma once

#include "base/Result.h"

namespace corvath {

/// Its messages, each with its window size and named "msg" and its number, then its scripts.
Result<std::string> writeMapText(ByteSpan scripts, ByteSpan messages);

/// "map N whole", the map's digest and the export mark before the body.
Result<std::string> writeWholeMapText(u32 map, ByteSpan scripts, ByteSpan messages);

} // namespace corvath
