/*
 * Checks the building blocks the Options pages share: filling placeholders in help lines, making
 * plain, header and notice rows, naming values, and the state a fresh Options screen starts from.
 * The helpers are called directly, without a hub or a host.
 */
#include "options/OptionsState.h"
#include "options/rows/OptionRow.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using Lines = std::array<std::string_view, 3>;

TEST(OptionRows, HelpLinesTakeTheirArgumentsInOrderAcrossTheLines)
{
    const std::string_view seventyFive[] = {"75"};
    EXPECT_EQ(formatHelpLines(Lines{"{}%", "", ""}, seventyFive)[0], "75%");
    // With no arguments given, a placeholder stays in the text as it is.
    EXPECT_EQ(formatHelpLines(Lines{"{}%", "", ""})[0], "{}%");
    // A lone brace is plain text and uses up no argument, so "75" is still there for the second
    // line.
    EXPECT_EQ(formatHelpLines(Lines{"ends in {", "a {} b", "{"}, seventyFive), (HelpLines{"ends in {", "a 75 b", "{"}));

    const std::string_view two[] = {"640", "480"};
    // The count runs on across lines: "640" fills line one, "480" the first gap of line two, and
    // the gap after that stays open.
    EXPECT_EQ(formatHelpLines(Lines{"{} x", "{} and {}", ""}, two), (HelpLines{"640 x", "480 and {}", ""}));
}

TEST(OptionRows, OnlyPlainRowsCanBeSelected)
{
    const OptionHelp help{"Master", {"Overall volume."}};
    const OptionRow row = makeOptionRow(help, "100%");
    EXPECT_EQ(row.label, "Master");
    EXPECT_EQ(row.value, "100%");
    EXPECT_EQ(row.help, (HelpLines{"Overall volume.", "", ""}));
    EXPECT_TRUE(row.isSelectable());
    EXPECT_FALSE(makeHeaderRow("Volume").isSelectable());
    EXPECT_FALSE(makeNoticeRow("Changes apply on restart").isSelectable());
    EXPECT_TRUE(makeHeaderRow("Volume").isHeader);
    EXPECT_TRUE(makeNoticeRow("Changes apply on restart").isNotice);
}

TEST(OptionRows, OnOffAndInvertedNames)
{
    std::vector<OptionRow> rows;
    // Rows are appended to the vector, so the two calls give rows 0 and 1.
    addOnOffRow(rows, {"Chapter titles"}, true);
    addOnOffRow(rows, {"Chapter titles"}, false);
    EXPECT_EQ(rows[0].value, "On");
    EXPECT_EQ(rows[1].value, "Off");

    const std::array<std::string_view, 2> names{"Detailed", "Original"};
    // True picks the first name and false the second, the reverse of using the bool as an index.
    EXPECT_EQ(invertedChoiceName(true, names), "Detailed");
    EXPECT_EQ(invertedChoiceName(false, names), "Original");
}

TEST(OptionRows, ANewStateHoldsTheDefaultsOnPageZero)
{
    const OptionsState state;
    EXPECT_EQ(state.settings, PlayerSettings{});
    EXPECT_EQ(state.pageNumber, 0);
    EXPECT_TRUE(state.rows.empty());
    EXPECT_FALSE(state.subpageOpen || state.customFixesChosen || state.exportPageOpen || state.hideArrows);
}

TEST(OptionRows, PageKindsHaveTheirTitles)
{
    EXPECT_EQ(optionPageName(OptionPageKind::CustomFixes), "Custom Fixes");
    EXPECT_EQ(optionPageName(OptionPageKind::Italian), "Italian");
    // A kind without a title gives an empty string.
    EXPECT_EQ(optionPageName(static_cast<OptionPageKind>(9)), "");
}

} // namespace
} // namespace corvath::test
