// The page engine: the four calls through which the Options turn the edited settings into a page's rows and a
// player's left, right and Confirm back into settings, for every page body that is built from the settings.
#pragma once

#include "options/OptionsState.h"

namespace corvath {

/// What Confirm on a row asks of the Options.
enum class OptionConfirm : u8 { Nothing, OpenCustomFixes, OpenCrtFilter, SettingsReset };

/// 0 for a kind above Italian.
s32 optionPageRowCount(OptionPageKind kind, const OptionPageContext& context);

/// An empty row for a kind above Italian or a row past the page's end.
OptionRow buildOptionPageRow(OptionPageKind kind, s32 row, const PlayerSettings& settings, bool customFixesChosen,
                             const OptionPageContext& context);

/// Left is -1, right +1. True when the settings changed.
bool changeOptionPageRow(OptionPageKind kind, s32 row, s32 direction, PlayerSettings& settings, bool& customFixesChosen,
                         const OptionPageContext& context);

OptionConfirm confirmOptionPageRow(OptionPageKind kind, s32 row, PlayerSettings& settings, bool customFixesChosen,
                                   const OptionPageContext& context);

} // namespace corvath
