// The gear screen: the gear of one member on the character page, with a page of four commands beside it: the gear's
// equipment, its ethers, its abilities, and a switch that makes the member ride his gear or leave it. L1 and R1 move
// to the previous or next member who has a gear.
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace main_command;
using page_layout::kGearCommandRow;

// Differs from any slot or selection, which forces a rebuild or a redraw.
constexpr s32 kNone = 255;
// A start value that matches no slot, so the first turn builds the page.
constexpr s32 kNotBuilt = 243;
constexpr s32 kGearEntries = 4;
constexpr s32 kRideEntry = 3;
constexpr s32 kGearTextRow = 4;
constexpr s32 kTextHeight = 13;
/// The six texts of a member on foot, then of one riding, among the ether screen's label texts.
constexpr size_t kOnFootTexts = 32;
constexpr size_t kRidingTexts = 38;
constexpr size_t kGearTextCount = 6;
// Texts 0 to 3 are the commands, 4 and 5 the headings, which are shown and hidden separately.
constexpr size_t kFirstHeading = 4;
/// He has a gear of his own making, whose parts, ethers and abilities cannot be changed.
constexpr u8 kFixedGearPilot = 7;

} // namespace

// Returns the first slot whose member has a gear. The search stops at the last slot without
// testing it, so that slot is also the answer when nobody has one.
s32 MainMenu::resetGearPage()
{
    resetCharacterPage();
    s32 slot = 0;
    while (slot < kSlotCount - 1 && !hasGear[static_cast<size_t>(slot)])
        ++slot;
    showMemberArrows(0, 1);
    return slot;
}

