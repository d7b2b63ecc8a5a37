/*
 * Turns one command a frame into changes of the shared OptionsState and of the host's settings.
 * open fills the state and builds the rows; after that, each frame followHost takes in outside
 * changes and handleCommand routes the command by what is shown, trying the special pages and rows
 * before the general option pages. The cursor and scroll position are indices into the rows last
 * built, so a change is followed by a rebuild, which also raises the generation that the screen
 * compares. close comes last, as it wipes the state.
 */
#include "options/hub/OptionsHub.h"

#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"
#include "mapmods/documents/WayBackDocument.h"
#include "menu/base/MenuServices.h"
#include "options/hub/AssetsPage.h"
#include "options/hub/HostOffers.h"
#include "options/mods/ModsPage.h"
#include "options/pages/Disc2Row.h"
#include "options/pages/OptionPages.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u16 kAssignedCue = 2;
constexpr u16 kCancelledCue = 3;
constexpr u16 kRefusedCue = 4;
/// Display, Sound, Camera, Fixes, the Controls page and Modding; the saves manager adds one.
constexpr s32 kPagesWithControls = 6;
// Page numbers count from 0. Without a Controls page the saves manager or Modding takes number 4,
// so the number alone does not identify this page.
constexpr s32 kControlsPage = 4;
// isOnDisc2Row takes the second row of the Fixes page for this one, so the page itself must have
// exactly one row before it.
constexpr s32 kDisc2Row = 1;

bool isSelectable(const std::vector<OptionRow>& rows, s32 row)
{
    return row >= 0 && row < static_cast<s32>(rows.size()) && rows[static_cast<size_t>(row)].isSelectable();
}

/// The first selectable row from `from` on, in `direction`; none when there is none.
std::optional<s32> nextSelectable(const std::vector<OptionRow>& rows, s32 from, s32 direction)
{
    // The start row itself is tested, so a caller moving on passes the cursor plus the direction.
    // A start outside the rows ends the search at once, and a direction of 0 must not be passed,
    // since the loop would not advance.
    for (s32 row = from; row >= 0 && row < static_cast<s32>(rows.size()); row += direction) {
        if (isSelectable(rows, row))
            return row;
    }
    return std::nullopt;
}

s32 rowCount(const OptionsState& state)
{
    return static_cast<s32>(state.rows.size());
}

} // namespace

void OptionsHub::open(bool startOnLastPage)
{
    // Wipes an earlier session first, so that the optional pages exist only if this opener
    // provides for them.
    resetOptionsState();
    state.settings = host_.settings();
    state.displayChoices = displayChoicesOf(host_.displayModes());
    state.voiceAvailability = voiceAvailabilityOf(host_.modSummary());
    state.deviceFilesPresent = host_.deviceFiles() != nullptr;
    if (opener_.saveFolder && opener_.saveTitles)
        state.savesPage = std::make_unique<SavesPage>(*opener_.saveFolder, *opener_.saveTitles, host_.deviceFiles());
    if (opener_.keys)
        state.controlsPage = std::make_unique<ControlsPage>(*opener_.keys, opener_.faceSwap);
    if (DeviceFiles* deviceFiles = host_.deviceFiles())
        state.deviceContentPage = std::make_unique<DeviceContentPage>(*deviceFiles);
    if (!startOnLastPage) {
        rebuildAndHomeOptionCursor(true);
        return;
    }
    // The page count depends on the saves and Controls pages, so it is right only once they have
    // been created above.
    state.pageNumber = optionPageCount() - 1;
    rebuildOptionRows();
    state.cursorRow = modsStartRow(state, host_);
    // Puts the start row last in view where it can: row 9 of 12 gives a top of 3. With seven rows
    // or fewer the upper limit is 0.
    state.scrollTop =
        std::clamp(state.cursorRow - (kVisibleRows - 1), 0, std::max(rowCount(state), kVisibleRows) - kVisibleRows);
}

void OptionsHub::close()
{
    // No settings are passed, because applySettings has already handed each edit to the host.
    host_.saveSettings();
    resetOptionsState();
}

s32 OptionsHub::optionPageCount() const
{
    // Both optional pages make 7, neither makes 5.
    return kPagesWithControls - (state.controlsPage ? 0 : 1) + (state.savesPage ? 1 : 0);
}

bool OptionsHub::isOnControlsPage() const
{
    return state.controlsPage && state.pageNumber == kControlsPage && !state.subpageOpen && !state.exportPageOpen;
}

