// The rows of the Options' "Assets" page: the eight switches of the player's files and texture packs, the four
// exports a player starts from the Menu, and the state of the running or last export.
#pragma once

#include "menu/base/AssetExports.h"
#include "options/rows/OptionRow.h"

#include <optional>

namespace corvath {

struct PlayerSettings;

/// Rows 0 to 7 switch settings; 8 to 11 start exports; 12 tells how the last one stands.
inline constexpr s32 kExportRowCount = 13;
inline constexpr s32 kExportSwitchCount = 8;
inline constexpr s32 kExportStatusRow = 12;

std::string_view exportStateName(ExportState state);
/// "30%" of a running export, or "WAV 12/40" of the music's; the state's name when the total is not known yet.
std::string exportProgressText(const ExportStatus& status);

/// The switch of rows 0 to 7; null for the other rows.
bool* exportSwitch(PlayerSettings& settings, s32 row);
/// The export that rows 8 to 11 start.
std::optional<ExportKind> exportKindOfRow(s32 row);

std::vector<OptionRow> buildExportRows(const PlayerSettings& settings, const ExportStatus& status);

} // namespace corvath
