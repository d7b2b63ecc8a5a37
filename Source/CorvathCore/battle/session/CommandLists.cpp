/*
 * Moves the cursor kept in kernel.input.list through a command menu's entries. A direction is
 * first turned into an entry by reached; moveListCursor then puts the cursor there at once or,
 * when the entry's row is not shown, leaves it in pendingEntry and starts a scroll. stepListScroll
 * carries the scroll on by one unit a call, and moves the first row and the cursor together when
 * it ends. Until then further moves are refused.
 */
#include "battle/session/CommandLists.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/CommandInput.h"

#include <optional>

namespace corvath {

namespace {

/// The scroll's directions.
namespace Scroll {
constexpr u8 None = 0, RightPastLast = 1, LeftPastFirst = 2, DownPastLast = 3, UpPastFirst = 4;
} // namespace Scroll

/// The entry a direction reaches, or none when the list ends there.
std::optional<u8> reached(const ListShape& shape, u8 entry, u8 code)
{
    // With two columns a step sideways runs on between rows: right from entry 1 reaches 2, the
    // start of the next row. With one column this is 0, and right and left are refused.
    const u8 across = shape.columns == 2 ? 1 : 0;
    const u8 row = shape.columns;
    switch (code) {
    case MenuInput::Right:
        if (across == 0 || entry + across > shape.last)
            return std::nullopt;
        return static_cast<u8>(entry + across);
    case MenuInput::Down:
        if (entry + row > shape.lastByDown)
            return std::nullopt;
        return static_cast<u8>(entry + row);
    case MenuInput::Left:
        if (across == 0 || entry < across)
            return std::nullopt;
        return static_cast<u8>(entry - across);
    case MenuInput::Up:
        if (entry < row)
            return std::nullopt;
        return static_cast<u8>(entry - row);
    }
    return std::nullopt;
}

u8 scrollDirection(u8 code, bool pastLast)
{
    const bool sideways = code == MenuInput::Right || code == MenuInput::Left;
    if (pastLast)
        return sideways ? Scroll::RightPastLast : Scroll::DownPastLast;
    return sideways ? Scroll::LeftPastFirst : Scroll::UpPastFirst;
}

} // namespace

void openList(BattleKernel& kernel, const ListShape& shape)
{
    CommandListState& list = kernel.input.list;
    list.entry = list.firstRow = list.pendingEntry = 0;
    list.scrollDirection = Scroll::None;
    list.scrollOffset = 0;
    list.rowUnits = shape.rowUnits;
}

bool moveListCursor(BattleKernel& kernel, const ListShape& shape, u8 code)
{
    CommandListState& list = kernel.input.list;
    if (isListScrolling(kernel))
        return false;
    const std::optional<u8> next = reached(shape, list.entry, code);
    if (!next)
        return false;
    const u32 row = *next / shape.columns;
    if (row >= list.firstRow && row < u32{list.firstRow} + shape.visibleRows) {
        list.entry = *next;
        return true;
    }
    // The row is not shown here, so one that is not above firstRow lies past the last row. With 2
    // columns, 4 visible rows and firstRow 0, down from entry 7 gives entry 9 in row 4: direction
    // 3, with the cursor still on 7.
    list.scrollDirection = scrollDirection(code, row >= list.firstRow);
    list.scrollOffset = 0;
    list.pendingEntry = *next;
    return true;
}

bool isListScrolling(const BattleKernel& kernel)
{
    return kernel.input.list.scrollDirection != Scroll::None;
}

void stepListScroll(BattleKernel& kernel)
{
    CommandListState& list = kernel.input.list;
    if (list.scrollDirection == Scroll::None)
        return;
    // Directions 1 and 3 move the list on, 2 and 4 back.
    const bool onward = list.scrollDirection == Scroll::RightPastLast || list.scrollDirection == Scroll::DownPastLast;
    list.scrollOffset = static_cast<s8>(list.scrollOffset + (onward ? 1 : -1));
    // With 12 units a row, the twelfth call lands, at offset 12 or -12.
    if (static_cast<u32>(onward ? list.scrollOffset : -list.scrollOffset) < list.rowUnits)
        return;
    list.firstRow = static_cast<u8>(list.firstRow + (onward ? 1 : -1));
    list.entry = list.pendingEntry;
    list.scrollOffset = 0;
    list.scrollDirection = Scroll::None;
}

} // namespace corvath