bool OptionsHub::isOnSavesPage() const
{
    return state.savesPage && !state.exportPageOpen && state.pageNumber == optionPageCount() - 2;
}

OptionPageKind OptionsHub::shownKind() const
{
    if (state.subpageOpen)
        return state.subpageKind;
    // Modding is found by its place at the end, because the optional pages shift its number. The
    // earlier numbers are cast as they stand, so the order of the kinds must match the order of
    // the pages.
    if (isOnLastOptionPage())
        return OptionPageKind::Modding;
    return static_cast<OptionPageKind>(state.pageNumber);
}

void OptionsHub::rebuildOptionRows()
{
    // Raised ahead of the early returns, so that the screen notices a rebuild of whichever page is
    // shown.
    ++rowsGeneration_;
    if (state.exportPageOpen && host_.assetExports()) {
        rebuildAssetRows(state, *host_.assetExports());
        return;
    }
    if (isOnSavesPage()) {
        state.pageTitle = state.savesPage->title();
        state.rows = state.savesPage->buildRows();
        return;
    }
    if (isOnControlsPage()) {
        state.pageTitle = "Controls";
        state.rows = buildControlsRows(*state.controlsPage, state.settings.controls);
        return;
    }
    const OptionPageKind kind = shownKind();
    const OptionPageContext context = state.pageContext();
    state.pageTitle = std::string(optionPageName(kind));
    state.rows.clear();
    const s32 count = optionPageRowCount(kind, context);
    for (s32 row = 0; row < count; ++row)
        state.rows.push_back(buildOptionPageRow(kind, row, state.settings, state.customFixesChosen, context));
    if (kind == OptionPageKind::Fixes && !state.subpageOpen && opener_.game &&
        showsDisc2Row(opener_.expansionChangesAnything, opener_.openedFromPlay, *opener_.game, state))
        state.rows.push_back(buildDisc2Row(state));
    // Added after the Balance rows, because isOnModsRows tells the two groups apart by index
    // alone.
    if (kind == OptionPageKind::Modding)
        buildModsRows(state, host_);
}

void OptionsHub::rebuildAndHomeOptionCursor(bool home)
{
    rebuildOptionRows();
    const s32 count = rowCount(state);
    // Homing falls back to row 0 when the list is shorter than two rows or has nothing selectable.
    if (home) {
        state.scrollTop = 0;
        state.cursorRow = count < 2 ? 0 : nextSelectable(state.rows, 0, 1).value_or(0);
    }
    // The rebuild may have shortened the list: a cursor on 9 with 6 rows left goes to 5, and an
    // empty list gives 0.
    state.cursorRow = std::clamp(state.cursorRow, 0, std::max(count - 1, 0));
}

bool OptionsHub::isOnDisc2Row() const
{
    return shownKind() == OptionPageKind::Fixes && !state.subpageOpen && state.cursorRow == kDisc2Row &&
           rowCount(state) > kDisc2Row;
}

bool OptionsHub::isOnModsRows() const
{
    return !state.subpageOpen && !state.exportPageOpen && isOnLastOptionPage() && state.cursorRow >= kBalanceRowCount;
}

bool OptionsHub::actOnMods(ModsAction action)
{
    switch (action) {
    // False without a rebuild; when this came from Confirm, handleCommand answers it with the
    // refused cue.
    case ModsAction::Nothing: return false;
    case ModsAction::SettingsChanged: applySettings(); break;
    case ModsAction::Rebuild: break;
    case ModsAction::OpenExportPage:
        // Set before the rebuild, which picks the export rows by this flag.
        state.exportPageOpen = true;
        // Stored before the rebuild sends the cursor home, so that Cancel can return to this row.
        state.savedRow = state.cursorRow;
        rebuildAndHomeOptionCursor(true);
        return true;
    case ModsAction::OpenQuillmark: openSubpage(OptionPageKind::Quillmark); return true;
    case ModsAction::OpenItalian: openSubpage(OptionPageKind::Italian); return true;
    }
    rebuildAndHomeOptionCursor(false);
    return true;
}

void OptionsHub::applySettings()
{
    host_.applySettings(state.settings);
}

template <typename Operation>
bool OptionsHub::editControls(Operation operation)
{
    // Compared afterwards, so the host hears only of a real change to the controls; the rows are
    // rebuilt either way. Callers must already be on the Controls page, as its pointer is not
    // tested here.
    const ControlSettings before = state.settings.controls;
    const bool result = operation(*state.controlsPage, state.settings.controls);
    if (state.settings.controls != before)
        applySettings();
    rebuildOptionRows();
    return result;
}

