/*
 * Holds each menu's rows as constant data, works out where they stand on the screen and lists the
 * gears a level offers. The menu code looks a table up by number and uses the row under the cursor
 * to find its command, so the order of the rows is part of the behaviour.
 */
#include "arena/menus/SkirrowMenuTables.h"

#include "arena/data/SkirrowWords.h"
#include "arena/state/SkirrowText.h"

#include <algorithm>
#include <string>

namespace corvath {
namespace {

using Command = SkirrowMenuCommand;

constexpr u8 kEveryFrame = 0x01;
// EveryFrame and FromWidest together: left and right act without Confirm, and the row takes the
// widest half width.
constexpr u8 kOption = 0x03;
constexpr u8 kGap = 0x04;

constexpr SkirrowMenuItem kPauseItems[] = {
    {0, 13, Command::Resume, 0},
    {0, 14, Command::GoToMenu, 2},
};
// Row 0 gives up and row 1 returns to the pause menu; openMenu puts the cursor on row 1 first.
constexpr SkirrowMenuItem kGiveUpItems[] = {
    {0, 42, Command::GiveUp, 0},
    {0, 42, Command::GoToMenu, 0},
};
constexpr SkirrowMenuItem kTitleItems[] = {
    {0, 1, Command::GoToMenu, 4}, {kGap, 0, Command::None, 0}, {0, 2, Command::StartMatch, 4},
    {0, 3, Command::Tutorial, 0}, {0, 5, Command::Exit, 0},
};
// The value column counts on this order: it skips four rows and writes beside the last three.
constexpr SkirrowMenuItem kBonusItems[] = {
    {0, 7, Command::StartMatch, 1},        {0, 8, Command::StartMatch, 2},     {0, 9, Command::StartMatch, 3},
    {kGap, 0, Command::None, 0},           {kOption, 10, Command::Matches, 0}, {kOption, 11, Command::ComputerLevel, 0},
    {kOption, 12, Command::RubberBand, 0},
};
constexpr SkirrowMenuItem kSide0Items[] = {
    {kEveryFrame, 37, Command::ChooseSide0, 0},
    {kEveryFrame, 41, Command::VibrationSide0, 0},
};
constexpr SkirrowMenuItem kSide1Items[] = {
    {kEveryFrame, 38, Command::ChooseSide1, 0},
    {kEveryFrame, 41, Command::VibrationSide1, 0},
};
constexpr SkirrowMenuItem kPracticeItems[] = {
    {0, 16, Command::Resume, 0},
    {kEveryFrame, 18, Command::AiBehaviour, 0},
    {kEveryFrame, 20, Command::FrameRate, 0},
    {0, 17, Command::GiveUp, 0},
};

const SkirrowMenuTable kDefaultTable{kPauseItems, 0, 0};

// The place in the array is the menu's number. Menu 7 alone has a width other than 0, which makes
// drawItems start its rows at one common x.
const std::array<SkirrowMenuTable, 9> kTables{{
    kDefaultTable,
    kDefaultTable,
    {kGiveUpItems, 0, 0},
    {kTitleItems, 0, 0},
    {kBonusItems, 0, 0},
    {kSide0Items, 0, 0},
    {kSide1Items, 0, 0},
    {kPracticeItems, 0, 1},
    kDefaultTable,
}};

} // namespace

const SkirrowMenuTable& skirrowMenuTable(u8 menu)
{
    // Numbers past the end get the pause menu's items, so the reference is valid for any input.
    return menu < kTables.size() ? kTables[menu] : kDefaultTable;
}

SkirrowMenuLayout layoutMenu(u8 menu, const SkirrowWords& words, const SkirrowText& text)
{
    const SkirrowMenuTable& table = skirrowMenuTable(menu);
    const size_t wordMenu = menu < words.menus.size() ? menu : 0;
    const std::vector<std::string>& labels = words.menus[wordMenu];
    const s32 n = static_cast<s32>(table.items.size());
    const s32 w = table.valueWidth;
    SkirrowMenuLayout layout;
    s32 widest = 0;
    // Items beyond the eight half widths are not measured; labels that are missing count as empty.
    for (size_t i = 0; i < table.items.size() && i < layout.halfWidths.size(); ++i) {
        const std::string_view label = i < labels.size() ? std::string_view(labels[i]) : std::string_view();
        layout.halfWidths[i] = static_cast<s16>(text.textWidth(label, kSkirrowTextScaleOne) / 2);
        widest = std::max<s32>(widest, layout.halfWidths[i]);
    }
    // A second pass, because the widest item is known only after all have been measured.
    for (size_t i = 0; i < table.items.size() && i < layout.halfWidths.size(); ++i)
        if (table.items[i].has(SkirrowMenuItemFlag::FromWidest))
            layout.halfWidths[i] = static_cast<s16>(widest);
    // Five items, no value width and a widest half of 50 put the text at 110, 59 and a box of 120
    // by 120 at 100, 49: centred on x 160, with a margin of 10 around the text's start.
    layout.textX = static_cast<s16>(160 - w / 2 - widest);
    layout.textY = static_cast<s16>(109 - 10 * n);
    layout.boxX = static_cast<s16>(150 - w / 2 - widest);
    layout.boxY = static_cast<s16>(99 - 10 * n);
    layout.boxWidth = static_cast<s16>(w + 2 * widest + 20);
    layout.boxHeight = static_cast<s16>(20 * n + 20);
    return layout;
}

Result<std::vector<u8>> selectableGears(const SkirrowGearTable& table, s32 level)
{
    std::vector<u8> gears;
    for (size_t gear = 0; gear < table.size(); ++gear)
        if (table[gear].availability() <= level)
            gears.push_back(static_cast<u8>(gear));
    if (gears.empty())
        return failure("the arena's gear table offers no gear at level " + std::to_string(level) +
                       ", and its chooser has nothing to step through");
    return gears;
}

} // namespace corvath
