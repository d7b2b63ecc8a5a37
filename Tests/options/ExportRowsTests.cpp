/*
 * Checks the list that buildExportRows makes from the player settings and an ExportStatus, and the
 * helpers that turn a row number back into a setting or an export. The tests lean on one fixed
 * layout: rows 0 to 7 are switches, 8 to 11 start exports and 12 shows the status. Settings and
 * status go in as plain values, so no export runs here and no test depends on another. The last
 * test covers the helpers that fit text to the font's glyphs and to a width.
 */
#include "HelpText.h"
#include "kernel/settings/PlayerSettings.h"
#include "options/exports/ExportRows.h"
#include "options/rows/DisplayText.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Total comes last and may be zero or smaller than done; the status row test passes both on
// purpose.
constexpr ExportStatus working(ExportKind kind, u64 done, u64 total)
{
    return {.state = ExportState::Working, .kind = kind, .done = done, .total = total, .revision = 1};
}

// Gathers the flags into one vector so that a whole page is compared in one check and a failure
// prints every row.
std::vector<bool> selectable(const std::vector<OptionRow>& rows)
{
    std::vector<bool> shown;
    for (const OptionRow& row : rows)
        shown.push_back(row.isSelectable());
    return shown;
}

TEST(ExportRows, ThirteenRowsWithReadyLast)
{
    PlayerSettings settings;
    settings.assets.external = true;
    settings.assets.packs.scenery = false;
    const std::vector<OptionRow> rows = buildExportRows(settings, {});
    // An assertion that stops the test, because the lines below index up to row 12 and would read
    // past a shorter vector.
    ASSERT_EQ(rows.size(), 13u);
    const std::vector<std::string> labels{
        "External assets",  "Capture textures",  "Pack text",      "Pack portraits",  "Pack menus/HUD",
        "Pack characters",  "Pack scenery",      "Pack models/FX", "Export textures", "Export text",
        "Dump disc assets", "Export music WAVs", "Export status"};
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].label, labels[k]) << k;
    // Rows 0 and 6 show the two settings changed above, so a value wired to the wrong switch is
    // noticed.
    EXPECT_EQ(rows[0].value, "On");
    EXPECT_EQ(rows[6].value, "Off");
    EXPECT_EQ(rows[8].value, "");
    EXPECT_EQ(rows[12].value, "Ready");
    EXPECT_EQ(rows[11].help,
              (HelpLines{"Saves every song as a WAV", "file. This can take several", "GB. Existing files are kept."}));
    // Every action row can be chosen; the status row never.
    std::vector<bool> expected(12, true);
    // Twelve true entries for rows 0 to 11, then false for row 12, the status.
    expected.push_back(false);
    EXPECT_EQ(selectable(rows), expected);
    EXPECT_THAT(rows, testing::Each(testing::Field(&OptionRow::isHeader, false)));
    for (const OptionRow& row : rows)
        EXPECT_TRUE(readsInOrder(joinedHelp(row.help))) << row.label << ": " << joinedHelp(row.help);
}

TEST(ExportRows, ARunningExportCancelsOnItsOwnRowAndLocksTheOthers)
{
    // The running kind belongs to row 9, so that row alone turns into the cancel. Progress is
    // rounded down: 37 of 120 is 30.8 percent and shows as 30%.
    const std::vector<OptionRow> rows = buildExportRows({}, working(ExportKind::TextAndFont, 37, 120));
    EXPECT_EQ(rows[9].label, "Cancel export");
    EXPECT_EQ(rows[9].help,
              (HelpLines{"Stops after this step.", "Finished files are kept.", "Start again to resume."}));
    EXPECT_TRUE(rows[9].isSelectable());
    // A locked row becomes a notice but keeps its own label, so the page never offers two cancels.
    for (const size_t other : {8u, 10u, 11u}) {
        EXPECT_TRUE(rows[other].isNotice) << other;
        EXPECT_NE(rows[other].label, "Cancel export");
    }
    EXPECT_EQ(rows[12].value, "30%");

    // Export Disc 2 runs from the Mods page: no row here is its own.
    const std::vector<OptionRow> disc2 = buildExportRows({}, working(ExportKind::Disc2, 7, 9));
    // With no row of its own the export locks all four actions, yet the status row still follows
    // it: 7 of 9 is 77.7 percent, shown as 77%.
    for (const size_t action : {8u, 9u, 10u, 11u})
        EXPECT_TRUE(disc2[action].isNotice) << action;
    EXPECT_EQ(disc2[12].value, "77%");
}