bool OptionsHub::changeOptionValue(s32 direction)
{
    // Tested first because the export page covers the Modding page, whose number stays in the
    // state beneath it.
    if (state.exportPageOpen)
        return toggleAssetSwitch(state, host_);
    if (isOnControlsPage())
        return editControls([&](ControlsPage& page, ControlSettings& controls) {
            return page.adjustRow(state.cursorRow, direction, controls);
        });
    if (isOnModsRows())
        return actOnMods(changeModsRow(state, host_, state.cursorRow, direction));
    if (isOnSavesPage()) {
        if (!state.savesPage->adjust(state.cursorRow, direction))
            return false;
        rebuildAndHomeOptionCursor(false);
        return true;
    }
    // This row is appended by the hub and is not one of the page's own, so it must not reach
    // changeOptionPageRow.
    if (isOnDisc2Row())
        return false;
    if (!changeOptionPageRow(shownKind(), state.cursorRow, direction, state.settings, state.customFixesChosen,
                             state.pageContext()))
        return false;
    applySettings();
    rebuildAndHomeOptionCursor(false);
    return true;
}

void OptionsHub::rebuildAfterSavesPage(s32 changeCounterBefore)
{
    // The caller reads the counter before its operation. A counter that has moved sends the cursor
    // home; otherwise the cursor keeps its row.
    rebuildAndHomeOptionCursor(state.savesPage->changeCounter() != changeCounterBefore);
}

bool OptionsHub::confirmOption()
{
    if (state.exportPageOpen) {
        const bool handled = activateAssetRow(state, host_) != 0;
        // The rows were built anew, and the screen must show them: a started export's row now cancels it, and a
        // cancelled one's row starts it again, though the status may not change again for the page to follow.
        if (handled)
            ++rowsGeneration_;
        return handled;
    }
    if (isOnSavesPage()) {
        const s32 before = state.savesPage->changeCounter();
        if (!state.savesPage->confirm(state.cursorRow))
            return false;
        rebuildAfterSavesPage(before);
        return true;
    }
    if (isOnControlsPage())
        return editControls(
            [&](ControlsPage& page, ControlSettings& controls) { return page.activateRow(state.cursorRow, controls); });
    if (isOnDisc2Row()) {
        if (!opener_.game)
            return false;
        const std::optional<StartPoint> wayBack =
            opener_.expansionWayBack ? findWayBack(*opener_.expansionWayBack, *opener_.game) : std::nullopt;
        const Disc2Confirm result = confirmDisc2Row(state, *opener_.game, wayBack);
        if (result == Disc2Confirm::Refused)
            return false;
        // Only remembered here: handleCommand turns it into a close, and the screen asks for it
        // again once the hub is closed.
        leavesForWayBack_ = result == Disc2Confirm::SwitchedAndLeaving;
        rebuildAndHomeOptionCursor(false);
        return true;
    }
    if (isOnModsRows())
        return actOnMods(confirmModsRow(state, host_, state.cursorRow));
    // Only the general pages' own rows come this far; the export, saves, Controls, Disc 2 and Mods
    // rows have all returned above.
    switch (confirmOptionPageRow(shownKind(), state.cursorRow, state.settings, state.customFixesChosen,
                                 state.pageContext())) {
    case OptionConfirm::OpenCustomFixes: openSubpage(OptionPageKind::CustomFixes); return true;
    case OptionConfirm::OpenCrtFilter: openSubpage(OptionPageKind::CrtFilter); return true;
    case OptionConfirm::SettingsReset:
        applySettings();
        rebuildAndHomeOptionCursor(false);
        return true;
    case OptionConfirm::Nothing: break;
    }
    return false;
}

void OptionsHub::openSubpage(OptionPageKind kind)
{
    state.subpageKind = kind;
    state.subpageOpen = true;
    // The export page uses the same field. The two are never open together: the export page
    // handles Confirm itself, and isOnModsRows is false inside a subpage.
    state.savedRow = state.cursorRow;
    rebuildAndHomeOptionCursor(true);
}

