// The status screen: one member's character page, with L1 and R1 to change the member and a page of three commands
// that open his equipment, his ethers and his Daravuvad list. The page is built again after the equipment, so that a
// change shows at once.
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menu/main/status/PageLayout.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace main_command;
using page_layout::kStatusCommandRow;
using page_layout::kStatusFixedTexts;

// This and kNotBuilt equal no slot or entry number, so comparing with them forces a build or a
// redraw.
constexpr s32 kNone = 255;
constexpr s32 kNotBuilt = 243;
constexpr s32 kStatusTextRow = 40;
constexpr s32 kStatusEntries = 3;
/// The status screen's page of the command table.
constexpr s32 kTextHeight = 13;

} // namespace

// A pass builds the page if the wanted slot changed, redraws the labels if the selection did,
// handles one command and waits a frame. Cancel is the way out and sets result to 1.
MenuScreen MainMenu::runStatusScreen(u8& result)
{
    using main_shown::kFirstStatusText;
    // Used on entry and after a command's screen, because Confirm hides all six texts. It places
    // the last three; placeEntryLabel handles the command labels.
    const auto showTexts = [&] {
        if (!menuFiles)
            return;
        drawTableTexts(statusTexts, menuFiles->mainTables.block152884.bytes, kStatusTextRow);
        for (size_t k = 0; k < kStatusFixedTexts; ++k) {
            TextSprite& text = statusTexts[kStatusFixedTexts + k];
            // The three label offsets come first, so fixed text 1 has its place in words 5 and 6.
            const ScreenPoint at = pointAt(menuFiles->mainTables.block151368, kStatusFixedTexts + 2 * k);
            setQuadCorners(text.front.corners, at.x, at.y, text.width, kTextHeight);
            text.flip(*this);
            shown[kFirstStatusText + kStatusFixedTexts + k] = 1;
        }
    };
    const std::array<s32, 3> labelOffsets = menuFiles ? std::array<s32, 3>{menuFiles->mainTables.block151368.at<s32>(0),
                                                                           menuFiles->mainTables.block151368.at<s32>(1),
                                                                           menuFiles->mainTables.block151368.at<s32>(2)}
                                                      : std::array<s32, 3>{};
    selection = 2;
    s32 lastDrawn = kNone;
    showTexts();
    showMemberArrows(0, 0);
    // L1 and R1 change this copy; selectedSlot is not written here.
    s32 wanted = selectedSlot;
    s32 built = kNotBuilt;
    bool firstBuild = true;
    cursorBase = commandPageBase;
    rowBase = kStatusCommandRow;
    entryCount = kStatusEntries;
    for (;;) {
        if (wanted != built) {
            // The attributes are computed before the page that shows them is revealed.
            computeMemberAttributes(wanted);
            co_await revealCharacterPage(wanted, false);
            built = wanted;
            // The spin and the sliding panels belong to the first build; later builds reveal the
            // page in place.
            if (firstBuild) {
                firstBuild = false;
                // The page comes into sight as the gear and equipment screens' pages do, spinning in.
                startSpinIn();
                co_await slidePartyPanels(false, false);
                co_await startCommandPageReveal(0);
                shown[main_shown::kPageLabels] = 1;
            }
        }
        if (selection != lastDrawn) {
            placeEntryLabel(statusTexts, labelOffsets, static_cast<s32>(kFirstStatusText), kStatusEntries, selection,
                            commandPageBase);
            drawCommandPage(0);
            lastDrawn = selection;
        }
        bool rebuild = false;
        switch (padCommand) {
        // The entries count upwards on the screen: Down goes from 2 to 1 to 0 and then back to 2.
        case kDown: selection = (selection == 0 ? kStatusEntries : selection) - 1; break;
        case kUp: selection = selection + 1 == kStatusEntries ? 0 : selection + 1; break;
        case kR1:
        case kL1: wanted = nextPartySlot(wanted, padCommand == kL1, false); break;
        case kCancel:
            hideTextSlots(static_cast<s32>(kFirstStatusText), kStatusEntries);
            shown[3] = shown[4] = 0;
            rowBase = 0;
            result = 1;
            co_return;
        case kConfirm: {
            const s32 entry = selection;
            hideCommandLists();
            hideTextSlots(static_cast<s32>(kFirstStatusText), 6);
            // Keeps the page's numbers, bars and names off the screen while the chosen command
            // runs; they are set again below.
            pageStatsShown = attributeBarsShown = equipmentNamesShown = 0;
            if (entry == 0) {
                shown[main_shown::kPageLabels] = 0;
                co_await runEquipmentScreen(wanted, false, false);
                co_await closeEquipmentScreen();
                drawAttributeBars(false, false, false);
                drawEquipmentNames(wanted, 0, false, false);
                shown[main_shown::kPageLabels] = 1;
                rebuild = true;
            } else if (entry == 1) {
                co_await startEtherList(wanted, false, EtherListKind::Ethers);
                co_await startEtherListClose();
                rebuild = true;
            } else {
                // Returns without a rebuild. The list changes its member through
                // daravuvadWantedSlot, so this page still shows the wanted one.
                co_await runDaravuvadList(wanted);
            }
            // Makes the next pass compute the attributes and reveal the page again for the same
            // slot.
            if (rebuild)
                built = kNone;
            showTexts();
            pageStatsShown = attributeBarsShown = equipmentNamesShown = 1;
            // The cursor's base, row and entry count are set again as on entry, since the
            // command's screen may have used them for its own lists.
            cursorBase = commandPageBase;
            rowBase = kStatusCommandRow;
            entryCount = kStatusEntries;
            moveCommandCursor(commandPageBase + selection);
            shown[4] = 1;
            // The labels were hidden above, so they have to be placed again although the selection
            // is the same.
            lastDrawn = kNone;
            showMemberArrows(0, 0);
            break;
        }
        default: break;
        }
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
