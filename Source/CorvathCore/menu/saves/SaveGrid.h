// The saves screen's block cursor: 30 positions, 15 on each card, which the pad moves by rules that depend on the
// action. Positions count so that +1 and -1 move within a column of three and +3 and -3 to the next and previous
// column; the main module's table says which entry each position shows.
#pragma once

#include "menu/saves/CardLists.h"

namespace corvath {

struct MainModuleTables;

inline constexpr s32 kSavePositionCount = 30;
inline constexpr s32 kNoPosition = 255;
/// A position that shows no entry.
inline constexpr s32 kNoSaveEntry = -1;

using SavePositions = std::array<s32, kSavePositionCount>;

/// The cursor's rules: delete and copy pick a block in use, load one of this game's saves, write any block.
enum class GridMode : u8 { DeleteOrCopy, Load, Write };

/// The pad commands the grid answers.
enum class GridMove : u8 { Right = 0, Down = 1, Left = 2, Up = 3 };

SavePositions savePositionsOf(const MainModuleTables& tables);

bool isUsablePosition(const SaveCardLists& lists, const SavePositions& positions, s32 position, GridMode mode);

/// The first position the mode may rest on, or kNoPosition.
s32 firstUsablePosition(const SaveCardLists& lists, const SavePositions& positions, GridMode mode);

/// Where moving right takes the cursor: the next column with a usable position, else the first usable one after the
/// next column's top; it stays where none lies.
s32 moveCursorRight(const SaveCardLists& lists, const SavePositions& positions, s32 position, GridMode mode);

/// Where the cursor goes for a move; it stays where no usable target lies.
s32 movedCursor(const SaveCardLists& lists, const SavePositions& positions, s32 position, GridMove move, GridMode mode);

} // namespace corvath
