/*
 * Builds the rows from one reading of the export status and stores that reading's revision with
 * them, which is how the per-frame refresh knows whether they are stale. Confirm first tries the
 * row as a switch and only then as an export.
 */
#include "options/hub/AssetsPage.h"

#include "menu/base/AssetExports.h"
#include "menu/base/MenuServices.h"
#include "options/OptionsState.h"
#include "options/exports/ExportRows.h"

namespace corvath {

void rebuildAssetRows(OptionsState& state, const AssetExports& exports)
{
    const ExportStatus status = exports.status();
    state.exportPageRevision = status.revision;
    state.pageTitle = "Assets";
    state.rows = buildExportRows(state.settings, status);
}

bool refreshAssetRows(OptionsState& state, const AssetExports& exports)
{
    if (exports.status().revision == state.exportPageRevision)
        return false;
    rebuildAssetRows(state, exports);
    return true;
}

bool toggleAssetSwitch(OptionsState& state, MenuPortHost& host)
{
    bool* setting = exportSwitch(state.settings, state.cursorRow);
    if (!setting || !host.assetExports())
        return false;
    *setting = !*setting;
    host.applySettings(state.settings);
    rebuildAssetRows(state, *host.assetExports());
    return true;
}

u8 activateAssetRow(OptionsState& state, MenuPortHost& host)
{
    // Fails on a row without a switch, which then falls through to the export kinds.
    if (toggleAssetSwitch(state, host))
        return 1;
    const std::optional<ExportKind> kind = exportKindOfRow(state.cursorRow);
    AssetExports* exports = host.assetExports();
    if (!kind || !exports)
        return 0;
    const ExportStatus status = exports->status();
    if (status.state == ExportState::Working) {
        // While an export is working, another kind's row is refused; only its own row cancels it.
        if (status.kind != *kind)
            return 0;
        exports->cancel();
        rebuildAssetRows(state, *exports);
        return 1;
    }
    const bool started = exports->start(*kind);
    // Built again even when the start was refused, so rows and stored revision match the status
    // after the attempt.
    rebuildAssetRows(state, *exports);
    return started ? 1 : 0;
}

} // namespace corvath