TEST(ExportRows, TheStatusRowShowsTheStateOrTheProgress)
{
    struct Case {
        ExportStatus status;
        std::string value;
    };
    // Music counts files, the other kinds show a percentage. Done is capped at total, so 130 of
    // 120 gives 100% and 50 of 40 gives WAV 40/40. A total of zero shows Working, since there is
    // nothing to divide by. Once the state is no longer Working the counts are ignored, as 3 of 9
    // with Done shows.
    const Case cases[] = {
        {working(ExportKind::MusicWavs, 12, 40), "WAV 12/40"},
        {working(ExportKind::Textures, 130, 120), "100%"},
        {working(ExportKind::MusicWavs, 50, 40), "WAV 40/40"},
        {working(ExportKind::DiscAssets, 5, 0), "Working"},
        {{.state = ExportState::Done, .kind = ExportKind::Textures, .done = 3, .total = 9}, "Done"},
        {{.state = ExportState::Cancelled}, "Cancelled"},
        {{.state = ExportState::Failed}, "Failed"},
        {{.state = ExportState::Unavailable, .kind = ExportKind::DiscAssets}, "Unavailable"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildExportRows({}, c.status)[12].value, c.value);

    // Kind is left at its default here: the help for a failure is the same text whatever was
    // exported.
    const std::vector<OptionRow> failed = buildExportRows({}, {.state = ExportState::Failed});
    EXPECT_EQ(failed[12].help, (HelpLines{"Couldn't finish the export.", "Check space and permissions.",
                                          "Details are in the game log."}));
    // After a failure every export can start again at once.
    EXPECT_THAT(std::vector<OptionRow>(failed.begin() + 8, failed.begin() + 12),
                testing::Each(testing::Property(&OptionRow::isSelectable, true)));
}

TEST(ExportRows, SwitchesAndActionsByRow)
{
    PlayerSettings settings;
    // The helper returns a pointer into the settings passed in, so a caller can flip the switch in
    // place. Rows outside 0 to 7 give null, which callers must check.
    EXPECT_EQ(exportSwitch(settings, 0), &settings.assets.external);
    EXPECT_EQ(exportSwitch(settings, 1), &settings.assets.captureTextures);
    EXPECT_EQ(exportSwitch(settings, 7), &settings.assets.packs.modelsAndEffects);
    EXPECT_EQ(exportSwitch(settings, -1), nullptr);
    EXPECT_EQ(exportSwitch(settings, 8), nullptr);
    EXPECT_EQ(exportKindOfRow(8), ExportKind::Textures);
    EXPECT_EQ(exportKindOfRow(9), ExportKind::TextAndFont);
    EXPECT_EQ(exportKindOfRow(10), ExportKind::DiscAssets);
    EXPECT_EQ(exportKindOfRow(11), ExportKind::MusicWavs);
    // Rows on both sides of the actions give no kind: 12 is the status, 7 the last switch.
    EXPECT_EQ(exportKindOfRow(12), std::nullopt);
    EXPECT_EQ(exportKindOfRow(7), std::nullopt);
}

TEST(DisplayText, ShowsWhatTheFontLacksAsQuestionMarks)
{
    // The underscore becomes a space, so folder names read as words.
    EXPECT_EQ(displayText("Disc_2 (export)"), "Disc 2 (export)");
    // "é" is two bytes and one character; "*" and "~" have no glyph.
    EXPECT_EQ(displayText("Caf\xC3\xA9 *~"), "Caf? ??");
    // The two dots count towards the width: of 30 characters 20 stay, and with the dots that makes
    // 22. Text of exactly the width, like the 16 characters below, is left whole.
    EXPECT_EQ(displayTextFitted("abcdefghijklmnopqrstuvwxyz0123", 22), "abcdefghijklmnopqrst..");
    EXPECT_EQ(displayTextFitted("short", 16), "short");
    EXPECT_EQ(displayTextFitted("sixteen letters!", 16), "sixteen letters!");
}

} // namespace
} // namespace corvath::test
