#include "options/exports/ExportRows.h"

#include "base/Strings.h"
#include "kernel/settings/PlayerSettings.h"

#include <algorithm>

namespace corvath {

namespace {

struct SwitchRow {
    OptionHelp help;
    bool* (*field)(PlayerSettings&);
};

const std::array<SwitchRow, kExportSwitchCount>& switchRows()
{
    static const std::array<SwitchRow, kExportSwitchCount> kRows{{
        {{"External assets", {"Loads your files from the", "Assets folder. Everything else", "comes from your discs."}},
         [](PlayerSettings& s) { return &s.assets.external; }},
        {{"Capture textures",
          {"Saves textures as they're", "drawn, for any the export", "misses. Turn off when done."}},
         [](PlayerSettings& s) { return &s.assets.captureTextures; }},
        {{"Pack text", {"Shows a texture pack's", "text and font.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.text; }},
        {{"Pack portraits", {"Shows a texture pack's", "character portraits.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.portraits; }},
        {{"Pack menus/HUD", {"Shows a texture pack's menus,", "windows and battle HUD.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.menusAndHud; }},
        {{"Pack characters", {"Shows a texture pack's", "character sprites.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.characters; }},
        {{"Pack scenery", {"Shows a texture pack's", "maps and backgrounds.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.scenery; }},
        {{"Pack models/FX", {"Shows a texture pack's Gears,", "3D models and effects.", "Off keeps the game's own."}},
         [](PlayerSettings& s) { return &s.assets.packs.modelsAndEffects; }},
    }};
    return kRows;
}

struct ActionRow {
    OptionHelp help;
    ExportKind kind;
};

constexpr std::array<ActionRow, 4> kActionRows{{
    {{"Export textures", {"Saves all textures as PNG", "files to edit. Existing files", "are kept."}},
     ExportKind::Textures},
    {{"Export text", {"Saves the game's text and", "font as files to edit.", "Existing files are kept."}},
     ExportKind::TextAndFont},
    {{"Dump disc assets", {"Copies every file on your", "discs to Assets. Existing", "files are kept."}},
     ExportKind::DiscAssets},
    {{"Export music WAVs",
      {"Saves every song as a WAV", "file. This can take several", "GB. Existing files are kept."}},
     ExportKind::MusicWavs},
}};

constexpr OptionHelp kCancelHelp{"Cancel export",
                                 {"Stops after this step.", "Finished files are kept.", "Start again to resume."}};
constexpr OptionHelp kStatusHelp{
    "Export status", {"Files are in Assets beside", "Games. See Docs/Modding.md", "for formats and editing."}};
constexpr std::array<std::string_view, 3> kFailedHelp{"Couldn't finish the export.", "Check space and permissions.",
                                                      "Details are in the game log."};

constexpr std::string_view kStateNames[] = {"Ready", "Working", "Done", "Cancelled", "Failed", "Unavailable"};

OptionRow actionRow(const ActionRow& action, const ExportStatus& status)
{
    if (status.state != ExportState::Working)
        return makeOptionRow(action.help, {});
    if (status.kind == action.kind)
        return makeOptionRow(kCancelHelp, {});
    OptionRow row = makeOptionRow(action.help, {});
    row.isNotice = true;
    return row;
}

OptionRow statusRow(const ExportStatus& status)
{
    OptionRow row = makeOptionRow(kStatusHelp, exportProgressText(status));
    if (status.state == ExportState::Failed)
        row.help = formatHelpLines(kFailedHelp);
    row.isNotice = true;
    return row;
}

} // namespace

std::string_view exportStateName(ExportState state)
{
    return choiceName(static_cast<size_t>(state), kStateNames);
}

std::string exportProgressText(const ExportStatus& status)
{
    if (status.state != ExportState::Working || status.total == 0)
        return std::string(exportStateName(status.state));
    const u64 done = std::min(status.done, status.total);
    if (status.kind == ExportKind::MusicWavs)
        return concat("WAV ", done, "/", status.total);
    return concat(done * 100 / status.total, "%");
}

bool* exportSwitch(PlayerSettings& settings, s32 row)
{
    if (row < 0 || row >= kExportSwitchCount)
        return nullptr;
    return switchRows()[static_cast<size_t>(row)].field(settings);
}

std::optional<ExportKind> exportKindOfRow(s32 row)
{
    const s32 action = row - kExportSwitchCount;
    if (action < 0 || action >= static_cast<s32>(kActionRows.size()))
        return std::nullopt;
    return kActionRows[static_cast<size_t>(action)].kind;
}

std::vector<OptionRow> buildExportRows(const PlayerSettings& settings, const ExportStatus& status)
{
    std::vector<OptionRow> rows;
    rows.reserve(kExportRowCount);
    // The switches are only read here.
    PlayerSettings& read = const_cast<PlayerSettings&>(settings);
    for (s32 row = 0; row < kExportSwitchCount; ++row)
        addOnOffRow(rows, switchRows()[static_cast<size_t>(row)].help, *exportSwitch(read, row));
    for (const ActionRow& action : kActionRows)
        rows.push_back(actionRow(action, status));
    rows.push_back(statusRow(status));
    return rows;
}

} // namespace corvath
