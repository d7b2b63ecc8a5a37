// The ground of the arena: 128 x 128 cells of 256 units, each a height and a word whose bits 8 and 9 give the kind
// of ground. y grows downward, so a larger height is lower ground. The bout's physics and the tutorial's placing
// of gears ask it for the ground under a point.
#pragma once

#include "arena/data/SkirrowFiles.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

inline constexpr s32 kSkirrowFieldSide = 128;
inline constexpr s32 kSkirrowCells = kSkirrowFieldSide * kSkirrowFieldSide;
inline constexpr s32 kSkirrowCellUnits = 256;
inline constexpr size_t kSkirrowHeightfieldBytes = kSkirrowCells * 4;
/// The file's heights are this many times smaller than the arena's.
inline constexpr s32 kSkirrowHeightScale = 12;

enum class SkirrowGround : u8 { Plain, Edge, Slippery, Water };

/// As the file holds a cell.
struct SkirrowCellRecord {
    s16 height = 0;
    /// Bits 8 and 9 the ground's kind; the others say how it is drawn.
    u16 word = 0;
};

static_assert(sizeof(SkirrowCellRecord) == 4);

struct SkirrowGroundPoint {
    s32 height = 0;
    /// The second component of the scaled normal.
    s32 scaledNormalY = 0;
    ShortVector normal{};
};

struct SkirrowHeightfield {
    /// The scaled height in the low half, the file's word in the high half.
    std::vector<u32> cells;

    /// Whether the cell under the point and its right, lower and lower-right neighbours all lie in the field.
    bool contains(s32 x, s32 z) const;

    /// Under (x, z), the height seen from y. With `kinds`, edge ground lies 256 lower and water 64. The caller
    /// checks `contains` first.
    SkirrowGroundPoint groundAt(s32 x, s32 y, s32 z, bool kinds) const;

    SkirrowGround groundKind(s32 cell) const { return static_cast<SkirrowGround>(cells[cell] >> 24 & 3); }
    s16 height(s32 cell) const { return static_cast<s16>(cells[cell]); }
    static s32 cellIndex(s32 x, s32 z) { return (z >> 1 & ~0x7F) + (x >> 8); }
};

Result<SkirrowHeightfield> readSkirrowHeightfield(const DiscImage& disc, const DiscFileIndex& index);
Result<SkirrowHeightfield> parseSkirrowHeightfield(ByteSpan file);

} // namespace corvath
