// The 67 fixes of the released game's behaviour as the Options list them: each under its group, with its title and
// its help, which says what the fix does and, from "Original:" on, what the game as released does instead. The
// table's order groups the rows; it is not the order of the fields in the settings.
#pragma once

#include "kernel/settings/PlayerSettings.h"
#include "options/rows/OptionRow.h"

namespace corvath {

/// The fix's switch inside a settings record.
using FixAccessor = bool* (*)(PlayerSettings&);

struct FixRow {
    std::string_view group;
    std::string_view key;
    OptionHelp help;
    FixAccessor accessor;
};

std::span<const FixRow> fixesTable();

bool isFixOn(const FixRow& fix, const PlayerSettings& settings);

/// Each fix's index into the table, and before the first fix of each group the bitwise NOT of that fix's index:
/// 7 group markers and 67 fixes.
std::span<const s32> customFixesRows();

/// The three choices of the Fixes page's "Bug fixes" row.
enum class FixPreset : u8 {
    /// Every fix on but `fix.gear_shop_model_field_pace`.
    PortEnhancements,
    /// Every fix off.
    Original,
    Custom,
};

/// Custom once the player chose it, else the preset that the fixes match, if any.
FixPreset shownFixPreset(const PlayerSettings& settings, bool customFixesChosen);

/// Writes the preset's fixes; Custom leaves them as they are.
void applyFixPreset(PlayerSettings& settings, FixPreset preset);

} // namespace corvath