bool OptionsHub::turnOptionPage(s32 direction)
{
    // In a subpage, on the export page or in a saves mode other than the list, L1 and R1 scroll
    // the rows by a whole view instead of turning the page.
    const bool savesPageBrowsing = isOnSavesPage() && state.savesPage->mode() != SavesPageMode::List;
    if (!state.subpageOpen && !state.exportPageOpen && !savesPageBrowsing) {
        const s32 count = optionPageCount();
        // Adding the count keeps the remainder from going negative: from page 0 of 7, a step of -1
        // gives 6.
        state.pageNumber = (state.pageNumber + direction + count) % count;
        // Open questions and results belong to the page being left, and must be dropped before the
        // rebuild reads them.
        state.customFixesChosen = false;
        state.disc2SwitchAsked = false;
        state.modsExampleResultShown = false;
        state.modsShareableReplacePending = false;
        if (state.deviceContentPage)
            state.deviceContentPage->clearSelection();
        rebuildAndHomeOptionCursor(true);
        return true;
    }
    const s32 count = rowCount(state);
    // Stops at the last full view: with 20 rows, a step down from 7 would give 14 and is held at
    // 13.
    state.scrollTop = std::clamp(state.scrollTop + kVisibleRows * direction, 0, std::max(count - kVisibleRows, 0));
    // Searches downwards only; if nothing from the new top on can be selected, the cursor rests on
    // the top row.
    state.cursorRow = nextSelectable(state.rows, state.scrollTop, 1).value_or(state.scrollTop);
    return true;
}

bool OptionsHub::backOutOfOptions()
{
    // The saves page first undoes a step of its own. When it has none left, control falls through
    // to false and the Options close.
    if (isOnSavesPage() && state.savesPage->back()) {
        rebuildAndHomeOptionCursor(true);
        return true;
    }
    if (state.exportPageOpen) {
        state.exportPageOpen = false;
    } else if (state.subpageOpen) {
        state.subpageOpen = false;
        state.customFixesChosen = false;
    } else {
        return false;
    }
    // Rebuilt after the flag is cleared, so that the saved row again indexes the list it was taken
    // from. The top of 0 is only a start, since handleCommand ends by scrolling to the cursor.
    rebuildOptionRows();
    state.scrollTop = 0;
    state.cursorRow = state.savedRow;
    return true;
}

bool OptionsHub::editOptionBinding(bool swap)
{
    if (!isOnControlsPage())
        return false;
    return editControls([&](ControlsPage& page, ControlSettings& controls) {
        return swap ? page.swapBindings(state.cursorRow, controls) : page.clearBinding(state.cursorRow, controls);
    });
}

u16 OptionsHub::captureOptionKey()
{
    ControlsPage& page = *state.controlsPage;
    // Stops at the first key that counts; later keys are not taken in this call.
    while (const std::optional<CapturedKey> key = page.source().nextCapturedKey()) {
        const ControlSettings before = state.settings.controls;
        const CaptureResult result = page.takeCapturedKey(*key, state.settings.controls);
        if (result == CaptureResult::Ignored)
            continue;
        if (state.settings.controls != before)
            applySettings();
        // The captured key may still be held and would otherwise be read as a command in the next
        // frames.
        state.waitForRelease = true;
        rebuildOptionRows();
        return result == CaptureResult::Assigned    ? kAssignedCue
               : result == CaptureResult::Cancelled ? kCancelledCue
                                                    : kRefusedCue;
    }
    return 0;
}

OptionsStep OptionsHub::stepCapture()
{
    OptionsStep step{.soundCue = captureOptionKey()};
    // Ticked after the keys are read, so a key arriving in the same frame is handled first. If the
    // tick reports an end, its cue replaces the one from the keys.
    if (state.controlsPage->tickCapture()) {
        step.soundCue = kCancelledCue;
        rebuildOptionRows();
    }
    return step;
}

void OptionsHub::moveCursor(s32 direction)
{
    if (const std::optional<s32> row = nextSelectable(state.rows, state.cursorRow + direction, direction))
        state.cursorRow = *row;
}

void OptionsHub::scrollToCursor()
{
    const s32 cursor = state.cursorRow;
    const bool headerAbove =
        cursor > 0 && cursor - 1 < rowCount(state) && state.rows[static_cast<size_t>(cursor - 1)].isHeader;
    // The uppermost row that must stay in view.
    const s32 keep = headerAbove ? cursor - 1 : cursor;
    // Three limits in turn: no lower than the kept row, no more than six rows above the cursor, no
    // further than the last full view. With 12 rows, cursor 9 and top 0, the top becomes 3. With
    // cursor 2 under a header and top 3, it becomes 1.
    s32 top = std::min(state.scrollTop, keep);
    top = std::max(top, cursor - (kVisibleRows - 1));
    top = std::min(top, std::max(rowCount(state), kVisibleRows) - kVisibleRows);
    state.scrollTop = std::max(top, 0);
}

