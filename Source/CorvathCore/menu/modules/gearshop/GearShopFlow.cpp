// The gear shop's flow: the top list (leave, sell, buy, gear work), the sub-lists under it, the switch between the
// party's gears with L1 and R1, and the two-step question that the list screens ask.
#include "menu/modules/gearshop/GearShopModule.h"

namespace corvath {

namespace {

using namespace shop_command;
using namespace gear_shop_command;

constexpr s32 kTopEntries = 4;
constexpr s32 kFirstLabelSlot = shop_shown::kFirstEntryCaption;
constexpr s32 kLabelSlots = 4;
constexpr s32 kSubListCursors = 4;
constexpr size_t kLabelsShown = 3;
constexpr size_t kCursorShown = 4;
// Marks the second argument of startConfirm as holding another text, whose number is the low byte:
// 0x112 asks text 0x12 after the first, while 0x012 asks nothing more.
constexpr u16 kSecondTextBit = 0x100;
constexpr size_t kLeftCursor = 2;
constexpr size_t kRightCursor = 3;

// The values also index layout.pageEntries in startSubList, so their order is tied to the layout's
// rows.
enum TopEntry : s32 { kLeave, kSell, kBuy, kGearWork };
/// In the gear-work sub-list the entries from here on refuel and repair.
constexpr s32 kFirstServiceEntry = 3;

// Wraps from the first entry to the last: with 4 entries, 0 gives 3. The count must be at least 1,
// as 0 would give -1.
s32 previousOf(s32 cursor, s32 count)
{
    return cursor == 0 ? count - 1 : cursor - 1;
}

s32 nextOf(s32 cursor, s32 count)
{
    return cursor >= count - 1 ? 0 : cursor + 1;
}

// Counts the entries before the end mark, 0 to 4. The length test must come first, because a full
// row has no mark and the next read would be past the array.
s32 rowLength(const std::array<CommandEntry, 4>& row)
{
    s32 length = 0;
    while (length < 4 && row[static_cast<size_t>(length)].labelFrame != CommandEntry::kEndOfRow)
        ++length;
    return length;
}

} // namespace

MenuScreen GearShopModule::start()
{
    return runShop();
}

// If the shop can't be opened the coroutine ends at once, without running closeScreens.
MenuScreen GearShopModule::runShop()
{
    if (!openShop())
        co_return;
    windowsOn = 1;
    soundCuesOn = 1;
    co_await startTopScreen();
    co_await closeScreens();
}

MenuScreen GearShopModule::startTopScreen()
{
    if (const Outcome shownFirst = showReadGear(shownGear); shownFirst.failed()) {
        stopWithError(shownFirst.error());
        // The error has been reported, and this wait never ends, so neither this screen nor the
        // coroutines awaiting it go on to use a gear that was not shown.
        for (;;)
            co_await suspendUntilNextFrame();
    }
    gearShown = 1;
    topCursor = kBuy;
    co_await startCommandListReveal(layout.topEntries);
    drawTableTexts(entryCaptions, layout.topTexts, 0);
    arrowsShown = gearCount > 1;
    co_await suspendUntilNextFrame();

    for (bool leaving = false; !leaving;) {
        switch (padCommand) {
        // Down lowers the cursor and up raises it: from kBuy, down goes to kSell, and from kLeave
        // it wraps to kGearWork.
        case kDown: topCursor = previousOf(topCursor, kTopEntries); break;
        case kUp: topCursor = nextOf(topCursor, kTopEntries); break;
        case kConfirm: {
            playSoundCue(menu_cue::kConfirm);
            hideCommandLists();
            hideTextSlots(kFirstLabelSlot, kLabelSlots);
            bool stay = false;
            co_await startTopChoice(stay);
            leaving = !stay;
            break;
        }
        case kCancel: leaving = true; break;
        case kNextGear: co_await startGearSwitch(0); break;
        case kPreviousGear: co_await startGearSwitch(1); break;
        default: break;
        }
        if (leaving)
            break;
        // Draws only when the cursor has moved. startTopChoice sets lastTopCursor to 255, which no
        // entry equals, to force a redraw after a sub-list.
        if (topCursor != lastTopCursor) {
            drawCommandList(layout.topEntries, topCursor, topCursor);
            placeEntryLabel(entryCaptions, layout.topLabelOffsets, kFirstLabelSlot, kLabelSlots, topCursor, 0);
            lastTopCursor = topCursor;
        }
        co_await suspendUntilNextFrame();
    }

    // The gear stays until it has finished moving.
    while (placement.moving != 0)
        co_await suspendUntilNextFrame();
    gearShown = 0;
    models.releaseModels();
    arrowsShown = 0;
    co_await suspendUntilNextFrame();
}

// The answer comes back through the reference, which points to a local of the awaiting
// startTopScreen. kLeave opens no sub-list and clears stay, which ends the top loop.
MenuScreen GearShopModule::startTopChoice(bool& stay)
{
    const s32 cursor = topCursor;
    if (cursor != kLeave)
        co_await startSubList();
    drawTableTexts(entryCaptions, layout.topTexts, 0);
    shown[kLabelsShown] = shown[kCursorShown] = 1;
    lastTopCursor = 255;
    pageShown = 0;
    stay = cursor != kLeave;
}

// One loop serves selling, buying and gear work, with topCursor choosing the texts, offsets and
// row. Only cancel leaves it; a confirmed choice runs its screen and comes back here.
MenuScreen GearShopModule::startSubList()
{
    std::span<const u8> texts = layout.saleBuyTexts;
    std::span<const s32> offsets = layout.saleBuyLabelOffsets;
    subCursor = 0;
    if (topCursor == kGearWork) {
        hideCommandLists();
        hideTextSlots(kFirstLabelSlot, kLabelSlots);
        hideShopSprites();
        texts = layout.workTexts;
        offsets = layout.workLabelOffsets;
        subCursor = kFirstServiceEntry;
    }
    lastSubCursor = 255;
    co_await suspendUntilNextFrame();

    for (bool first = true;; first = false) {
        // Checked each frame because startSubChoice turns the arrows off; they return once the
        // gear is at rest, and only if there is another gear to switch to.
        if (placement.moving == 0 && gearCount > 1)
            arrowsShown = 1;
        if (first) {
            drawTableTexts(entryCaptions, texts, 0);
            rowBase = topCursor;
            co_await startCommandPageReveal(0);
            // Must be set on this first pass, before the pad commands below use it to wrap the
            // cursor.
            subCount = rowLength(layout.pageEntries[static_cast<size_t>(topCursor)]);
            pageShown = 1;
        }
        if (subCursor != lastSubCursor) {
            placeEntryLabel(entryCaptions, offsets, kFirstLabelSlot, kLabelSlots, subCursor, kSubListCursors);
            selection = subCursor;
            cursorBase = kSubListCursors;
            entryCount = subCount;
            drawCommandPage(0);
            lastSubCursor = subCursor;
        }
        if (decorations.emitters[0].phase == 0) {
            panelShown = 1;
            decorations.on = 0;
        }
        switch (padCommand) {
        case kDown: subCursor = previousOf(subCursor, subCount); break;
        case kUp: subCursor = nextOf(subCursor, subCount); break;
        case kConfirm:
            co_await startSubChoice();
            drawTableTexts(entryCaptions, texts, 0);
            // The screen just left hid the list and label, and 255 makes the next pass draw them
            // again though the cursor has not moved.
            lastSubCursor = 255;
            break;
        case kCancel:
            hideCommandLists();
            hideTextSlots(kFirstLabelSlot, kLabelSlots);
            co_return;
        case kNextGear: co_await startGearSwitch(0); break;
        case kPreviousGear: co_await startGearSwitch(1); break;
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

MenuScreen GearShopModule::startSubChoice()
{
    hideCommandLists();
    pageShown = 0;
    panelShown = 0;
    hideTextSlots(kFirstLabelSlot, kLabelSlots);
    playSoundCue(menu_cue::kConfirm);
    // Awaited to its end before a screen opens; returnGearToRest answers it once the screen is
    // done.
    co_await startPlacementMotion();
    arrowsShown = 0;
    switch (topCursor) {
    case kSell: co_await startSaleScreen(); break;
    case kBuy: co_await startPartsList(0); break;
    case kGearWork:
        if (subCursor >= kFirstServiceEntry) {
            co_await startServiceScreen();
        } else {
            co_await startPartsList(1);
            // Derives the shown gear's values again after its parts list closes, so
            // drawGearStatPanel below follows a current record.
            recomputeShopGear(shownGear);
        }
        break;
    default: break;
    }
    returnGearToRest();
    co_await suspendUntilNextFrame();
    drawGearStatPanel();
    co_await suspendUntilNextFrame();
    shown[kLabelsShown] = shown[kCursorShown] = 1;
    pageShown = 1;
}

// The press is dropped while the gear is moving or when there is no other gear.
MenuScreen GearShopModule::startGearSwitch(u8 direction)
{
    if (placement.moving != 0 || gearCount <= 1)
        co_return;
    // gearCycle is a place among the available gears, not a gear number, and the next line
    // translates it. With three gears, going on from place 2 gives 0.
    gearCycle = direction == 0 ? nextOf(gearCycle, gearCount) : previousOf(gearCycle, gearCount);
    const u8 gear = gearOfCharacter(availableCharacter(gearCycle));
    co_await suspendUntilNextFrame();
    models.module().freeModelSlot(1);
    co_await suspendUntilNextFrame();
    Outcome shownNext = readShownGearFiles(gear);
    if (!shownNext.failed()) {
        // Changed only after the new gear's files have been read, so a failed read leaves
        // shownGear at the old number.
        shownGear = gear;
        shownNext = showReadGear(gear);
    }
    if (shownNext.failed()) {
        stopWithError(shownNext.error());
        for (;;)
            co_await suspendUntilNextFrame();
    }
    co_await suspendUntilNextFrame();
}

// Asks one question or two. Both waits get the same answer variable, so with two texts the caller
// sees what it holds after the second. The first of two is shown with both small cursors off; the
// right one comes on for the last question.
MenuScreen GearShopModule::startConfirm(u8 text, u16 second, u8 waitsForButton, u8& answer)
{
    co_await showMessage(text);
    const bool twoTexts = (second & kSecondTextBit) != 0;
    if (twoTexts) {
        smallCursorShown[kLeftCursor] = smallCursorShown[kRightCursor] = 0;
        co_await awaitAnswer(waitsForButton, false, answer);
    } else {
        smallCursorShown[kRightCursor] = 1;
        co_await awaitAnswer(waitsForButton, true, answer);
    }
    co_await closeMessage();
    if (!twoTexts)
        co_return;
    smallCursorShown[kRightCursor] = 1;
    co_await showMessage(static_cast<u8>(second));
    co_await awaitAnswer(waitsForButton, true, answer);
    co_await closeMessage();
}

// With closeWindows false only the sprites go, and windows 2 and 3, the list pointer and the
// scroll thumb stay as they are.
void GearShopModule::closeShopLists(bool closeWindows)
{
    hideShopSprites();
    if (!closeWindows)
        return;
    closeWindow(2);
    closeWindow(3);
    listPointer.shown = 0;
    scrollThumbShown = 0;
}

} // namespace corvath
