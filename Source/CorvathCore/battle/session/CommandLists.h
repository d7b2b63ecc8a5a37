// The cursor of the command menus' lists: entries in two columns (or one), a page of rows shown at a time, and
// the scroll that carries the cursor past the rows shown, a unit a frame.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// How a list's cursor moves.
struct ListShape {
    u8 last;        ///< The last entry.
    u8 lastByDown;  ///< The last entry that a press down reaches.
    u8 columns;     ///< 2, or 1 for a list that only moves up and down.
    u8 visibleRows; ///< Rows shown at once.
    u8 rowUnits;    ///< How far the list scrolls for a row.
};

/// Opens the list with its cursor on the first entry.
void openList(BattleKernel& kernel, const ListShape& shape);
/// A direction's move of the cursor; true when the cursor moved or the list began to scroll.
bool moveListCursor(BattleKernel& kernel, const ListShape& shape, u8 code);
bool isListScrolling(const BattleKernel& kernel);
/// The command input's work of each frame: a scrolling list moves a unit toward its next row.
void stepListScroll(BattleKernel& kernel);

} // namespace corvath
