/*
 * Drives the Modding, Quillmark and Italian pages through the Page fixture, with no hub or host
 * around them. A test sets fields in page.settings, calls change or confirm with a row number and
 * reads the result back as the row's text. The rule that needs most care is the one between story
 * mode and the rebalances, where changing one row rewrites others. Row numbers are written out, so
 * a row added to a page shifts the numbers used here.
 */
#include "PageFixture.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum OptionPageKind;

// Row numbers on the Quillmark page; they must move along with the page's rows.
constexpr s32 kStoryMode = 4, kParty = 7, kEnemies = 8, kSkirrow = 9;

// Takes the labels in page order, headers and notices included, so the list also proves where
// those stand.
std::vector<std::string> labelsOf(const Page& page)
{
    std::vector<std::string> labels;
    for (s32 row = 0; row < page.rowCount(); ++row)
        labels.push_back(page.row(row).label);
    return labels;
}

TEST(ModdingPages, EachPageHasItsRows)
{
    EXPECT_THAT(labelsOf(Page{Modding}), testing::ElementsAre("Balance", "Experience", "Gold", "Encounters",
                                                              "Party changes", "Field fast-forward"));
    EXPECT_EQ(Page{Quillmark}.rowCount(), 15);
    EXPECT_THAT(labelsOf(Page{Italian}),
                testing::ElementsAre("Changes apply on restart", "Italian", "Voices", "Commands", "Movies"));
    EXPECT_TRUE(Page{Quillmark}.row(0).isNotice);
    EXPECT_TRUE(Page{Quillmark}.row(10).isHeader);
    EXPECT_EQ(Page{Quillmark}.row(14).label, "Title screen");
}

TEST(ModdingPages, TheBalanceRowsHelpInTheirThreeLines)
{
    const Page page{Modding};
    // Row 0 is left out because it is the Balance header; the five rows below it each fill all
    // three lines.
    const std::pair<s32, HelpLines> rows[] = {
        {1, {"Multiplies the experience you", "get from battles. Normal is", "the original amount."}},
        {2, {"Multiplies the gold you get", "from battles. Normal is the", "original amount."}},
        {3, {"Changes how often random", "battles happen on the field", "and the world map."}},
        {4, {"Hold Gear L and press Menu", "to change party in free play.", "Story locks still apply."}},
        {5, {"Camera L/R change speed on", "the field and world map.", "Includes in-game scenes."}},
    };
    for (const auto& [row, help] : rows)
        EXPECT_EQ(page.row(row).help, help) << row;
}

TEST(ModdingPages, BalanceChoicesWrap)
{
    Page page{Modding};
    // Double is the last rate, so one step right comes round to None. The experience row does the
    // same the other way, from Original left to 4x.
    page.settings.balance.encounters = EncounterRate::Double;
    EXPECT_EQ(page.value(3), "2x");
    EXPECT_TRUE(page.change(3, +1));
    EXPECT_EQ(page.value(3), "None");
    page.settings.balance.experience = RewardRate::Original;
    EXPECT_TRUE(page.change(1, -1));
    EXPECT_EQ(page.value(1), "4x");
    // The header takes no change, and Confirm has nothing to open on a rate row.
    EXPECT_FALSE(page.change(0, +1));
    EXPECT_EQ(page.confirm(1), OptionConfirm::Nothing);
}

TEST(ModdingPages, StoryModeKeepsTheRebalancesOff)
{
    Page page{Quillmark};
    // A reference into the page's own settings: what the page changes is seen through it, and what
    // is set here is seen by the page.
    QuillmarkSettings& quillmark = page.settings.mods.quillmark;
    quillmark.storyMode = true;
    quillmark.rebalancedParty = false;
    // Starts from story mode on and the party at Original, so this step turns a rebalance on and
    // must end story mode.
    EXPECT_TRUE(page.change(kParty, +1));
    EXPECT_EQ(page.value(kParty), "Quillmark");
    EXPECT_FALSE(quillmark.storyMode);

    // Together with the party still on from above, all three rebalances are set, so turning story
    // mode on has to put three rows back to Original.
    quillmark.rebalancedEnemies = true;
    quillmark.arena = QuillmarkArena::Expert;
    EXPECT_TRUE(page.change(kStoryMode, +1));
    EXPECT_EQ(page.value(kStoryMode), "On");
    EXPECT_EQ(page.value(kParty), "Original");
    EXPECT_EQ(page.value(kEnemies), "Original");
    EXPECT_EQ(page.value(kSkirrow), "Original");

    // Story mode is on again here. Going from Original to Basic turns a rebalance on and so ends
    // it.
    EXPECT_TRUE(page.change(kSkirrow, +1));
    EXPECT_EQ(page.value(kSkirrow), "Basic");
    EXPECT_FALSE(quillmark.storyMode);

    // Turning story mode off leaves the rest as it is; from Expert, right comes back to Original.
    quillmark.storyMode = true;
    quillmark.arena = QuillmarkArena::Expert;
    EXPECT_TRUE(page.change(kSkirrow, +1));
    EXPECT_EQ(page.value(kSkirrow), "Original");
    EXPECT_TRUE(quillmark.storyMode);
    // Set by hand beside story mode to show that switching story mode off doesn't clear it.
    quillmark.rebalancedParty = true;
    EXPECT_TRUE(page.change(kStoryMode, -1));
    EXPECT_TRUE(quillmark.rebalancedParty);
}

