/*
 * Unpacks the raw table bytes into a grid, label texts and a typing mode, and looks up single grid
 * cells by row and column with a bounds check.
 */
#include "menu/modules/naming/EnterNameData.h"

#include "menufiles/ModuleTables.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kGlyphFlagByte = EnterNameData::kGridBytes + 4;

} // namespace

EnterNameData readEnterNameData(const EnterNameTables& tables)
{
    EnterNameData data;
    const ByteSpan tail = tables.tail;
    std::copy_n(tail.begin(), std::min(tail.size(), data.grid.size()), data.grid.begin());
    for (size_t k = 0; k < data.labelTexts.size(); ++k)
        data.labelTexts[k] = static_cast<u8>(tables.value28568 >> (8 * k));
    data.glyphCodes = kGlyphFlagByte < tail.size() ? tail[kGlyphFlagByte] : 0;
    return data;
}

u8 gridCell(std::span<const u8, EnterNameData::kGridBytes> grid, s32 row, s32 column)
{
    if (row < 0 || row >= static_cast<s32>(EnterNameData::kBlockRows) || column < 0 ||
        column >= EnterNameData::kColumns)
        return 0;
    // A block holds 54 bytes, but column already counts 6 for each block passed, so 48 more are
    // added. Row 2, column 13 lies in block 2: 13 + 96 + 12 = 121.
    const s32 block = column / static_cast<s32>(EnterNameData::kRowBytes);
    return grid[static_cast<size_t>(column + 48 * block + static_cast<s32>(EnterNameData::kRowBytes) * row)];
}

} // namespace corvath