// Runs one turn a frame: build the page if the slot changed, redraw the commands if the selection
// changed, then handle a key. The sub-screens run inside the confirm case, which hides this page
// before them and sets it up again afterwards.
MenuScreen MainMenu::runGearScreen(u8& result)
{
    using main_shown::kFirstGearText;
    selection = 0;
    s32 lastDrawn = kNone;
    s32 slot = resetGearPage();
    bool opening = true;
    s32 lastBuilt = kNotBuilt;
    u8 riding = 0;
    cursorBase = commandPageBase;
    rowBase = kGearCommandRow;
    entryCount = kGearEntries;
    GameState* game = services.gameState;
    // Chooses the six texts by `riding`, so it has to be called again after that has changed.
    const auto drawTexts = [&] {
        if (!menuFiles)
            return;
        drawTableTexts(
            gearTexts,
            menuFiles->mainTables.etherLabelTexts.span().subspan(riding ? kRidingTexts : kOnFootTexts, kGearTextCount),
            kGearTextRow);
        gearTextOn.fill(0);
    };
    const auto showHeadings = [&](bool on) {
        for (size_t k = kFirstHeading; k < kGearTextCount; ++k)
            shown[kFirstGearText + k] = on ? 1 : 0;
    };
    co_await suspendUntilNextFrame();
    for (;;) {
        if (slot != lastBuilt) {
            // Comes before the page is revealed, so that the page shows figures worked out from
            // the gear's present parts.
            recomputeGearView(slot);
            co_await revealCharacterPage(slot, true);
            riding = game ? game->partySlotInGear(homeOrder[static_cast<size_t>(slot)] % kSlotCount) : 0;
            drawTexts();
            if (menuFiles) {
                const auto& places = menuFiles->mainTables.block151116;
                // The table holds the x positions from entry 0 and the y positions from entry 3:
                // the second heading uses entries 1 and 4.
                for (size_t k = 0; k < 2; ++k) {
                    TextSprite& heading = gearTexts[kFirstHeading + k];
                    setQuadCorners(heading.front.corners, places.at<s32>(k), places.at<s32>(3 + k), heading.width,
                                   kTextHeight);
                    heading.flip(*this);
                    gearTextOn[kFirstHeading + k] = 1;
                }
            }
            showHeadings(true);
            if (opening) {
                startSpinIn();
                co_await slidePartyPanels(false, false);
                co_await startCommandPageReveal(0);
                shown[main_shown::kPageLabels] = 1;
                opening = false;
            }
        }
        if (selection != lastDrawn) {
            hideTextSlots(static_cast<s32>(kFirstGearText), kGearEntries);
            drawCommandPage(0);
            lastDrawn = selection;
        }
        // Set by a case that has given lastBuilt a value of its own, which the end of the turn
        // must then not overwrite.
        bool keepBuilt = false;
        switch (padCommand) {
        // Down lowers the index and wraps from 0 to 3. Up raises it and wraps from 3 to 0.
        case kDown: selection = (selection == 0 ? entryCount : selection) - 1; break;
        case kUp: selection = selection + 1 == entryCount ? 0 : selection + 1; break;
        case kR1:
        case kL1: {
            const s32 old = slot;
            slot = nextPartySlot(slot, padCommand == kL1, true);
            // With the old slot noted as built, the next turn rebuilds if the member changed and
            // does nothing if he stayed the same.
            lastBuilt = old;
            lastDrawn = kNone;
            keepBuilt = true;
            break;
        }
        case kConfirm: {
            hideCommandLists();
            hideTextSlots(static_cast<s32>(kFirstGearText), kGearEntries);
            pageStatsShown = attributeBarsShown = equipmentNamesShown = 0;
            showHeadings(false);
            const u8 character = partySlots[static_cast<size_t>(slot)];
            const u32 partySlot = homeOrder[static_cast<size_t>(slot)] % kSlotCount;
            // While the opener's flag is 1, riding cannot be switched, but the other three
            // commands still work.
            if (selection == kRideEntry && request.openerFlag == 1) {
                playSoundCue(menu_cue::kRefused);
            } else if (selection == kRideEntry && game) {
                // Leaving a gear needs no condition, while getting in requires that the member has
                // one.
                if (game->partySlotInGear(partySlot)) {
                    game->setPartySlotInGear(partySlot, 0);
                    riding = 0;
                } else if (gearOfSlot(slot)) {
                    game->setPartySlotInGear(partySlot, 1);
                    riding = 1;
                }
                drawRidingMarker(slot, true);
            } else if (character == kFixedGearPilot) {
                // The ride command was dealt with above, so character 7 can still get in and out.
                // What he is refused are the other three.
                playSoundCue(menu_cue::kRefused);
            } else if (selection == 0) {
                shown[main_shown::kPageLabels] = 0;
                // Passes false for `opening`, as the panels are already away, and true to change
                // the gear's items.
                co_await runEquipmentScreen(slot, false, true);
                co_await closeEquipmentScreen();
                // Drawn again without the comparison, which belongs to the candidate list.
                drawAttributeBars(false, false, true);
                drawEquipmentNames(slot, 0, false, true);
                shown[main_shown::kPageLabels] = 1;
            } else {
                co_await startEtherList(slot, false,
                                        selection == 1 ? EtherListKind::GearEthers : EtherListKind::GearAbilities);
                co_await startEtherListClose();
            }
            showHeadings(true);
            drawTexts();
            pageStatsShown = attributeBarsShown = equipmentNamesShown = 1;
            // The cursor fields are shared with the other screens, so they are set again before
            // the cursor is placed.
            cursorBase = commandPageBase;
            rowBase = kGearCommandRow;
            entryCount = kGearEntries;
            moveCommandCursor(commandPageBase + selection);
            shown[3] = shown[4] = 1;
            lastDrawn = kNone;
            showMemberArrows(0, 1);
            // Forces a full build on the next turn, which recomputes the gear and reads anew
            // whether the member rides.
            lastBuilt = kNone;
            keepBuilt = true;
            break;
        }
        case kCancel:
            // Hides the headings along with the commands, six texts in all, whereas confirm takes
            // the two groups separately.
            hideTextSlots(static_cast<s32>(kFirstGearText), static_cast<s32>(kGearTextCount));
            hideCommandLists();
            rowBase = 0;
            result = 1;
            co_return;
        default: break;
        }
        if (!keepBuilt)
            lastBuilt = slot;
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