TEST(ModdingPages, OnlyARebalanceTurningOnEndsStoryMode)
{
    // A settings file may hold story mode beside both rebalances; turning one of them off is no reason to end it.
    Page page{Quillmark};
    QuillmarkSettings& quillmark = page.settings.mods.quillmark;
    quillmark.storyMode = true;
    quillmark.rebalancedParty = true;
    quillmark.rebalancedEnemies = true;
    // The row has two values, so right turns it off when it is on. What counts is the new value,
    // not the direction.
    EXPECT_TRUE(page.change(kParty, +1));
    EXPECT_FALSE(quillmark.rebalancedParty);
    EXPECT_TRUE(quillmark.storyMode);
    EXPECT_TRUE(page.change(kEnemies, -1));
    EXPECT_FALSE(quillmark.rebalancedEnemies);
    EXPECT_TRUE(quillmark.storyMode);
    // The same row as before, now going from off to on, and this time story mode ends.
    EXPECT_TRUE(page.change(kEnemies, +1));
    EXPECT_FALSE(quillmark.storyMode);
}

TEST(ModdingPages, QuillmarkRowsShowTheirOwnNames)
{
    Page page{Quillmark};
    // Row 3 shows this flag, so its default is checked first to give the expected text a footing.
    EXPECT_TRUE(page.settings.mods.quillmark.script);
    EXPECT_EQ(page.value(3), "Quillmark");
    // Follows the default instead of fixing it, so the check is about the words shown and holds
    // whichever way the default goes.
    EXPECT_EQ(page.value(13), page.settings.mods.quillmark.quennaCafe ? "Fixed" : "Original");
    EXPECT_EQ(page.row(1).help, (HelpLines{"Uses Quillmark from the", "Mods folder.", ""}));
    // With device files the help no longer speaks of a Mods folder. Rows are made from the current
    // state, so no rebuild is needed.
    page.deviceFiles = true;
    EXPECT_EQ(page.row(1).help, (HelpLines{"Uses Quillmark Build.", "", ""}));
    EXPECT_FALSE(page.change(0, +1));
    EXPECT_FALSE(page.change(2, +1));
}

TEST(ModdingPages, ItalianRowsHelpInTheirOwnLines)
{
    const Page page{Italian};
    EXPECT_EQ(page.row(1).help,
              (HelpLines{"Plays your USA discs in", "Italian. Quillmark isn't", "used while this is on."}));
    EXPECT_EQ(page.row(2).help, (HelpLines{"The voices in battles and the", "card game.", ""}));
    EXPECT_EQ(page.row(3).help,
              (HelpLines{"Japanese swaps Circle and", "Cross, Square and Triangle,", "and the pictures of them."}));
    EXPECT_EQ(page.row(4).help,
              (HelpLines{"Subtitled movies from the", "movie patches in the folder,", "English or Japanese sound."}));
}

TEST(ModdingPages, ItalianFlagsNameTheirValues)
{
    Page page{Italian};
    // Sets the movies alone; the other fields take their defaults, which the next lines read as
    // Off, English and US.
    page.settings.mods.italian = {.movies = ItalianMovies::Original};
    EXPECT_EQ(page.value(1), "Off");
    EXPECT_EQ(page.value(2), "English");
    EXPECT_EQ(page.value(3), "US");
    EXPECT_EQ(page.value(4), "Original");
    // Voices and Commands flip in either direction. For the movies, left from Original lands on
    // Japanese.
    EXPECT_TRUE(page.change(2, -1));
    EXPECT_TRUE(page.change(3, +1));
    EXPECT_TRUE(page.change(4, -1));
    EXPECT_EQ(page.value(2), "Japanese");
    EXPECT_EQ(page.value(3), "Japanese");
    EXPECT_EQ(page.value(4), "Japanese");
    EXPECT_FALSE(page.change(0, +1));
}

} // namespace
} // namespace corvath::test
