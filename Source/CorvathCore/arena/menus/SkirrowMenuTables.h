// The arena's menus as tables: for each menu its items (what the cursor skips, what describes them, which command
// they run) and the width of its value column, with the layout that places the items on the screen.
#pragma once

#include "arena/data/SkirrowArchive.h"
#include "base/Result.h"

#include <array>
#include <span>
#include <vector>

namespace corvath {

class SkirrowText;
struct SkirrowWords;

enum class SkirrowMenuItemFlag : u8 {
    /// The command runs every frame: an option changed with left and right.
    EveryFrame = 0x01,
    /// The text starts at the widest item's edge.
    FromWidest = 0x02,
    /// A gap that the cursor skips.
    Gap = 0x04,
};

/// What an item does; 0 is no command.
enum class SkirrowMenuCommand : u8 {
    None = 0,
    GoToMenu = 1,
    Resume = 2,
    GiveUp = 3,
    AiBehaviour = 4,
    FrameRate = 5,
    StartMatch = 6,
    Tutorial = 7,
    Exit = 8,
    Matches = 9,
    ComputerLevel = 10,
    RubberBand = 11,
    ChooseSide0 = 12,
    ChooseSide1 = 13,
    VibrationSide0 = 14,
    VibrationSide1 = 15,
};

inline constexpr s32 kSkirrowMenuCommands = 15;

struct SkirrowMenuItem {
    u8 flags = 0;
    u8 description = 0;
    SkirrowMenuCommand command = SkirrowMenuCommand::None;
    u8 argument = 0;

    bool has(SkirrowMenuItemFlag flag) const { return (flags & static_cast<u8>(flag)) != 0; }
};

static_assert(sizeof(SkirrowMenuItem) == 4);

struct SkirrowMenuTable {
    std::span<const SkirrowMenuItem> items;
    /// Not read by the menus.
    u8 kind = 0;
    /// 0 for a centred menu.
    s32 valueWidth = 0;
};

/// The menus by number; 1 and 8 have no table of their own and take menu 0's.
const SkirrowMenuTable& skirrowMenuTable(u8 menu);

enum class SkirrowMenu : u8 {
    Pause = 0,
    GiveUpQuestion = 2,
    Title = 3,
    Bonus = 4,
    Side0 = 5,
    Side1 = 6,
    PracticePause = 7,
};

/// Where a menu's items and box lie: the text's x and y, the half widths of up to 8 items, and the box.
struct SkirrowMenuLayout {
    s16 textX = 0;
    s16 textY = 0;
    std::array<s16, 8> halfWidths{};
    s16 boxX = 0;
    s16 boxY = 0;
    s16 boxWidth = 0;
    s16 boxHeight = 0;
};

static_assert(sizeof(SkirrowMenuLayout) == 28);

/// `words` gives the items' texts: menu m's are menu m of the words, menu 0's for menus without their own.
SkirrowMenuLayout layoutMenu(u8 menu, const SkirrowWords& words, const SkirrowText& text);

/// The gears whose availability is at most `level`, in the table's order. The chooser steps through the list and
/// wraps by its length, so an empty one is refused.
Result<std::vector<u8>> selectableGears(const SkirrowGearTable& table, s32 level);

} // namespace corvath
