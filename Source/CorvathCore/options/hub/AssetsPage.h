// The Options' "Assets" page, which stands in for the rows when the Mods page's "Assets" row is confirmed: its rows
// are built afresh whenever the export's state moves on, its switches go to the Menu's host at once, and its four
// action rows start or cancel an export.
#pragma once

#include "base/Types.h"

namespace corvath {

class AssetExports;
class MenuPortHost;
struct OptionsState;

/// Needs the host's exports: the page is offered only with them.
void rebuildAssetRows(OptionsState& state, const AssetExports& exports);
/// True when the export moved on since the last build, which has been made again.
bool refreshAssetRows(OptionsState& state, const AssetExports& exports);
/// Left and right: only the eight switches change.
bool toggleAssetSwitch(OptionsState& state, MenuPortHost& host);
/// Confirm: 1 when the row acted; on an export row, whether the export started.
u8 activateAssetRow(OptionsState& state, MenuPortHost& host);

} // namespace corvath
