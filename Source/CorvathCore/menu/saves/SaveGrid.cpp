/*
 * Decides which of the 30 grid positions the cursor may rest on and where a move takes it. The
 * position table leads from a position to an entry, and the entry to the block map and own-save
 * marks, so the card lists must be built before the modes other than Write are asked. Write mode
 * moves by plain steps without looking at the lists; the other modes search in the move's
 * direction for a usable position.
 */
#include "menu/saves/SaveGrid.h"

#include "menufiles/MainModuleTables.h"

namespace corvath {
namespace {

constexpr s32 kLastPosition = kSavePositionCount - 1;

/// Entry e's card, rounding towards zero as the game divides.
bool onShownCards(s32 entry)
{
    // Entries -15 to -1 also divide to 0 and so count as card 0; callers that index by entry must
    // rule them out themselves.
    const s32 card = entry / static_cast<s32>(kEntriesPerCard);
    return card == 0 || card == 1;
}

bool anySaves(const SaveCardLists& lists)
{
    return lists.cardSaveCount[0] != 0 || lists.cardSaveCount[1] != 0;
}

/// The first usable of from, from + step, ... while it stays on the grid.
s32 firstUsableStepping(const SaveCardLists& lists, const SavePositions& positions, s32 from, s32 step, GridMode mode)
{
    // A start off the grid ends the search at once, so callers may pass positions such as p + 1 or
    // p - 1 unchecked. The step must not be 0.
    for (s32 p = from; p >= 0 && p <= kLastPosition; p += step)
        if (isUsablePosition(lists, positions, p, mode))
            return p;
    return kNoPosition;
}

s32 orStay(s32 target, s32 position)
{
    return target == kNoPosition ? position : target;
}

s32 movedForWriting(s32 p, GridMove move)
{
    // A move that would leave the grid stays put: Right from 26 goes to 29, but from 27 it stays
    // at 27.
    switch (move) {
    case GridMove::Right: return p <= kLastPosition - 3 ? p + 3 : p;
    case GridMove::Down: return p <= kLastPosition - 1 ? p + 1 : p;
    case GridMove::Left: return p >= 3 ? p - 3 : p;
    case GridMove::Up: return p > 0 ? p - 1 : p;
    }
    return p;
}

} // namespace

SavePositions savePositionsOf(const MainModuleTables& tables)
{
    SavePositions positions{};
    // The block's 120 bytes are 30 entries of 4 bytes each.
    for (size_t p = 0; p < positions.size(); ++p)
        positions[p] = tables.savePositionEntry.at<s32>(p);
    return positions;
}

bool isUsablePosition(const SaveCardLists& lists, const SavePositions& positions, s32 position, GridMode mode)
{
    if (position < 0 || position > kLastPosition)
        return false;
    const s32 entry = positions[static_cast<size_t>(position)];
    if (entry == kNoSaveEntry || !onShownCards(entry))
        return false;
    if (mode == GridMode::Write)
        return true;
    // The test for a negative entry must stand before the block map lookup, because onShownCards
    // lets small negative entries through.
    if (!anySaves(lists) || entry < 0 || lists.blockMap[static_cast<size_t>(entry)] == kEmptyBlock)
        return false;
    return mode != GridMode::Load || lists.ownSave[static_cast<size_t>(entry)] != 0;
}

s32 firstUsablePosition(const SaveCardLists& lists, const SavePositions& positions, GridMode mode)
{
    if (mode == GridMode::Write) {
        // Only the card is asked about here, not whether the position shows an entry at all.
        for (s32 p = 0; p <= kLastPosition; ++p)
            if (onShownCards(positions[static_cast<size_t>(p)]))
                return p;
        return kNoPosition;
    }
    if (!anySaves(lists))
        return kNoPosition;
    return firstUsableStepping(lists, positions, 0, 1, mode);
}

s32 moveCursorRight(const SaveCardLists& lists, const SavePositions& positions, s32 p, GridMode mode)
{
    if (mode == GridMode::Write)
        return movedForWriting(p, GridMove::Right);
    // From 2 this tries 5, 8 and so on to 29, keeping to the same line of the grid. If none is
    // usable, it tries each position from 6 on.
    const s32 across = p <= kLastPosition - 3 ? firstUsableStepping(lists, positions, p + 3, 3, mode) : kNoPosition;
    if (across == kNoPosition && p <= kLastPosition - 4)
        return orStay(firstUsableStepping(lists, positions, p + 4, 1, mode), p);
    return orStay(across, p);
}

s32 movedCursor(const SaveCardLists& lists, const SavePositions& positions, s32 p, GridMove move, GridMode mode)
{
    if (mode == GridMode::Write)
        return movedForWriting(p, move);
    const auto stepping = [&](s32 from, s32 step) { return firstUsableStepping(lists, positions, from, step, mode); };
    switch (move) {
    case GridMove::Right: return moveCursorRight(lists, positions, p, mode);
    case GridMove::Down: return orStay(stepping(p + 1, 1), p);
    case GridMove::Left: {
        // From 7 this tries 4 and 1, then falls back to 3, 2, 1 and 0 in turn.
        const s32 across = p >= 3 ? stepping(p - 3, -3) : kNoPosition;
        return orStay(across == kNoPosition && p != 3 ? stepping(p - 4, -1) : across, p);
    }
    case GridMove::Up: return orStay(stepping(p - 1, -1), p);
    }
    return p;
}

} // namespace corvath
