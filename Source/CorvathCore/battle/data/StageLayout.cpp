/*
 * Reads the layout by index over its raw bytes, so an index can run on from one array into the
 * next: placement(0, 3) is word 4, the first enemy's.
 */
#include "battle/data/StageLayout.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {
ByteSpan bytesOf(const StageLayout& layout)
{
    return {reinterpret_cast<const u8*>(&layout), sizeof(layout)};
}
} // namespace

u32 StageLayout::word(u32 index) const
{
    return loadAt<u32>(bytesOf(*this), u64{index} * 4);
}

u8 StageLayout::cellBytes(u32 a, u32 b, u32 c) const
{
    // Path 1 to 2, cell 3, is byte 320 + 64 + 16 + 3 = 403.
    const u64 at = offsetof(StageLayout, paths) + 64 * u64{a} + 8 * u64{b} + c;
    return spanHolds(bytesOf(*this), at, 1) ? bytesOf(*this)[at] : 255;
}

} // namespace corvath
