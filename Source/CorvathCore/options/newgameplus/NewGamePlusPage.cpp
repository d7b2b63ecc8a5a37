/*
 * Builds the New Game+ page from two constant tables and the player's choices: the keep-or-reset
 * rows, the rows with two named values, then Start. Each table row names its NewGamePlusChoice,
 * which serves as the index into the choices array. Toggling changes that array alone, so the rows
 * must be built again to show the new value.
 */
#include "options/newgameplus/NewGamePlusPage.h"

namespace corvath {
namespace {

/// A choice whose help is the same whatever its value.
struct KeepRow {
    // The help's title doubles as the row's label.
    OptionHelp help;
    NewGamePlusChoice choice;
};

constexpr KeepRow kKeepRows[] = {
    {{"Money", {"Keep: the clear save's money", "in place of the new game's.", ""}}, NewGamePlusChoice::Money},
    {{"Equipment", {"Keep: every weapon, armor,", "accessory and gear part, in", "the inventory."}},
     NewGamePlusChoice::Equipment},
    {{"Items", {"Keep: every item but the", "story's key items.", ""}}, NewGamePlusChoice::Items},
    {{"Daravuvads", {"Keep: the Daravuvads each", "character learned, and the", "progress toward the rest."}},
     NewGamePlusChoice::Learned},
    {{"Levels", {"Keep: each character's level,", "stats and abilities. AP per", "turn follows the level."}},
     NewGamePlusChoice::Growth},
};

/// A choice whose two values each have their name and their help.
struct PairRow {
    std::string_view label;
    NewGamePlusChoice choice;
    // Index 0 is the value shown while the choice is off, index 1 the one while it is 1.
    std::array<OptionHelp, 2> values;
};

constexpr PairRow kPairRows[] = {
    {"Limiter",
     NewGamePlusChoice::LateCommands,
     {{{"Intact", {"Intact: 7-AP Daravuvads and", "the gears' Infinity open in", "Aldrune, as in the story."}},
       {"Removed", {"Removed: 7-AP Daravuvads (at", "level 50) and the gears'", "Infinity from the start."}}}}},
    {"Miravel",
     NewGamePlusChoice::Extended,
     {{{"Leaves", {"Leaves: away from the party", "after Brennmoor, as in the", "story."}},
       {"Returns", {"Returns: a member again from", "Kessarch on, in her Vaultrig", "Solvane."}}}}},
};

constexpr OptionHelp kStartHelp{"Start", {"Press Confirm to start the", "New Game+.", ""}};

// Exactly 1 counts as chosen; any other stored value reads as off.
bool isChosen(const NewGamePlusChoices& choices, NewGamePlusChoice choice)
{
    return choices[static_cast<size_t>(choice)] == 1;
}

OptionRow rowOf(std::string_view label, std::string_view value, const OptionHelp& help)
{
    return {.label = std::string(label),
            .value = std::string(value),
            .help = copyHelpLines(help.lines[0], help.lines[1], help.lines[2])};
}

} // namespace

std::string_view newGamePlusTitle()
{
    return "New Game+";
}

std::vector<OptionRow> buildNewGamePlusRows(const NewGamePlusChoices& choices)
{
    std::vector<OptionRow> rows;
    for (const KeepRow& row : kKeepRows)
        rows.push_back(rowOf(row.help.title, isChosen(choices, row.choice) ? "Keep" : "Reset", row.help));
    for (const PairRow& row : kPairRows) {
        const OptionHelp& value = row.values[isChosen(choices, row.choice) ? 1 : 0];
        rows.push_back(rowOf(row.label, value.title, value));
    }
    rows.push_back(rowOf(kStartHelp.title, "", kStartHelp));
    return rows;
}

bool toggleNewGamePlusChoice(NewGamePlusChoices& choices, s32 index)
{
    // The index goes straight into the choices without a look at the tables, so page rows can
    // serve as indices only while the table order follows the enum's values. An index past the
    // choices changes nothing and gives false.
    if (index < 0 || static_cast<size_t>(index) >= choices.size())
        return false;
    u8& choice = choices[static_cast<size_t>(index)];
    // Tests for 1 as isChosen does, so a stored 3, shown as off, becomes 1.
    choice = choice == 1 ? 0 : 1;
    return true;
}

} // namespace corvath
