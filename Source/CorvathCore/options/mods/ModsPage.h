// The Mods page: the lower part of the Options' Modding page, below the Balance rows. It lists what the player has
// added to the game (the asset settings and the Export page's entry, the Quillmark and Italian mods when the Mods
// folder holds them, the Disc 2 expansions) and the actions that make or share mods: Export Disc 2, Make shareable
// and Extract example scenes. Everything comes from the Menu's host, asked afresh at each build. With a device's own
// file service the device content rows follow the page's own.
#pragma once

#include "menu/base/AssetExports.h"
#include "menu/base/MenuServices.h"
#include "options/rows/OptionRow.h"

#include <functional>
#include <optional>

namespace corvath {

struct OptionsState;
struct PlayerSettings;

enum class ModsRowKind : u8 {
    ModsHeader,
    Assets,
    ExternalAssets,
    Quillmark,
    Italian,
    Disc2Header,
    Expansions,
    ExpansionChooser,
    /// An expansion that cannot be played.
    UnplayableExpansion,
    /// A playable expansion with files written for another disc.
    OtherDiscExpansion,
    ExportDisc2,
    MakeShareable,
    ExtractExampleScenes,
};
inline constexpr size_t kModsRowKindCount = 13;

struct ModsRow {
    ModsRowKind kind = ModsRowKind::ModsHeader;
    /// The report's entry, for the two kinds of a single expansion.
    size_t entry = 0;

    bool operator==(const ModsRow&) const = default;
};

/// What the host offers besides the report.
struct ModsServices {
    bool assetExports = false;
    bool deviceFiles = false;
    bool exampleScenes = false;

    static ModsServices of(const MenuPortHost& host);
};

std::vector<ModsRow> listModsRows(const ModsReport& report, const PlayerSettings& settings, ModsServices services);

/// The playable entry that `mods.disc2_expansion` names, else the first playable one.
std::optional<size_t> findChosenExpansion(const ModsReport& report, const PlayerSettings& settings);

/// The help of an export row, given the state of its own export.
using ExportHelpMaker = std::function<HelpLines(ExportState)>;
HelpLines disc2ExportHelp(ExportState state);
HelpLines shareableCopyHelp(bool replacePending, std::string_view copyName, std::string_view expansionName,
                            ExportState state);
/// The row of an export that the Mods page starts: its state while it is the last export, passed over by the cursor
/// while another runs.
OptionRow makeExportJobRow(const ExportStatus& status, ExportKind kind, std::string_view label,
                           const ExportHelpMaker& help);

/// Appends the page's rows to the Balance rows, then the device content rows when the Options have them.
void buildModsRows(OptionsState& state, MenuPortHost& host);

/// The row of the expansion chooser, else of "Expansions", counted from the Balance rows; 0 with neither.
s32 modsStartRow(const OptionsState& state, const MenuPortHost& host);

/// What a command on one of the page's rows asks of the Options.
enum class ModsAction : u8 {
    Nothing,
    /// The settings changed: hand them to the host and build the rows again.
    SettingsChanged,
    /// Something outside the settings changed: build the rows again.
    Rebuild,
    OpenExportPage,
    OpenQuillmark,
    OpenItalian,
};

/// Left (-1) or right (+1) on page row `row`, counted with the Balance rows.
ModsAction changeModsRow(OptionsState& state, const MenuPortHost& host, s32 row, s32 step);
ModsAction confirmModsRow(OptionsState& state, MenuPortHost& host, s32 row);
/// True when the export's state moved on since the rows were built, and they must be built again.
bool pollModsExports(const OptionsState& state, const MenuPortHost& host);
/// True when the device's content or job moved on, or the mod rows above it changed in number, and the rows must be
/// built again; what an add job brought in is switched on, and a cursor among the device rows keeps its row.
bool pollModsDeviceRows(OptionsState& state, MenuPortHost& host);

} // namespace corvath
