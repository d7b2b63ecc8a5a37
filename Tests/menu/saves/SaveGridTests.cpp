#include "menu/saves/SaveGrid.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// Positions 0 to 14 show the left card's blocks, 15 to 28 the right card's; 29 shows nothing.
SavePositions straightPositions()
{
    SavePositions positions{};
    for (s32 p = 0; p < kSavePositionCount; ++p)
        positions[static_cast<size_t>(p)] = p < 15 ? p : 16 + p - 15;
    positions[29] = kNoSaveEntry;
    return positions;
}

/// Saves in entries 0 and 4 of the left card and 16 of the right; entry 4 is another game's.
SaveCardLists listsWithSaves()
{
    SaveCardLists lists;
    resetCardLists(lists);
    lists.cardSaveCount = {2, 1};
    for (const u8 entry : {0, 4, 16})
        lists.blockMap[entry] = entry;
    lists.ownSave[0] = lists.ownSave[16] = 1;
    return lists;
}

TEST(SaveGrid, UsablePositionsFollowTheAction)
{
    const SaveCardLists lists = listsWithSaves();
    const SavePositions positions = straightPositions();
    const auto usable = [&](GridMode mode) {
        std::vector<s32> found;
        for (s32 p = -1; p <= 30; ++p)
            if (isUsablePosition(lists, positions, p, mode))
                found.push_back(p);
        return found;
    };
    EXPECT_EQ(usable(GridMode::DeleteOrCopy), (std::vector<s32>{0, 4, 15}));
    EXPECT_EQ(usable(GridMode::Load), (std::vector<s32>{0, 15}));
    EXPECT_EQ(usable(GridMode::Write).size(), 29u);
    EXPECT_EQ(firstUsablePosition(lists, positions, GridMode::Load), 0);

    SaveCardLists empty;
    resetCardLists(empty);
    EXPECT_EQ(firstUsablePosition(empty, positions, GridMode::DeleteOrCopy), kNoPosition);
    EXPECT_EQ(firstUsablePosition(empty, positions, GridMode::Write), 0);
    SavePositions farOff = positions;
    farOff[0] = 32;
    farOff[1] = -16;
    farOff[2] = kNoSaveEntry;
    // Writing asks only for the card: an entry of -1 rounds to the left card.
    EXPECT_EQ(firstUsablePosition(empty, farOff, GridMode::Write), 2);
}

TEST(SaveGrid, MovesSkipToTheNextUsableBlock)
{
    const SaveCardLists lists = listsWithSaves();
    const SavePositions positions = straightPositions();
    struct Case {
        s32 from;
        GridMove move;
        GridMode mode;
        s32 to;
    };
    const Case cases[] = {
        {0, GridMove::Down, GridMode::DeleteOrCopy, 4},   {4, GridMove::Down, GridMode::DeleteOrCopy, 15},
        {15, GridMove::Down, GridMode::DeleteOrCopy, 15}, // nothing below: it stays
        {0, GridMove::Down, GridMode::Load, 15},          {15, GridMove::Up, GridMode::Load, 0},
        {0, GridMove::Right, GridMode::DeleteOrCopy, 15}, // 3, 6, 9 and 12 hold nothing; 15 does
        {15, GridMove::Left, GridMode::DeleteOrCopy, 0},  // 12, 9, 6, 3, 0
        {4, GridMove::Left, GridMode::DeleteOrCopy, 0},   // 1 holds nothing; from 0 down: 0
        {3, GridMove::Left, GridMode::Load, 0},           {0, GridMove::Up, GridMode::DeleteOrCopy, 0},
        {2, GridMove::Right, GridMode::DeleteOrCopy, 15}, // 5, 8 ... 29 hold nothing; from 6 on: 15
        {26, GridMove::Right, GridMode::Write, 29},       {27, GridMove::Right, GridMode::Write, 27},
        {28, GridMove::Down, GridMode::Write, 29},        {29, GridMove::Down, GridMode::Write, 29},
        {2, GridMove::Left, GridMode::Write, 2},          {0, GridMove::Up, GridMode::Write, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movedCursor(lists, positions, c.from, c.move, c.mode), c.to)
            << c.from << " " << int(c.move) << " " << int(c.mode);
}

} // namespace
} // namespace corvath
