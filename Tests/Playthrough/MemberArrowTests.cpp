// The sample's character pages as a player turns through them: the shoulder buttons that say L1 and R1 change the
// member stand clear of every label and figure of the status page and of the gear page.
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/StartScreen.h"
#include "Playthrough/Harness/StoryMenu.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace corvath::test {
namespace {

using namespace platform::keys;

/// The Menu's command list, from the top: back to play, saves, gear stats, ethers, items, equipment, status.
constexpr s32 kGearRow = 2, kStatusRow = 6;
constexpr u8 kTobin = 1;

struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    void take(const GpuPrimitive& primitive)
    {
        if (primitive.command == gpu::kEmpty)
            return;
        for (const GpuVertex& corner : primitive.vertices) {
            left = std::min<int>(left, corner.x), top = std::min<int>(top, corner.y);
            right = std::max<int>(right, corner.x), bottom = std::max<int>(bottom, corner.y);
        }
    }
    bool empty() const { return left > right; }
    bool meets(const Bounds& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

/// Every label, decoration and figure of the page's stats and bars, and its equipment's names, each on its own.
std::vector<Bounds> pageMarks(const MainMenu& menu)
{
    std::vector<Bounds> marks;
    const auto each = [&](const std::vector<GpuPrimitive>& list) {
        for (const GpuPrimitive& primitive : list) {
            Bounds mark;
            mark.take(primitive);
            if (!mark.empty())
                marks.push_back(mark);
        }
    };
    each(menu.pageStats.decorations);
    for (const std::vector<GpuPrimitive>& list : menu.pageStats.numbers)
        each(list);
    for (size_t row = 0; row < MainMenu::AttributeBars::kRows; ++row) {
        each(menu.attributeBars.labels[row]);
        each(menu.attributeBars.numbers[row]);
    }
    for (size_t row = 0; row < menu.equipmentNames.size(); ++row)
        if (menu.equipmentNameShown[row])
            each({menu.equipmentNames[row].front});
    return marks;
}

TEST(MemberArrows, StandClearOfTheStatusPagesAndTheGearPagesLabelsAndFigures)
{
    Playthrough game({.discs = {1}, .window = false});
    game.start();
    ASSERT_TRUE(game.startNewGame());
    // A second member with a gear, so that the gear page shows the arrows too.
    game.kernel().gameState.setGearOfCharacter(kTobin, 1);
    game.runSeconds(3);
    game.tap(squareKey());
    ASSERT_TRUE(menuComesTo(game, [](MainMenu& m) {
        return m.commandRunning == 0 && m.lastDrawnCursor == m.listCursor;
    })) << "the Menu does not open";
    for (const s32 row : {kStatusRow, kGearRow}) {
        SCOPED_TRACE(row);
        for (int step = 0; step < 8 && runningMainMenu(game)->listCursor != row; ++step)
            pressInTheMenu(game, row > runningMainMenu(game)->listCursor ? Up : Down);
        pressInTheMenu(game, Enter);
        ASSERT_TRUE(menuComesTo(game, [](MainMenu& m) { return m.memberArrowsShown && m.pageStatsShown; }))
            << "the page comes without its arrows";
        game.runSeconds(1);
        const MainMenu& menu = *runningMainMenu(game);
        const std::vector<Bounds> marks = pageMarks(menu);
        ASSERT_GT(marks.size(), 10u);
        for (size_t arrow = 0; arrow < menu.memberArrows.size(); ++arrow) {
            Bounds bounds;
            bounds.take(menu.memberArrows[arrow]);
            for (const Bounds& mark : marks)
                EXPECT_FALSE(bounds.meets(mark))
                    << "arrow part " << arrow << " at (" << bounds.left << ", " << bounds.top
                    << ") runs into a mark at (" << mark.left << ", " << mark.top << ")";
        }
        pressInTheMenu(game, kCancel);
        game.runSeconds(1.5);
    }
}

} // namespace
} // namespace corvath::test
