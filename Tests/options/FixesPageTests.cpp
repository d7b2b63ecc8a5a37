/*
 * Checks the table of bug fixes and the two pages built on it. The first tests compare the table
 * with the settings keys, so that a key and its row can't drift apart. The Fixes page is a single
 * row whose preset name is worked out from the flags, helped by customFixesChosen when the flags
 * alone can't tell. The Custom Fixes page lists the same table with a header before each group,
 * and changing a row there writes straight to the page's settings.
 */
#include "HelpText.h"
#include "PageFixture.h"
#include "kernel/settings/SettingKeys.h"
#include "options/fixes/FixesTable.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace corvath::test {
namespace {

using enum OptionPageKind;

// Reads every flag through the table, so the number covers exactly the fixes that have a row.
s32 fixesOn(const PlayerSettings& settings)
{
    s32 on = 0;
    for (const FixRow& fix : fixesTable())
        on += isFixOn(fix, settings) ? 1 : 0;
    return on;
}

// An unknown title records a failure and returns the first row, so the caller still holds a valid
// reference and the test can go on. The table must not be empty for that.
const FixRow& fixTitled(std::string_view title)
{
    for (const FixRow& fix : fixesTable())
        if (fix.help.title == title)
            return fix;
    ADD_FAILURE() << title;
    return fixesTable().front();
}

TEST(FixesTable, EveryFixKeyHasOneRowUnderItsGroup)
{
    PlayerSettings settings;
    std::map<std::string_view, bool*> fieldOfKey;
    for (const SettingKey& key : settingKeys(settings))
        if (key.name.starts_with("fix."))
            fieldOfKey[key.name] = std::get<FlagSetting>(key.value).field;

    ASSERT_EQ(fixesTable().size(), 67u);
    std::set<std::string_view> keys;
    std::vector<std::pair<std::string_view, int>> groups;
    for (const FixRow& fix : fixesTable()) {
        // Compares addresses, not values: the row must switch the very field that is saved under
        // its key. A key the settings don't know makes operator[] add a null pointer, which then
        // differs from the accessor's field.
        EXPECT_EQ(fix.accessor(settings), fieldOfKey[fix.key]) << fix.key;
        keys.insert(fix.key);
        // Counts runs of neighbouring rows. A group split in two places would turn up twice in the
        // list and fail the check below.
        if (groups.empty() || groups.back().first != fix.group)
            groups.emplace_back(fix.group, 0);
        ++groups.back().second;
    }
    // Catches a setting without a row, and also a key used by two rows, since the set holds it
    // once.
    EXPECT_EQ(keys.size(), fieldOfKey.size());
    EXPECT_THAT(groups, testing::ElementsAre(testing::Pair("Field", 20), testing::Pair("Sound", 3),
                                             testing::Pair("Loading saves", 2), testing::Pair("Menus", 12),
                                             testing::Pair("Battle", 23), testing::Pair("World map", 4),
                                             testing::Pair("Arena", 3)));
    EXPECT_EQ(fixTitled("Hidden enemies").key, "fix.battle_reveal_keeps_group");
    EXPECT_EQ(fixTitled("Gear shop pace").key, "fix.gear_shop_model_field_pace");
    EXPECT_EQ(fixTitled("RPS help").help.lines[2], "wife offers to help.");
}

TEST(FixesTable, EveryHelpReadsInItsLinesOrder)
{
    for (const FixRow& fix : fixesTable())
        EXPECT_TRUE(readsInOrder(joinedHelp(fix.help.lines))) << fix.key << ": " << joinedHelp(fix.help.lines);
}

TEST(FixesPage, ThePresetsCycleThroughTheFixes)
{
    Page page{Fixes};
    EXPECT_EQ(page.rowCount(), 1);
    // One of the 67 fixes, the gear shop pace, is off in the defaults, so the Port Enhancements
    // preset means 66 on.
    EXPECT_EQ(fixesOn(page.settings), 66);
    EXPECT_EQ(page.row(0).label, "Bug fixes");
    EXPECT_EQ(page.value(0), "Port Enhancements");
    EXPECT_EQ(page.row(0).help, (HelpLines{"Fixes the original game's", "bugs.", ""}));

    // Left goes from Port Enhancements to Custom without touching a flag. The flags still match
    // the preset, so customFixesChosen is what makes the row say Custom.
    EXPECT_TRUE(page.change(0, -1));
    EXPECT_EQ(page.value(0), "Custom");
    EXPECT_TRUE(page.customFixesChosen);
    EXPECT_EQ(fixesOn(page.settings), 66);

    EXPECT_TRUE(page.change(0, -1));
    EXPECT_EQ(page.value(0), "Original");
    EXPECT_FALSE(page.customFixesChosen);
    EXPECT_EQ(fixesOn(page.settings), 0);

    EXPECT_TRUE(page.change(0, -1));
    EXPECT_EQ(page.value(0), "Port Enhancements");
    // Compares the whole group of flags with fresh settings, as a count of 66 could hide a wrong
    // fix being off.
    EXPECT_EQ(page.settings.fix, PlayerSettings{}.fix);
}

TEST(FixesPage, TheRowShowsThePresetTheFixesMatch)
{
    Page page{Fixes};
    // Turning on the fix that the preset leaves off gives 67, which matches neither preset, so the
    // row says Custom without customFixesChosen.
    page.settings.fix.shop.gearShopModelFieldPace = true;
    EXPECT_EQ(page.value(0), "Custom");
    EXPECT_EQ(page.confirm(0), OptionConfirm::OpenCustomFixes);

    // After choosing Custom and turning the page the choice is forgotten.
    page.settings.fix.shop.gearShopModelFieldPace = false;
    // The flags match the preset again, and now the flag alone opens the custom page.
    page.customFixesChosen = true;
    EXPECT_EQ(page.confirm(0), OptionConfirm::OpenCustomFixes);
    page.customFixesChosen = false;
    EXPECT_EQ(page.value(0), "Port Enhancements");
    EXPECT_EQ(page.confirm(0), OptionConfirm::Nothing);

    applyFixPreset(page.settings, FixPreset::Original);
    EXPECT_EQ(page.value(0), "Original");
    EXPECT_EQ(page.confirm(0), OptionConfirm::Nothing);
}

TEST(CustomFixesPage, ListsEveryFixUnderItsGroup)
{
    Page page{CustomFixes};
    // 67 fixes and 7 group headers.
    EXPECT_EQ(page.rowCount(), 74);
    EXPECT_TRUE(page.row(0).isHeader);
    EXPECT_EQ(page.row(0).label, "Field");
    EXPECT_EQ(page.row(1).label, "Event HP recovery");
    EXPECT_EQ(page.row(1).value, "On");
    // The Field header is row 0 and its 20 fixes are rows 1 to 20, so the next group starts at 21.
    EXPECT_TRUE(page.row(21).isHeader);
    EXPECT_EQ(page.row(21).label, "Sound");
    EXPECT_EQ(page.row(73).label, "Practice frame rate");

    s32 headers = 0, pace = -1;
    for (s32 row = 0; row < page.rowCount(); ++row) {
        headers += page.row(row).isHeader ? 1 : 0;
        if (page.row(row).label == "Gear shop pace")
            pace = row;
    }
    EXPECT_EQ(headers, 7);
    // Without this stop a missing label would leave pace at -1 and the lines below would ask for
    // that row.
    ASSERT_GE(pace, 0);
    EXPECT_EQ(page.value(pace), "Original");
    EXPECT_TRUE(page.change(pace, +1));
    EXPECT_EQ(page.value(pace), "On");
    EXPECT_TRUE(page.settings.fix.shop.gearShopModelFieldPace);
    // Row 0 is a header and refuses a change.
    EXPECT_FALSE(page.change(0, +1));
    EXPECT_EQ(page.confirm(pace), OptionConfirm::Nothing);
}

} // namespace
} // namespace corvath::test
