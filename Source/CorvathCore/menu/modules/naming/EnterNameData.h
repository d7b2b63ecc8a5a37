// What Enter Name reads of the Menu's files: its character grid, its label texts and whether its names are written
// as glyph codes, from its console program's tables (`EnterNameTables`), and the name-slot table of the Menu's picture
// file.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct EnterNameTables;

/// Cell codes of the grid that are not characters. They are indices of the kernel's name glyph map, as every code is.
namespace name_cell {
/// No cell: moving right onto it wraps to column 0.
constexpr u16 kNone = 255;
/// Gaps that the grid cursor steps over; entering one enters a blank.
constexpr u16 kGap = 207;
constexpr u16 kErased = 15;
constexpr u16 kBlank = 195;
/// The end cell, and the end of a name's codes.
constexpr u16 kEnd = 31;
/// What a plain name's unused places hold.
constexpr u16 kFiller = 28;
} // namespace name_cell

struct EnterNameData {
    static constexpr size_t kBlocks = 4;
    static constexpr size_t kBlockRows = 9;
    static constexpr size_t kRowBytes = 6;
    static constexpr size_t kGridBytes = kBlocks * kBlockRows * kRowBytes;
    static constexpr s32 kColumns = 24;

    /// Block by block, row by row; a row shows its first five bytes.
    std::array<u8, kGridBytes> grid{};
    std::array<u8, 4> labelTexts{};
    /// 1: names are typed as glyph codes, one to each place; otherwise plainly.
    u8 glyphCodes = 0;
};

/// The grid from the tables' first byte, the four label texts in the 32-bit word after it, and the glyph-code flag in
/// the byte after that; a program that ends before it types plainly.
EnterNameData readEnterNameData(const EnterNameTables& tables);

/// The byte of grid row r and column c, or 0 outside the grid.
u8 gridCell(std::span<const u8, EnterNameData::kGridBytes> grid, s32 row, s32 column);

} // namespace corvath
