/*
 * Checks how the New Game+ page turns seven choice bytes into eight option rows, and how a toggle
 * flips one of those bytes. The tests work through two calls: toggleNewGamePlusChoice changes the
 * array at a row's index, and buildNewGamePlusRows then makes the rows afresh from it. Rows built
 * earlier do not follow a later toggle, so a test builds them again after changing a choice. Row
 * and choice share one index from 0 to 6, while row 7 starts the game and has no byte.
 */
#include "options/newgameplus/NewGamePlusPage.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Takes the value column in row order, so that one matcher checks the whole page and two swapped
// rows also show up.
std::vector<std::string> valuesOf(const std::vector<OptionRow>& rows)
{
    std::vector<std::string> values;
    for (const OptionRow& row : rows)
        values.push_back(row.value);
    return values;
}

TEST(NewGamePlusPage, FreshChoicesCarryNothing)
{
    // Empty braces set all seven bytes to zero, which reads "Reset" in the first five rows,
    // "Intact" in row 5 and "Leaves" in row 6.
    const std::vector<OptionRow> rows = buildNewGamePlusRows({});
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(newGamePlusTitle(), "New Game+");
    EXPECT_THAT(valuesOf(rows),
                testing::ElementsAre("Reset", "Reset", "Reset", "Reset", "Reset", "Intact", "Leaves", ""));
    EXPECT_EQ(rows[3].label, "Daravuvads");
    EXPECT_EQ(rows[7].label, "Start");
    EXPECT_EQ(rows[7].help, (HelpLines{"Press Confirm to start the", "New Game+.", ""}));
    for (const OptionRow& row : rows)
        EXPECT_TRUE(row.isSelectable());
}

TEST(NewGamePlusPage, TogglingAChoiceChangesItsValueAndHelp)
{
    NewGamePlusChoices choices{};
    // Index 5 is the limiter. Its byte goes 0, 1, 0 in this test, so the array is all zero again
    // when the loop below flips every choice to 1.
    EXPECT_TRUE(toggleNewGamePlusChoice(choices, 5));
    std::vector<OptionRow> rows = buildNewGamePlusRows(choices);
    EXPECT_EQ(rows[5].value, "Removed");
    EXPECT_EQ(rows[5].help[0], "Removed: 7-AP Daravuvads (at");
    EXPECT_TRUE(toggleNewGamePlusChoice(choices, 5));
    rows = buildNewGamePlusRows(choices);
    EXPECT_EQ(rows[5].value, "Intact");
    EXPECT_EQ(rows[5].help,
              (HelpLines{"Intact: 7-AP Daravuvads and", "the gears' Infinity open in", "Aldrune, as in the story."}));

    for (s32 index = 0; index < 7; ++index)
        EXPECT_TRUE(toggleNewGamePlusChoice(choices, index));
    EXPECT_EQ(choices, (NewGamePlusChoices{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_THAT(valuesOf(buildNewGamePlusRows(choices)),
                testing::ElementsAre("Keep", "Keep", "Keep", "Keep", "Keep", "Removed", "Returns", ""));
    EXPECT_EQ(buildNewGamePlusRows(choices)[6].help[2], "Solvane.");
}

/// One choice row as the page shows it for each of its two values.
struct ChoiceRowCase {
    const char* label;
    // Both arrays are indexed by the choice byte itself: position 0 is the text for 0, position 1
    // the text for 1.
    std::array<const char*, 2> values;
    std::array<HelpLines, 2> help;
};

TEST(NewGamePlusPage, EachChoiceRowShowsItsValueAndTheHelpOfThatValue)
{
    // The first five rows explain what keeping brings over, whichever value is chosen; the limiter and Miravel
    // explain the value that is chosen.
    const HelpLines money{"Keep: the clear save's money", "in place of the new game's.", ""};
    const HelpLines equipment{"Keep: every weapon, armor,", "accessory and gear part, in", "the inventory."};
    const HelpLines items{"Keep: every item but the", "story's key items.", ""};
    const HelpLines learned{"Keep: the Daravuvads each", "character learned, and the", "progress toward the rest."};
    const HelpLines levels{"Keep: each character's level,", "stats and abilities. AP per", "turn follows the level."};
    const ChoiceRowCase cases[] = {
        {"Money", {"Reset", "Keep"}, {money, money}},
        {"Equipment", {"Reset", "Keep"}, {equipment, equipment}},
        {"Items", {"Reset", "Keep"}, {items, items}},
        {"Daravuvads", {"Reset", "Keep"}, {learned, learned}},
        {"Levels", {"Reset", "Keep"}, {levels, levels}},
        {"Limiter",
         {"Intact", "Removed"},
         {HelpLines{"Intact: 7-AP Daravuvads and", "the gears' Infinity open in", "Aldrune, as in the story."},
          HelpLines{"Removed: 7-AP Daravuvads (at", "level 50) and the gears'", "Infinity from the start."}}},
        {"Miravel",
         {"Leaves", "Returns"},
         {HelpLines{"Leaves: away from the party", "after Brennmoor, as in the", "story."},
          HelpLines{"Returns: a member again from", "Kessarch on, in her Vaultrig", "Solvane."}}},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        for (u8 value : {0, 1}) {
            // The cast matters because a u8 would be streamed as a character, not as a number.
            SCOPED_TRACE(testing::Message() << cases[row].label << " = " << int(value));
            // The other choices take the other value, so that no row reads its neighbour's byte unseen.
            NewGamePlusChoices choices{};
            // For the limiter (row 5) with value 1 the array becomes 0 0 0 0 0 1 0: a row 5 built
            // from byte 4 or 6 would say "Intact" and fail.
            choices.fill(value ^ 1);
            choices[row] = value;
            const std::vector<OptionRow> rows = buildNewGamePlusRows(choices);
            ASSERT_EQ(rows.size(), 8u);
            EXPECT_EQ(rows[row].label, cases[row].label);
            EXPECT_EQ(rows[row].value, cases[row].values[value]);
            EXPECT_EQ(rows[row].help, cases[row].help[value]);
        }
    }
}

TEST(NewGamePlusPage, TheStartRowIsNoChoice)
{
    NewGamePlusChoices choices{};
    // 7 is one past the last choice and -1 one before the first. Both are refused by the return
    // value, and neither may write to the array.
    EXPECT_FALSE(toggleNewGamePlusChoice(choices, 7));
    EXPECT_FALSE(toggleNewGamePlusChoice(choices, -1));
    EXPECT_EQ(choices, NewGamePlusChoices{});
}

} // namespace
} // namespace corvath::test
