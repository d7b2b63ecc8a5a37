// The equipment screen: a member's or his gear's slots beside the bars, and the list of what the inventory holds for
// the slot being changed. Moving over a candidate tries it on, so the bars show its effect; confirming keeps it,
// cancelling puts the old one back. L1 and R1 change the member; character 4 has a second page, his ammunition.
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kListWindow = 2;
constexpr s32 kBarsWindow = 3;
constexpr s32 kLabelsWindow = 4;
constexpr s32 kDescriptionWindow = 5;
constexpr s32 kPlayTimeWindow = 1;
constexpr s32 kSlotCursorMarker = 0;
constexpr s32 kCursorLayout = 3;
// The list shows eight rows, 0 to 7, as many as buildEquipmentCandidates draws.
constexpr s32 kLastRow = 7;
constexpr s32 kLastSlot = 3;
// Outside the range of slots, rows and scrolls, the largest scroll being 200 - 8 = 192. A last
// value set to it therefore differs from the current one and forces a redraw.
constexpr s32 kNone = 255;
constexpr u8 kAmmunitionOwner = 4;
/// The slot labels of a member, then of a gear, among the ether screen's label texts.
constexpr size_t kMemberSlotLabels = 16;
constexpr size_t kGearSlotLabels = 22;
// The first two labels belong to page 0, the other four to the ammunition page.
constexpr size_t kSlotLabelCount = 6;
/// The first row of the text images that the slot labels take.
constexpr s32 kSlotLabelRow = 48;
constexpr s32 kTextHeight = 13;

} // namespace

// Entry from the main menu: the party panels slide away first, and the member's own equipment is
// shown, not his gear's.
MenuScreen MainMenu::runEquipmentCommand(s32 slot, u8& result)
{
    co_await runEquipmentScreen(slot, true, false);
    result = 1;
}

// Hides the six labels before showing those of the page, or the other page's would remain. Their
// heights come from a table in the menu files, one entry a label.
void MainMenu::drawEquipmentSlotLabels(s32 page)
{
    hideTextSlots(main_shown::kFirstEquipmentText, static_cast<s32>(kSlotLabelCount));
    if (!menuFiles)
        return;
    const size_t first = page == 0 ? 0 : 2;
    const size_t last = page == 0 ? 2 : 6;
    for (size_t i = first; i < last; ++i) {
        TextSprite& label = equipmentTexts[i];
        setQuadCorners(label.front.corners, 24, menuFiles->mainTables.block151344.at<s32>(i), label.width, kTextHeight);
        label.flip(*this);
        shown[main_shown::kFirstEquipmentText + i] = 1;
    }
    // The window is 90 high on page 0 and 114 on page 1, so one still open is closed and opened
    // again at the new size.
    if (windowShown[kLabelsWindow])
        closeWindow(kLabelsWindow);
    openWindow(kLabelsWindow, 16, 12, 128, page == 0 ? 90 : 114, false, true, LayerLists::kSpriteLayer, false);
}

