// Where a game file lies on the disc, and what an overlay hands out in its place.
#pragma once

#include "base/Types.h"

namespace corvath {

struct DiscFileRecord {
    u32 firstSector = 0;

    /// In bytes. Some records hold no file but a count, as a negative size.
    s32 size = 0;

    bool holdsFile() const { return size > 0; }
    bool operator==(const DiscFileRecord&) const = default;
};

struct FileReplacement {
    Bytes bytes; ///< Whole sectors.
    size_t exactLength = 0;
};

} // namespace corvath
