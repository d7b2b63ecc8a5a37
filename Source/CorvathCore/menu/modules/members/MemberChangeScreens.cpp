// Member Change's screens: the main flow, the selection in window 2, the panels' redraw and the finish.
#include "kernel/state/GameState.h"
#include "menu/modules/TextPalettes.h"
#include "menu/modules/members/MemberChangeModule.h"

namespace corvath {

namespace {

using namespace member_command;

// Window 2 opens at x 120, y 6 and is 184 wide and 200 high.
constexpr s32 kWindow = 2;
constexpr s32 kWindowX = 120;
constexpr s32 kWindowY = 6;
constexpr s32 kWindowWidth = 184;
constexpr s32 kWindowHeight = 200;
constexpr size_t kMovingCursor = 0;
constexpr size_t kPickMark = 1;

} // namespace

// Runs the module's screens in order. The finish comes last because it packs the party that the
// selection stores on leaving.
MenuScreen MemberChangeModule::runMain()
{
    soundCuesOn = 1;
    prepareParty();
    frameParity = 0;
    loadTextPalettes(*this);
    initFadeOverlay();
    windowsOn = 1;
    co_await runSelection();
    co_await runFinish();
}

MenuScreen MemberChangeModule::runSelection()
{
    buildBench();
    openWindow(kWindow, kWindowX, kWindowY, kWindowWidth, kWindowHeight, true, false, LayerLists::kSpriteLayer, false);
    cursorShown = {};
    // The first panels and cursor wait for the window to reach its full size, so no pad command is
    // acted on until then.
    while (!windowTargets[kWindow].grown)
        co_await suspendUntilNextFrame();
    Column column = Party;
    s32 row = 0;
    bool holding = false;
    s32 pickRow = 0;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            redraw = false;
            co_await redrawPanels(0);
        }
        drawCursor(column, row, kMovingCursor);
        const Column other = column == Party ? Bench : Party;
        switch (padCommand) {
        case kRight:
        case kLeft:
            // Sideways moves only go toward the other column: right from the party, left from the
            // bench. While a member is picked up they do nothing, so the partner is chosen from
            // the column opposite the pick.
            if (!holding && padCommand == (column == Party ? kRight : kLeft)) {
                playSoundCue(menu_cue::kMove);
                column = other;
                row = 0;
            }
            break;
        case kDown:
            playSoundCue(menu_cue::kMove);
            // The bench stops at its last row: from kBenchRows - 1, min gives kBenchRows - 2 and
            // the 1 added returns to the same row. The party wraps to row 0 instead.
            row = column == Bench ? std::min(row, kBenchRows - 2) + 1 : (row + 1) % kPartyRows;
            break;
        case kUp:
            if (column == Party) {
                playSoundCue(menu_cue::kMove);
                // Adding kPartyRows - 1 steps back one row without going negative; with three
                // rows, row 0 becomes 2.
                row = (row + kPartyRows - 1) % kPartyRows;
            } else if (row > 0) {
                playSoundCue(menu_cue::kMove);
                --row;
            }
            break;
        case kConfirm:
            if (!holding) {
                // The mark is drawn before column and row change, so it stays on the picked member
                // while the moving cursor starts at the top of the other column.
                drawCursor(column, row, kPickMark);
                playSoundCue(menu_cue::kConfirm);
                pickRow = row;
                column = other;
                row = 0;
                holding = true;
            } else if (trySwap(column, row, pickRow)) {
                cursorShown[kPickMark] = 0;
                playSoundCue(menu_cue::kConfirm);
                holding = false;
                redraw = true;
            } else {
                playSoundCue(menu_cue::kRefused);
            }
            break;
        case kCancel:
            playSoundCue(menu_cue::kCancel);
            // Cancelling a pick only drops it. The break leaves the switch, not the loop, and the
            // cursor stays in its present column.
            if (holding) {
                cursorShown[kPickMark] = 0;
                holding = false;
                break;
            }
            cursorsQueued = 0;
            co_await suspendUntilNextFrame();
            closeWindow(kWindow);
            if (services.gameState)
                services.gameState->setParty(shownParty());
            co_return;
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

// Party panels are handled at once, while each occupied bench row waits a frame before it is
// drawn, so five bench members take five frames. runSelection acts on no command until this is
// done.
MenuScreen MemberChangeModule::redrawPanels(s32 firstBenchEntry)
{
    for (s32 j = 0; j < kPartyRows; ++j) {
        MemberChangePanel& panel = partyPanels[static_cast<size_t>(j)];
        const u8 character = displaySlots[static_cast<size_t>(j)];
        if (character != kEmpty)
            drawPanel(panel, character, j, layout.party, kPartyRowHeight);
        else
            panel.shown = 0;
    }
    panelsReady = 1;
    // Rows whose entry would lie past kLastCharacter are not visited, so their panels keep what
    // they had.
    for (s32 k = 0; k < kBenchRows && firstBenchEntry + k <= static_cast<s32>(kLastCharacter); ++k) {
        MemberChangePanel& panel = benchPanels[static_cast<size_t>(k)];
        const u8 character = bench[static_cast<size_t>(firstBenchEntry + k)];
        if (character == kEmpty) {
            panel.shown = 0;
            continue;
        }
        co_await suspendUntilNextFrame();
        drawPanel(panel, character, k, layout.bench, kBenchRowHeight);
    }
}

MenuScreen MemberChangeModule::runFinish()
{
    if (services.gameState) {
        PartySlots packed{kEmpty, kEmpty, kEmpty};
        size_t next = 0;
        // Members move to the front in their order: {empty, 4, 2} is stored as {4, 2, empty}.
        for (const u8 member : services.gameState->party()) {
            if (member != kEmpty)
                packed[next++] = member;
        }
        services.gameState->setParty(packed);
    }
    co_await suspendUntilNextFrame();
    co_await suspendUntilNextFrame();
    windowsOn = 0;
    co_await suspendUntilNextFrame();
    co_await suspendUntilNextFrame();
    // The module ends on an even frameParity; an odd one waits for further frames.
    while (frameParity & 1)
        co_await suspendUntilNextFrame();
}

} // namespace corvath