// Each turn of the loop first redraws whatever differs from the last turn, then notes the current
// state, then handles one key, whose effect is drawn on the next turn. Candidates are tried on in
// the live record. The snapshot holds what was worn, so each way out of the list either settles
// the change or restores it.
MenuScreen MainMenu::runEquipmentScreen(s32 slot, bool opening, bool isGear)
{
    pageStatsShown = 0;
    if (menuFiles) {
        const auto labels = menuFiles->mainTables.etherLabelTexts.span().subspan(
            isGear ? kGearSlotLabels : kMemberSlotLabels, kSlotLabelCount);
        drawTableTexts(equipmentTexts, labels, kSlotLabelRow);
    }
    placeCornerMarkers(3);
    resetListCursor(0);
    showMemberArrows(1, isGear ? 1 : 0);
    // Needed before the loop, as the first candidate list is already filtered against the
    // snapshot.
    snapshotEquipment(slot, isGear);

    s32 shownSlot = slot;
    s32 page = 0;
    s32 slotCursor = 0;
    s32 row = 0;
    s32 scroll = 0;
    s32 largest = 0;
    bool listActive = false;
    // Stays false until one turn has drawn the member, and is cleared on a change of member, so
    // that drawing him for the first time does not write a candidate into his record.
    bool previewAllowed = false;
    bool listCursorShown = false;
    // Makes the next turn act as if confirm had been pressed.
    bool reopen = false;
    bool namesNeedRedraw = true;
    s32 lastSlot = kNone;
    s32 lastSlotCursor = kNone;
    s32 lastRow = kNone;
    s32 lastScroll = kNone;
    bool firstFrame = true;
    // Common end of confirming and cancelling. Setting the last row and scroll to kNone makes the
    // next turn recompute the figures from the record as it now stands, and with listActive off
    // that turn tries nothing on.
    const auto leaveList = [&] {
        cornerMarkerShown[kSlotCursorMarker] = 1;
        drawListCursor(0, 0, kCursorLayout, 0);
        shown[main_shown::kListCursor0] = 0;
        attributeBars.comparisonShown = 0;
        listCursorShown = false;
        listActive = false;
        row = scroll = 0;
        lastRow = lastScroll = kNone;
        namesNeedRedraw = true;
    };
    for (;;) {
        if (shownSlot != lastSlot || namesNeedRedraw) {
            drawEquipmentNames(shownSlot, page + 1, listActive, isGear);
            drawEquipmentSlotLabels(page);
            namesNeedRedraw = false;
        }
        // Moving between slots does not rebuild the list. That happens once the list is entered,
        // as confirm resets lastScroll.
        if (shownSlot != lastSlot || scroll != lastScroll) {
            largest = buildEquipmentCandidates(shownSlot, scroll, slotCursor, page, isGear);
            // The bar is 50 long and travels up to 50: at scroll 6 of 12 it starts at 18 + 25 =
            // 43. A list that fits gets a full bar of 100, which also avoids dividing by 0.
            if (largest > 0)
                drawScrollBar(148, 18 + scroll * 100 / largest / 2, 50);
            else
                drawScrollBar(148, 18, 100);
        }
        if (listCursorShown)
            drawListCursor(row, scroll, kCursorLayout, 0);
        else
            shown[main_shown::kListCursor0] = 0;
        if (row != lastRow || scroll != lastScroll || shownSlot != lastSlot) {
            // Only a candidate under the list's cursor is tried on: out of the list the row is 0 again, and trying
            // candidate 0 then would take off what was just equipped.
            if (previewAllowed && listActive)
                previewCandidate(shownSlot, slotCursor, row, scroll, page, isGear);
            // Comes after the preview and before the bars: the figures are worked out from the
            // record with the candidate in it, and the bars then draw them.
            if (isGear)
                recomputeGearView(shownSlot);
            else
                computeMemberAttributes(shownSlot);
            drawItemDescription(slotCursor, row, scroll, page, isGear, false, shownSlot);
            drawAttributeBars(true, listActive, isGear);
            previewAllowed = true;
        }
        // Drawn after the candidate's description, so that on a change of member the item he wears
        // is the one left on show.
        if (shownSlot != lastSlot || slotCursor != lastSlotCursor) {
            drawItemDescription(slotCursor, row, scroll, page, isGear, true, shownSlot);
            std::vector<GpuPrimitive>& marker = cornerMarkers[kSlotCursorMarker];
            if (!marker.empty() && menuFiles) {
                // Four entries a page: slot 2 of page 1 is entry 6.
                const s32 y = menuFiles->mainTables.block150972.at<s32>(static_cast<size_t>(4 * page + slotCursor));
                setQuadVertices(marker.front(), 140, y, 16, 16);
            }
        }
        // The windows open after the first turn has prepared what they show. The label window was
        // already opened by drawEquipmentSlotLabels.
        if (firstFrame) {
            firstFrame = false;
            openWindow(kListWindow, 148, 10, 148, 116, false, true, LayerLists::kSpriteLayer, true);
            openWindow(kBarsWindow, 108, 135, 196, 72, false, true, LayerLists::kSpriteLayer, false);
            openWindow(kDescriptionWindow, 8, 142, 96, 64, false, true, LayerLists::kSpriteLayer, false);
            // Skipped when coming from the gear screen, which has already moved the panels away.
            if (opening) {
                startSpinIn();
                co_await slidePartyPanels(false, false);
                while (transitionState != TransitionState::Idle)
                    co_await suspendUntilNextFrame();
            }
            cornerMarkerShown[kSlotCursorMarker] = 1;
            shown[main_shown::kPlayTime] = 0;
            windowShown[kPlayTimeWindow] = 0;
        }
        shown[main_shown::kCursorLists] = 1;
        u8 command = padCommand;
        // Replaces whatever key was pressed in this frame.
        if (reopen) {
            command = kConfirm;
            reopen = false;
        }
        // Noted before the key is handled, so that any change the key makes is seen as a
        // difference on the next turn.
        lastSlot = shownSlot;
        lastSlotCursor = slotCursor;
        lastRow = row;
        lastScroll = scroll;
        const bool secondPage = partySlots[static_cast<size_t>(shownSlot)] == kAmmunitionOwner;
        const bool gearAmmunition = isGear && page == 1;

        if (!listActive) {
            switch (command) {
            case kRight:
            case kLeft:
                if (secondPage) {
                    page ^= 1;
                    slotCursor = 0;
                    namesNeedRedraw = true;
                }
                break;
            case kDown:
                // On a gear's ammunition page the cursor moves between slots 0 and 3 and passes
                // over the two in between.
                if (gearAmmunition)
                    slotCursor = slotCursor == 0 ? kLastSlot : 0;
                else
                    slotCursor = slotCursor == kLastSlot ? 0 : slotCursor + 1;
                break;
            case kUp:
                if (gearAmmunition)
                    slotCursor = slotCursor == kLastSlot ? 0 : kLastSlot;
                else
                    slotCursor = slotCursor == 0 ? kLastSlot : slotCursor - 1;
                break;
            case kConfirm:
                // Taken afresh for this member and slot. The reset of lastScroll below then has
                // the candidates rebuilt against it on the next turn, before one is tried on.
                snapshotEquipment(shownSlot, isGear);
                cornerMarkerShown[kSlotCursorMarker] = 0;
                shown[main_shown::kListCursor0] = 1;
                listActive = true;
                listCursorShown = true;
                row = scroll = 0;
                lastRow = lastScroll = kNone;
                break;
            case kCancel:
                shown[main_shown::kCursorLists] = 0;
                shown[main_shown::kListCursor0] = 0;
                // The windows are still open at this point. closeEquipmentScreen is what puts them
                // away.
                co_return;
            case kR1:
            case kL1: {
                const s32 next = nextPartySlot(shownSlot, command == kL1, isGear);
                // If no other member qualifies the slot comes back unchanged, and nothing is
                // redrawn.
                if (next != shownSlot) {
                    shownSlot = next;
                    previewAllowed = false;
                }
                break;
            }
            default: break;
            }
        } else {
            switch (command) {
            case kDown:
                // The cursor goes to the last row first, and only then does the list scroll, up to
                // `largest`. It does not wrap round.
                if (row < kLastRow)
                    ++row;
                else if (scroll < largest)
                    ++scroll;
                break;
            case kUp:
                if (row > 0)
                    --row;
                else if (scroll > 0)
                    --scroll;
                break;
            case kConfirm: {
                // Has to come before the new snapshot, since it finds the old item in the present
                // one.
                const u8 newWeapon = equipCandidate(shownSlot, slotCursor, page, isGear);
                if (newWeapon) {
                    // After a weapon change character 4 is taken to page 1. The cursor is still on
                    // slot 0, so the forced confirm opens the list for the first ammunition slot,
                    // just emptied here.
                    unloadFirstAmmoSlot(shownSlot, isGear);
                    page ^= 1;
                }
                // From here on the settled equipment is what counts as worn.
                snapshotEquipment(shownSlot, isGear);
                reopen = newWeapon != 0;
                leaveList();
                break;
            }
            case kCancel:
                // Trying on left the inventories alone, so putting the bytes back undoes the whole
                // change.
                restoreEquipment(shownSlot, isGear);
                reopen = false;
                leaveList();
                break;
            default: break;
            }
        }
        co_await suspendUntilNextFrame();
    }
}

