// Using the picked item on party members: the targets marked, moved for a single-target item, and the item applied
// once for each confirm until the player cancels or the entry runs out.
#include "kernel/state/GameState.h"
#include "kernel/state/ItemEffects.h"
#include "menu/main/MainMenu.h"
#include "menu/main/items/MenuRecords.h"

namespace corvath {

namespace {

using namespace main_command;

// Spends inventory items on marked party slots in a loop that redraws only after a confirm.
// startItemUse works on live views of the inventory, while nextPartySlot and markTargets choose
// the slots and are shared with the ether screens. Marks are set in targetMarks and take effect
// once showTargetMarks copies them.
constexpr s32 kTargetWindow = 2;

} // namespace

// Searches round the party from the neighbour on, trying the starting slot last, and returns it
// unchanged if none fits. Going backwards adds kSlotCount - step instead of subtracting, so the
// remainder is never negative: from slot 0 the first try is the last slot.
s32 MainMenu::nextPartySlot(s32 slot, bool backwards, bool gearsOnly) const
{
    for (s32 step = 1; step <= kSlotCount; ++step) {
        const s32 next = (slot + (backwards ? kSlotCount - step : step)) % kSlotCount;
        if (occupied(next) && (!gearsOnly || hasGear[static_cast<size_t>(next)]))
            return next;
    }
    return slot;
}

void MainMenu::showTargetMarks()
{
    std::copy(targetMarks.begin(), targetMarks.end(), cornerMarkerShown.begin());
}

// Returns one bit per marked slot, so slots 0 and 2 give 1 + 4 = 5. An empty target slot gives 0,
// which startEtherTargets takes as a reason to stop.
u8 MainMenu::markTargets(bool wholeParty, s32 target)
{
    targetMarks = {};
    u8 targets = 0;
    for (s32 s = 0; s < kSlotCount; ++s) {
        if (occupied(s) && (wholeParty || s == target)) {
            targetMarks[static_cast<size_t>(s)] = 1;
            targets |= static_cast<u8>(1 << s);
        }
    }
    showTargetMarks();
    shown[main_shown::kCursorLists] = 1;
    return targets;
}

// The caller's result must outlive the coroutine, which writes it only at its end.
MenuScreen MainMenu::startItemUse(s32 scroll, s32 cell, u8& result)
{
    GameState* game = services.gameState;
    // The list has two cells to a line: scroll 3, cell 1 is entry 7.
    const size_t e = static_cast<size_t>(2 * scroll + cell);
    const std::span<u8> ids = game ? game->inventoryItems(InventoryKind::Items) : std::span<u8>{};
    const std::span<u8> counts = game ? game->inventoryCounts(InventoryKind::Items) : std::span<u8>{};
    const ByteSpan record = e < ids.size() ? itemRecord(ids[e]) : ByteSpan{};
    const std::optional<ItemTableRecord> item = readMenuRecord<ItemTableRecord>(record);
    // Without a game the spans are empty and no entry is in range, so this exit also covers that
    // case, before any window opens.
    if (!item || !item->usable(request.parameter)) {
        result = 0;
        co_return;
    }
    // The attribute word's low byte, as the step keeps it.
    const u8 attributes = static_cast<u8>(item->attributes);
    s32 target = selectedSlot;
    openWindow(kTargetWindow, 16, 14, 144, 176, false, false, 4, false);
    bool refresh = true;
    u8 targets = 0;
    co_await suspendUntilNextFrame();
    for (;;) {
        if (refresh) {
            drawItemCells(scroll);
            drawItemDetails(cell, scroll);
            dimItemsView(true);
            buildMemberCards(0);
        }
        targets = markTargets(attributes & ItemTableRecord::kWholeParty, target);
        // Tested after the redraw, so the last use still updates the cells and cards before the
        // loop ends.
        if (counts[e] == 0)
            break;
        refresh = false;
        if (padCommand == kCancel)
            break;
        switch (padCommand) {
        case kDown: target = nextPartySlot(target, false, false); break;
        case kUp: target = nextPartySlot(target, true, false); break;
        case kConfirm: {
            bool changed = false;
            for (s32 s = 0; s < kSlotCount; ++s) {
                if (targets & (1 << s))
                    changed |= applyItemEffect(*game, partySlots[static_cast<size_t>(s)], record, modFilesFlag());
            }
            if (changed) {
                playSoundCue(menu_cue::kTakesEffect);
                if (--counts[e] == 0)
                    ids[e] = 0;
            } else {
                playSoundCue(menu_cue::kRefused);
            }
            refresh = true;
            break;
        }
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
    targetMarks = {};
    showTargetMarks();
    dimItemsView(false);
    shown[main_shown::kMemberCardsBuilt] = 0;
    co_await suspendUntilNextFrame();
    // The cards go with their window, a frame after the marks.
    memberCardsShown = 0;
    closeWindow(kTargetWindow);
    // Tells whether the last marking found a target, not whether an item was used: cancelling at
    // once with a member marked still gives 1.
    result = targets != 0 ? 1 : 0;
}

} // namespace corvath
