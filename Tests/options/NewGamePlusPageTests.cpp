#include "options/newgameplus/NewGamePlusPage.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

std::vector<std::string> valuesOf(const std::vector<OptionRow>& rows)
{
    std::vector<std::string> values;
    for (const OptionRow& row : rows)
        values.push_back(row.value);
    return values;
}

TEST(NewGamePlusPage, FreshChoicesCarryNothing)
{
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

TEST(NewGamePlusPage, TheStartRowIsNoChoice)
{
    NewGamePlusChoices choices{};
    EXPECT_FALSE(toggleNewGamePlusChoice(choices, 7));
    EXPECT_FALSE(toggleNewGamePlusChoice(choices, -1));
    EXPECT_EQ(choices, NewGamePlusChoices{});
}

} // namespace
} // namespace corvath::test