// Run by the caller once runEquipmentScreen has returned. List and description stop being queued
// at once, while the labels and the scroll bar stay for one more frame after the windows are told
// to close.
MenuScreen MainMenu::closeEquipmentScreen()
{
    equipmentListShown = 0;
    descriptionShown = 0;
    for (const s32 n : {kListWindow, kBarsWindow, kLabelsWindow, kDescriptionWindow})
        closeWindow(n);
    co_await suspendUntilNextFrame();
    hideTextSlots(main_shown::kFirstEquipmentText, static_cast<s32>(kSlotLabelCount));
    shown[main_shown::kScrollBar] = 0;
}

// Queues the parts of the list that are switched on. Rows without an item are passed over, so
// sprites left from an earlier list are not drawn.
void MainMenu::queueEquipmentView()
{
    if (!equipmentListShown)
        return;
    for (size_t r = 0; r < equipmentRowShown.size(); ++r) {
        if (!equipmentRowShown[r])
            continue;
        transformEntry(equipmentRowNames[r].front, false, LayerLists::kSpriteLayer);
        transformEntry(equipmentRowCounts[r].front, false, LayerLists::kSpriteLayer);
    }
    transformEntry(equipmentNameQuad, false, LayerLists::kSpriteLayer);
    if (descriptionShown) {
        for (TextSprite& line : descriptionLines)
            transformEntry(line.front, false, LayerLists::kSpriteLayer);
    }
}

} // namespace corvath