bool OptionsHub::followHost()
{
    bool redraw = false;
    // applySettings hands over the whole settings, so a stale flag here would undo the host's
    // change at the next edit.
    const bool fullScreen = host_.settings().display.fullScreen;
    if (fullScreen != state.settings.display.fullScreen) {
        state.settings.display.fullScreen = fullScreen;
        rebuildAndHomeOptionCursor(false);
        redraw = true;
    }
    if (AssetExports* exports = host_.assetExports(); exports && state.exportPageOpen) {
        // Called on the left of the operator so that it runs even when a redraw is already due. It
        // does not raise the generation, so its result must reach the screen through this return
        // value.
        redraw = refreshAssetRows(state, *exports) || redraw;
    } else if (isOnLastOptionPage() && !state.subpageOpen &&
               (pollModsDeviceRows(state, host_) || pollModsExports(state, host_))) {
        rebuildAndHomeOptionCursor(false);
        redraw = true;
    }
    const VoiceAvailability voices = voiceAvailabilityOf(host_.modSummary());
    if (voices != state.voiceAvailability) {
        state.voiceAvailability = voices;
        rebuildAndHomeOptionCursor(false);
        redraw = true;
    }
    // The poll stands first for the same reason: a redraw already due must not skip it.
    return pollSavesPage() || redraw;
}

bool OptionsHub::pollSavesPage()
{
    if (!isOnSavesPage())
        return false;
    const s32 before = state.savesPage->changeCounter();
    if (!state.savesPage->pollDevice())
        return false;
    rebuildAfterSavesPage(before);
    return true;
}

void OptionsHub::followCursorMove(s32 before)
{
    // Messages, selections and unanswered questions belong to the row they arose on, so leaving
    // that row drops them and rebuilds the rows without them.
    if (state.cursorRow == before)
        return;
    if (isOnSavesPage()) {
        state.savesPage->clearMessage();
        rebuildOptionRows();
    } else if (isOnControlsPage()) {
        state.controlsPage->clearMessage();
        rebuildOptionRows();
    } else if (state.deviceContentPage && isOnLastOptionPage() && !state.subpageOpen && !state.exportPageOpen) {
        state.deviceContentPage->clearSelection();
        rebuildOptionRows();
    } else {
        state.disc2SwitchAsked = false;
        rebuildOptionRows();
    }
    // Cleared whichever branch ran. The rebuild above still saw these flags set, so another is
    // needed.
    if (state.modsExampleResultShown || state.modsShareableReplacePending) {
        state.modsExampleResultShown = state.modsShareableReplacePending = false;
        rebuildOptionRows();
    }
}

OptionsStep OptionsHub::handleCommand(OptionsCommand command, u16 heldButtons)
{
    if (isOnControlsPage()) {
        // During a capture the command is not looked at, since the same press may be the key to
        // bind.
        if (state.controlsPage->capturing())
            return stepCapture();
        if (state.controlsPage->followDevice())
            rebuildOptionRows();
    }
    if (state.waitForRelease) {
        // The first frame with nothing held ends the wait, and that frame's command already
        // counts.
        state.waitForRelease = heldButtons != 0;
        if (state.waitForRelease)
            return {};
    }
    const s32 before = state.cursorRow;
    OptionsStep step;
    switch (command) {
    case OptionsCommand::Right: changeOptionValue(1); break;
    case OptionsCommand::Left: changeOptionValue(-1); break;
    case OptionsCommand::Down: moveCursor(1); break;
    case OptionsCommand::Up: moveCursor(-1); break;
    case OptionsCommand::Confirm:
        if (!confirmOption())
            step.soundCue = kRefusedCue;
        step.close = leavesForWayBack_;
        break;
    case OptionsCommand::Cancel: step.close = !backOutOfOptions(); break;
    case OptionsCommand::R1: turnOptionPage(1); break;
    case OptionsCommand::L1: turnOptionPage(-1); break;
    case OptionsCommand::Clear:
    case OptionsCommand::Swap:
        // Away from the Controls page these commands do nothing and give no refused cue.
        if (isOnControlsPage() && !editOptionBinding(command == OptionsCommand::Swap))
            step.soundCue = kRefusedCue;
        break;
    case OptionsCommand::None: break;
    }
    if (step.close)
        return step;
    // Comes before the scrolling, because its rebuild can change the row count that limits the
    // scroll top.
    followCursorMove(before);
    scrollToCursor();
    return step;
}

} // namespace corvath
