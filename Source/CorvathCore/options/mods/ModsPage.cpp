/*
 * Turns the host's mods report and the player's settings into an ordered list of row kinds, from
 * which come the drawn rows, the cursor's start row and the effect of left, right and Confirm. The
 * list isn't stored: listModsRows runs again for each of these, so a row number keeps its meaning
 * while report, settings and services stay as they were at the build. Commands change settings or
 * start jobs and answer with a ModsAction, which leaves the rebuild to the caller. The two polls
 * compare what the last build put in the state, the export revision and the start of the device
 * rows, with the host's present answers.
 */
#include "options/mods/ModsPage.h"

#include "base/Strings.h"
#include "kernel/settings/PlayerSettings.h"
#include "options/OptionsState.h"
#include "options/exports/ExportRows.h"
#include "options/rows/DisplayText.h"

#include <algorithm>

namespace corvath {

namespace {

using enum ModsRowKind;
using Lines = std::array<std::string_view, 3>;

// Page rows 0 to 5 come first, so page row 6 is index 0 of listModsRows. The number must equal the
// count of rows already in state.rows when buildModsRows appends its own, or commands would act on
// a different row than the one drawn.
constexpr s32 kBalanceRows = 6;
// Limit given to displayTextFitted for names from the report that stand as a label or a value;
// kHelpLimit is the one for a help line.
constexpr size_t kLabelLimit = 16;
constexpr size_t kHelpLimit = 30;
/// An add job's result of this kind brought in the Quillmark content mod; any other, asset files.
constexpr u8 kContentModResult = 0;

constexpr OptionHelp kAssetsHelp{
    "Assets", {"Export game files to edit and", "load your own versions. Press", "Confirm to open."}};
constexpr OptionHelp kExternalAssetsHelp{"External assets", {"Uses texture packs and other", "files added below."}};
constexpr OptionHelp kItalianHelp{
    "Italian", {"Brelisca's translation,", "found in the Mods folder.", "Press Confirm for options."}};
constexpr OptionHelp kExpansionsHelp{
    "Expansions", {"Plays an expansion from the", "Mods folder when you choose", "Extended as Disc 2 begins."}};
constexpr Lines kChooserLines{"{}", "{}", "Left and Right choose."};
constexpr Lines kUnchangedLines{"{}", "is Disc 2 as exported. Edit", "its files to play it."};
constexpr Lines kUnplayableLines{"{}", "can't be played. The log", "says why."};
// expansionRow passes the name first and the counted noun second, so with three files the middle
// line reads "has 3 files for another".
constexpr Lines kOtherDiscLines{"{}", "has {} for another", "disc. The log names them."};

std::string onOff(bool on)
{
    return std::string(onOffName(on));
}

const PlayerSettings& settingsOf(const OptionsState& state)
{
    return state.settings;
}

bool isPlayable(const ModListEntry& entry)
{
    return entry.hasExpansion != 0;
}

// Gives indices into report.entries, in report order, rather than copies, so that a caller can get
// back to the entry and compare with the result of findChosenExpansion.
std::vector<size_t> playableEntries(const ModsReport& report)
{
    std::vector<size_t> playable;
    for (size_t k = 0; k < report.entries.size(); ++k) {
        if (isPlayable(report.entries[k]))
            playable.push_back(k);
    }
    return playable;
}

// An author A with version 1.2 gives "by A, version 1.2". With one of the two missing the other
// stands alone without a comma, and with both missing the line is empty.
std::string creditLine(const ModListEntry& entry)
{
    const std::string by = entry.author.empty() ? std::string() : concat("by ", entry.author);
    const std::string version = entry.version.empty() ? std::string() : concat("version ", entry.version);
    if (!by.empty() && !version.empty())
        return concat(by, ", ", version);
    return by.empty() ? version : by;
}

bool isWorking(const ExportStatus& status)
{
    return status.state == ExportState::Working;
}

// The stored result counts once modsExampleResultShown is set; until then the help describes the
// action. AlreadyThere is the text that announces the replacing done by the next Confirm in
// confirmExampleScenes.
HelpLines exampleScenesHelp(const OptionsState& state)
{
    if (!state.modsExampleResultShown)
        return copyHelpLines("Copies the example scenes", "into the Mods folder as a", "Disc 2 expansion.");
    switch (static_cast<ExampleCopy>(state.modsExampleResult)) {
    case ExampleCopy::Copied:
        return copyHelpLines("Copied into the Mods folder.", "Restart Corvath to play", "them as Extended.");
    case ExampleCopy::AlreadyThere:
        return copyHelpLines("They're in Mods already.", "Confirm again to replace", "them and your changes.");
    case ExampleCopy::Failed: break;
    }
    return copyHelpLines("Couldn't copy them into", "the Mods folder.", "");
}

// With device files present the help leaves out the Mods folder line, so the build's line ends in
// a stop instead of a comma: build 12 reads "Quillmark Build 12." there and "Quillmark Build 12,"
// otherwise.
OptionRow quillmarkRow(const OptionsState& state, const ModsReport& report)
{
    // An empty build leaves "Quillmark Build" followed directly by the comma or the stop.
    const std::string build = report.quillmarkBuild.empty() ? std::string() : concat(" ", report.quillmarkBuild);
    OptionRow row{.label = "Quillmark", .value = onOff(settingsOf(state).mods.quillmark.enabled)};
    if (state.deviceFilesPresent)
        row.help = copyHelpLines(concat("Quillmark Build", build, "."), "Press Confirm for options.", "");
    else
        row.help = copyHelpLines(concat("Quillmark Build", build, ","), "found in the Mods folder.",
                                 "Press Confirm for options.");
    return row;
}

// Draws the two kinds of row that stand for a single expansion. `row.entry` must come from a list
// made from this same report, since it is used as an index without a check.
OptionRow expansionRow(const ModsRow& row, const ModsReport& report)
{
    const ModListEntry& entry = report.entries[row.entry];
    const std::string name = displayTextFitted(entry.name, kHelpLimit);
    OptionRow shown{.label = displayTextFitted(entry.name, kLabelLimit)};
    // listModsRows gives this kind to entries with a file count other than 0, so the text starts
    // at "1 file" and goes on with "2 files".
    if (row.kind == OtherDiscExpansion) {
        const std::string files = concat(entry.fileCount, entry.fileCount == 1 ? " file" : " files");
        const std::string_view arguments[] = {name, files};
        shown.value = "Other disc";
        shown.help = formatHelpLines(kOtherDiscLines, arguments);
        return shown;
    }
    const std::string_view arguments[] = {name};
    shown.value = entry.unchanged ? "Unchanged" : "Can't play";
    shown.help = formatHelpLines(entry.unchanged ? kUnchangedLines : kUnplayableLines, arguments);
    return shown;
}

OptionRow chooserRow(const OptionsState& state, const ModsReport& report)
{
    const std::optional<size_t> chosen = findChosenExpansion(report, settingsOf(state));
    // A named object makes both arms of the conditional lvalues, so the reference binds to the
    // report's entry without copying it. With nothing chosen, the name and credit come out of an
    // empty entry.
    const ModListEntry empty{};
    const ModListEntry& entry = chosen ? report.entries[*chosen] : empty;
    const std::string name = displayTextFitted(entry.name, kHelpLimit);
    const std::string credit = displayTextFitted(creditLine(entry), kHelpLimit);
    const std::string_view arguments[] = {name, credit};
    return {.label = "Expansion",
            .value = displayTextFitted(entry.name, kLabelLimit),
            .help = formatHelpLines(kChooserLines, arguments)};
}

OptionRow shareableRow(OptionsState& state, const ModsReport& report, const ExportStatus& status)
{
    const std::optional<size_t> chosen = findChosenExpansion(report, settingsOf(state));
    const ModListEntry empty{};
    const ModListEntry& entry = chosen ? report.entries[*chosen] : empty;
    const std::string copyName = displayTextFitted(concat(entry.folderName, " (shareable)"), kHelpLimit);
    const std::string expansionName = displayTextFitted(entry.name, kHelpLimit);
    const bool pending = state.modsShareableReplacePending;
    // The lambda refers to locals of this function. That holds because makeExportJobRow calls it
    // before returning and doesn't keep it.
    return makeExportJobRow(status, ExportKind::ShareableCopy, "Make shareable", [&](ExportState exportState) {
        return shareableCopyHelp(pending, copyName, expansionName, exportState);
    });
}

OptionRow modsRow(OptionsState& state, MenuPortHost& host, const ModsRow& row, const ModsReport& report)
{
    const PlayerSettings& settings = settingsOf(state);
    switch (row.kind) {
    case ModsHeader: return makeHeaderRow("Mods");
    case Assets: return makeOptionRow(kAssetsHelp, {});
    case ExternalAssets: return makeOptionRow(kExternalAssetsHelp, onOff(settings.assets.external));
    case Quillmark: return quillmarkRow(state, report);
    case Italian: return makeOptionRow(kItalianHelp, onOff(settings.mods.italian.enabled));
    case Disc2Header: return makeHeaderRow("Disc 2");
    case Expansions: return makeOptionRow(kExpansionsHelp, onOff(settings.mods.disc2Expansions));
    case ExpansionChooser: return chooserRow(state, report);
    case UnplayableExpansion:
    case OtherDiscExpansion: return expansionRow(row, report);
    case ExportDisc2: {
        // listModsRows lists this row only when the host has asset exports, which is why the
        // pointer is used without a test. The revision is kept for pollModsExports, which asks for
        // a new build once the host reports a different one.
        const ExportStatus status = host.assetExports()->status();
        state.modsExportRevision = status.revision;
        return makeExportJobRow(status, ExportKind::Disc2, "Export Disc 2", disc2ExportHelp);
    }
    case MakeShareable: {
        const ExportStatus status = host.assetExports()->status();
        state.modsExportRevision = status.revision;
        return shareableRow(state, report, status);
    }
    case ExtractExampleScenes: return {.label = "Extract example scenes", .help = exampleScenesHelp(state)};
    }
    // Every enumerator returns from the switch above. Leaving out a default lets a compiler's
    // switch warning point to a new kind that has no row yet.
    return {};
}

/// The row under page row `row`, when it is one of the page's.
std::optional<ModsRow> modsRowAt(const OptionsState& state, const MenuPortHost& host, s32 row)
{
    const std::vector<ModsRow> list = listModsRows(host.modsReport(), settingsOf(state), ModsServices::of(host));
    // With seven listed rows, page row 6 gives index 0 and page row 12 index 6. Rows 0 to 5 come
    // out negative and row 13 is past the end, where the device content rows begin.
    const s32 index = row - kBalanceRows;
    if (index < 0 || index >= static_cast<s32>(list.size()))
        return std::nullopt;
    return list[static_cast<size_t>(index)];
}

bool flip(bool& value)
{
    value = !value;
    return true;
}

/// The setting that left, right and Confirm turn on and off on this kind of row.
bool* switchOf(PlayerSettings& settings, ModsRowKind kind)
{
    // The pointer leads into the caller's settings, so a flip through it changes them directly.
    // confirmModsRow dereferences the result unchecked for ExternalAssets and Expansions, so these
    // two must keep their cases here.
    switch (kind) {
    case ExternalAssets: return &settings.assets.external;
    case Quillmark: return &settings.mods.quillmark.enabled;
    case Italian: return &settings.mods.italian.enabled;
    case Expansions: return &settings.mods.disc2Expansions;
    default: return nullptr;
    }
}

ModsAction stepChooser(OptionsState& state, const ModsReport& report, s32 step)
{
    const std::vector<size_t> playable = playableEntries(report);
    // With one playable expansion, or none, there is nothing to step to, and the saved choice
    // stays untouched.
    if (playable.size() < 2)
        return ModsAction::Nothing;
    const std::optional<size_t> chosen = findChosenExpansion(report, state.settings);
    // findChosenExpansion returns playable entries only, so the search succeeds and `at` is a
    // valid position. It also means that stepping starts from the expansion the chooser shows,
    // even when the saved name matches none.
    const auto at = std::find(playable.begin(), playable.end(), chosen.value_or(playable.front()));
    const s32 count = static_cast<s32>(playable.size());
    // Wraps at both ends. With three playable entries, a step of -1 from the first gives (0 - 1 +
    // 3) % 3 = 2, the last. Adding count is needed because % keeps the sign of a negative left
    // side; taking step % count first limits how far below zero the sum can go.
    const s32 next = (static_cast<s32>(at - playable.begin()) + step % count + count) % count;
    // The folder name is saved, not the index, so the choice still finds its expansion when
    // entries are added or change order.
    state.settings.mods.disc2Expansion = report.entries[playable[static_cast<size_t>(next)]].folderName;
    return ModsAction::SettingsChanged;
}

// One Confirm starts the export when none is working and cancels it when it is the Disc 2 export
// that works. While another kind works, the command does nothing, so it can't stop a job that
// belongs to another row.
ModsAction confirmDisc2Export(AssetExports& exports)
{
    const ExportStatus status = exports.status();
    if (!isWorking(status))
        exports.start(ExportKind::Disc2);
    else if (status.kind == ExportKind::Disc2)
        exports.cancel();
    else
        return ModsAction::Nothing;
    return ModsAction::Rebuild;
}

ModsAction confirmShareable(OptionsState& state, MenuPortHost& host)
{
    AssetExports& exports = *host.assetExports();
    const ExportStatus status = exports.status();
    // A working export is dealt with before anything else: the shareable copy itself is cancelled,
    // another kind is left alone, and in both cases the replace question keeps its state.
    if (isWorking(status)) {
        if (status.kind != ExportKind::ShareableCopy)
            return ModsAction::Nothing;
        exports.cancel();
        return ModsAction::Rebuild;
    }
    const ModsReport report = host.modsReport();
    const std::optional<size_t> chosen = findChosenExpansion(report, state.settings);
    // A true answer makes the row say that a copy exists and ask for a second Confirm. That
    // Confirm passes the flag back as leave to replace, and the new answer overwrites it. The old
    // flag is read before the assignment, and with no chosen expansion the flag becomes false.
    state.modsShareableReplacePending =
        chosen && exports.makeShareable(report.entries[*chosen].folderName, state.modsShareableReplacePending);
    return ModsAction::Rebuild;
}

ModsAction confirmExampleScenes(OptionsState& state, MenuPortHost& host)
{
    // Must be worked out before the next line overwrites the result. The first Confirm passes
    // false; if the answer was AlreadyThere, the following Confirm passes true.
    const bool replace =
        state.modsExampleResultShown && state.modsExampleResult == static_cast<u8>(ExampleCopy::AlreadyThere);
    state.modsExampleResult = static_cast<u8>(host.copyExampleScenes(replace));
    state.modsExampleResultShown = true;
    return ModsAction::Rebuild;
}

/// Where the device content rows start: after the Balance rows and the page's own.
s32 modsRowsEnd(const OptionsState& state, const MenuPortHost& host)
{
    return kBalanceRows +
           static_cast<s32>(listModsRows(host.modsReport(), settingsOf(state), ModsServices::of(host)).size());
}

/// Confirm on one of the device content rows, counted from their header.
ModsAction confirmDeviceRow(OptionsState& state, const MenuPortHost& host, s32 row)
{
    // confirmModsRow sends every row outside the list here, Balance rows included, and the
    // comparison with `first` turns those away. With seven listed rows `first` is 13, so page row
    // 15 reaches the device page as row 2.
    const s32 first = modsRowsEnd(state, host);
    if (!state.deviceContentPage || row < first)
        return ModsAction::Nothing;
    return state.deviceContentPage->confirm(row - first) ? ModsAction::Rebuild : ModsAction::Nothing;
}

} // namespace

ModsServices ModsServices::of(const MenuPortHost& host)
{
    return {.assetExports = host.assetExports() != nullptr,
            .deviceFiles = host.deviceFiles() != nullptr,
            .exampleScenes = host.hasExampleScenes()};
}

// The order of the pushes is the order on the page, and drawing, cursor and commands all count by
// it. Its result depends on the arguments alone, so equal arguments give equal lists.
std::vector<ModsRow> listModsRows(const ModsReport& report, const PlayerSettings& settings, ModsServices services)
{
    std::vector<ModsRow> rows;
    const bool desktopExports = services.assetExports && !services.deviceFiles;
    if (services.assetExports) {
        rows.push_back({ModsHeader});
        // With the device's own files the external assets switch stands on this page; otherwise
        // the row is the entry that opens the Export page.
        rows.push_back({services.deviceFiles ? ExternalAssets : Assets});
    } else if (report.quillmarkFound || report.italianFound) {
        rows.push_back({ModsHeader});
    }
    if (report.quillmarkFound)
        rows.push_back({Quillmark});
    if (report.italianFound)
        rows.push_back({Italian});
    // Returns before the Disc 2 header when there is no expansion to list and no action to offer,
    // so the header doesn't stand over an empty use. Any single entry, even an unplayable one, is
    // enough to show the group.
    if (!services.exampleScenes && !desktopExports && report.entries.empty())
        return rows;
    rows.push_back({Disc2Header});
    rows.push_back({Expansions});
    const bool expansionsOn = settings.mods.disc2Expansions;
    if (expansionsOn) {
        if (!playableEntries(report).empty())
            rows.push_back({ExpansionChooser});
        // A playable entry without files for another disc gets no row of its own and is reached
        // through the chooser. One with such files appears in both places. `k` is stored so that
        // expansionRow can find the entry again.
        for (size_t k = 0; k < report.entries.size(); ++k) {
            const ModListEntry& entry = report.entries[k];
            if (!isPlayable(entry))
                rows.push_back({UnplayableExpansion, k});
            else if (entry.fileCount != 0)
                rows.push_back({OtherDiscExpansion, k});
        }
    }
    if (desktopExports)
        rows.push_back({ExportDisc2});
    if (desktopExports && expansionsOn && findChosenExpansion(report, settings))
        rows.push_back({MakeShareable});
    if (services.exampleScenes)
        rows.push_back({ExtractExampleScenes});
    return rows;
}

// A name match ends the search at once, while the first playable entry is remembered on the way. A
// saved name whose entry can't be played is skipped like any other, so it also falls back to the
// first playable one; the setting itself isn't rewritten.
std::optional<size_t> findChosenExpansion(const ModsReport& report, const PlayerSettings& settings)
{
    std::optional<size_t> first;
    for (size_t k = 0; k < report.entries.size(); ++k) {
        const ModListEntry& entry = report.entries[k];
        if (!isPlayable(entry))
            continue;
        if (entry.folderName == settings.mods.disc2Expansion)
            return k;
        if (!first)
            first = k;
    }
    return first;
}

HelpLines disc2ExportHelp(ExportState state)
{
    switch (state) {
    case ExportState::Working:
        return copyHelpLines("Writing Disc 2's files.", "Confirm stops after this", "step. Finished files stay.");
    case ExportState::Done:
        return copyHelpLines("In Mods: Disc 2 (export).", "Edit a file, then restart", "Corvath to play it.");
    case ExportState::Failed:
        return copyHelpLines("Couldn't finish the export.", "Check space and permissions.",
                             "Details are in the game log.");
    case ExportState::Unavailable: return copyHelpLines("Needs Disc 2 in the Games", "folder.", "");
    default: break;
    }
    return copyHelpLines("Writes Disc 2's scripts and", "text to edit as an expansion.", "Existing files are kept.");
}

HelpLines shareableCopyHelp(bool replacePending, std::string_view copyName, std::string_view expansionName,
                            ExportState state)
{
    // The question goes before the export's state, since that state may still be Done or Failed
    // from an earlier run and its text would hide what the next Confirm does.
    if (replacePending)
        return copyHelpLines("Its copy is in Mods already.", "Confirm again to replace it.", "");
    switch (state) {
    case ExportState::Working:
        return copyHelpLines("Copying what you changed.", "Confirm stops after this", "step. Nothing is written yet.");
    case ExportState::Done: {
        const std::string_view arguments[] = {copyName};
        return formatHelpLines(Lines{"{}", "is in Mods: share that", "folder. Restart to try it."}, arguments);
    }
    case ExportState::Failed:
        return copyHelpLines("Couldn't make the copy. The", "game log names the file", "and why.");
    case ExportState::Unavailable: return copyHelpLines("Needs a disc in the Games", "folder.", "");
    default: break;
    }
    const std::string_view arguments[] = {expansionName};
    return formatHelpLines(Lines{"{}", "copied with only what you", "changed, for others to play."}, arguments);
}

OptionRow makeExportJobRow(const ExportStatus& status, ExportKind kind, std::string_view label,
                           const ExportHelpMaker& help)
{
    // The status describes one export at a time. If it is of another kind, this row counts as
    // Ready: it shows the plain description and no progress. While that other export works the row
    // is a notice, and it can be chosen again once the work ends.
    const bool own = status.kind == kind;
    const ExportState state = own ? status.state : ExportState::Ready;
    OptionRow row{.label = std::string(label), .help = help(state)};
    if (state != ExportState::Ready)
        row.value = exportProgressText({.state = state, .kind = kind, .done = status.done, .total = status.total});
    row.isNotice = !own && isWorking(status);
    return row;
}

void buildModsRows(OptionsState& state, MenuPortHost& host)
{
    // One report serves both the list and the drawing, because each ModsRow::entry is an index
    // into the report it was listed from.
    const ModsReport report = host.modsReport();
    for (const ModsRow& row : listModsRows(report, state.settings, ModsServices::of(host)))
        state.rows.push_back(modsRow(state, host, row, report));
    if (!state.deviceContentPage)
        return;
    // Taken after the page's own rows and before the device's, this is the position that
    // pollModsDeviceRows measures later changes against.
    state.modsDeviceRowsStart = static_cast<s32>(state.rows.size());
    for (OptionRow& row : state.deviceContentPage->buildRows())
        state.rows.push_back(std::move(row));
}

s32 modsStartRow(const OptionsState& state, const MenuPortHost& host)
{
    const std::vector<ModsRow> list = listModsRows(host.modsReport(), state.settings, ModsServices::of(host));
    // The order here is the preference, not the order on the page, where Expansions stands above
    // the chooser. For the list ModsHeader, Assets, Disc2Header, Expansions, ExpansionChooser the
    // answer is 6 + 4 = 10, and without the chooser 6 + 3 = 9.
    for (const ModsRowKind wanted : {ExpansionChooser, Expansions}) {
        const auto at = std::find_if(list.begin(), list.end(), [&](const ModsRow& row) { return row.kind == wanted; });
        if (at != list.end())
            return kBalanceRows + static_cast<s32>(at - list.begin());
    }
    return 0;
}

ModsAction changeModsRow(OptionsState& state, const MenuPortHost& host, s32 row, s32 step)
{
    const std::optional<ModsRow> at = modsRowAt(state, host, row);
    if (!at)
        return ModsAction::Nothing;
    // A switch ignores the direction: left and right both flip it. Quillmark and Italian are
    // turned on and off this way, as Confirm opens their own options instead.
    if (bool* setting = switchOf(state.settings, at->kind))
        return flip(*setting) ? ModsAction::SettingsChanged : ModsAction::Nothing;
    if (at->kind == ExpansionChooser)
        return stepChooser(state, host.modsReport(), step);
    return ModsAction::Nothing;
}

ModsAction confirmModsRow(OptionsState& state, MenuPortHost& host, s32 row)
{
    const std::optional<ModsRow> at = modsRowAt(state, host, row);
    if (!at)
        return confirmDeviceRow(state, host, row);
    switch (at->kind) {
    case Assets: return ModsAction::OpenExportPage;
    case ExternalAssets:
    case Expansions:
        return flip(*switchOf(state.settings, at->kind)) ? ModsAction::SettingsChanged : ModsAction::Nothing;
    case Quillmark: return ModsAction::OpenQuillmark;
    case Italian: return ModsAction::OpenItalian;
    // Safe to dereference for the same reason as in modsRow: the row was just found in a list made
    // with the host's present services.
    case ExportDisc2: return confirmDisc2Export(*host.assetExports());
    case MakeShareable: return confirmShareable(state, host);
    case ExtractExampleScenes: return confirmExampleScenes(state, host);
    default: break;
    }
    return ModsAction::Nothing;
}

bool pollModsDeviceRows(OptionsState& state, MenuPortHost& host)
{
    DeviceContentPage* device = state.deviceContentPage.get();
    if (!device)
        return false;
    // The device is polled first on each call; the row count is compared when the poll reports
    // nothing new, to catch mods that appeared or went away above the device rows.
    if (!device->poll() && modsRowsEnd(state, host) == state.modsDeviceRowsStart)
        return false;
    if (const std::optional<DeviceJobResult> added = device->takeLastResult()) {
        bool& setting =
            added->kind == kContentModResult ? state.settings.mods.quillmark.enabled : state.settings.assets.external;
        // The settings are handed to the host only when the switch was off, so adding a second
        // file of the same sort doesn't apply them again.
        if (!setting) {
            setting = true;
            host.applySettings(state.settings);
        }
    }
    // modsDeviceRowsStart still holds the value of the last build. If it is 13 and the rows above
    // now end at 15, a cursor on 14 moves to 16. The caller has to rebuild after a true answer:
    // that renews the start, and without it the next poll would shift the cursor again.
    if (state.cursorRow >= state.modsDeviceRowsStart)
        state.cursorRow += modsRowsEnd(state, host) - state.modsDeviceRowsStart;
    return true;
}

bool pollModsExports(const OptionsState& state, const MenuPortHost& host)
{
    const AssetExports* exports = host.assetExports();
    // With device files no export row is listed, so building doesn't renew the stored revision,
    // and comparing it could ask for a rebuild at every poll.
    if (!exports || host.deviceFiles())
        return false;
    return exports->status().revision != state.modsExportRevision;
}

} // namespace corvath
