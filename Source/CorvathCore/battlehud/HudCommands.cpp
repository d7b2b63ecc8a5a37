// The rules' 56 HUD commands as one table. Most of them build a display; the plain stores among them change what
// the next update shows, and nothing else.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"

namespace corvath {

namespace {

using CommandHandler = void (*)(BattleHud& hud, u8 a, u8 b);

// The number `a` serves twice, as the index of the place and as the window to open, so the bound
// is checked before either use.
void openFixedWindow(BattleHud& hud, u8 a, u8)
{
    if (a >= fixedWindowPlaces.size()) {
        hud.setFault(HudFault::OutOfRange);
        return;
    }
    const WindowPlace& place = fixedWindowPlaces[a];
    hud.openWindow(a, place.x, place.y, place.width, place.height, false);
}

// A command's number is its position here, so an entry put in or taken out would renumber all that
// follow. The handlers only unpack the bytes: for command 13 a `b` of 0x25 gives 2 and 5, and for
// command 54 a `b` of 0x85 gives 5 and true.
constexpr std::array<CommandHandler, 56> kCommands{
    /* 0 */ [](BattleHud& hud, u8, u8) { hud.resetTurnPanels(); },
    /* 1 */ [](BattleHud& hud, u8, u8) { hud.hideTurnPanels(); },
    /* 2 */
    [](BattleHud& hud, u8, u8) {
        // The starting points come first here and the current points second; command 5 passes the
        // same two values the other way round.
        hud.buildPipColumn(hud.kernel->input.attackPointsStart, hud.kernel->input.attackPoints);
    },
    /* 3 */ [](BattleHud& hud, u8, u8) { hud.pipCount = 0; },
    /* 4 */ [](BattleHud& hud, u8 a, u8) { hud.buildCommandRing(a); },
    /* 5 */
    [](BattleHud& hud, u8, u8) {
        // Both values are read from the kernel when the command runs, so the label shows the
        // points of that moment until it is built again.
        hud.buildFractionLabel(hud.kernel->input.attackPoints, hud.kernel->input.attackPointsStart);
    },
    /* 6 */ [](BattleHud& hud, u8, u8 b) { hud.fractionShown = b != 0 ? 1 : 0; },
    /* 7 */
    [](BattleHud& hud, u8, u8) {
        // The count goes as well as the flag, so command 6 can hide a label and bring it back,
        // while after this one the label has to be built anew by command 5.
        hud.fractionPrimCount = 0;
        hud.fractionShown = 0;
    },
    /* 8 */ [](BattleHud& hud, u8, u8) { hud.buildArrows(); },
    /* 9 */ [](BattleHud& hud, u8, u8) { hud.arrows.arrowsShown = 0; },
    /* 10 */ [](BattleHud& hud, u8, u8 b) { hud.setArrowFlags(b); },
    /* 11 */ [](BattleHud& hud, u8 a, u8) { hud.showSequenceRow(a); },
    /* 12 */ [](BattleHud& hud, u8, u8) { hud.comboRow.comboRowShown = 0; },
    /* 13 */ [](BattleHud& hud, u8, u8 b) { hud.openPlacedWindow(b >> 4, b & 15); },
    /* 14 */ [](BattleHud& hud, u8, u8 b) { hud.buildItemList(b != 0); },
    /* 15 */ [](BattleHud& hud, u8, u8) { hud.showListQuads(); },
    /* 16 */ [](BattleHud& hud, u8, u8) { hud.followItemCursor(); },
    /* 17 */ [](BattleHud& hud, u8 a, u8) { hud.buildEtherList(a); },
    /* 18 */ [](BattleHud& hud, u8, u8) { hud.showEtherListQuads(); },
    /* 19 */ [](BattleHud& hud, u8 a, u8) { hud.followEtherCursor(a); },
    /* 20 */ [](BattleHud& hud, u8, u8 b) { hud.hideMenuGroup(b); },
    /* 21 */ [](BattleHud& hud, u8, u8 b) { hud.showMenuGroup(b); },
    /* 22 */ [](BattleHud& hud, u8, u8) { hud.arrows.arrowsShown = 1; },
    /* 23 */ [](BattleHud& hud, u8, u8) { hud.menus.menu.menuOpen = 0; },
    /* 24 */ [](BattleHud& hud, u8, u8 b) { hud.closeWindow(b); },
    /* 25 */ [](BattleHud& hud, u8 a, u8) { hud.buildSpecialsList(a); },
    /* 26 */ [](BattleHud& hud, u8 a, u8) { hud.followSpecialsCursor(a); },
    /* 27 */ [](BattleHud& hud, u8 a, u8) { hud.buildCharacterList(a); },
    /* 28 */ [](BattleHud& hud, u8, u8) { hud.followCharacterCursor(); },
    /* 29 */ [](BattleHud& hud, u8, u8) { hud.hideMenuParts(); },
    /* 30 */ [](BattleHud& hud, u8 a, u8) { hud.showPairBox(a); },
    /* 31 */ [](BattleHud& hud, u8, u8) { hud.windows[0].shown = 0; },
    /* 32 */ [](BattleHud& hud, u8 a, u8) { hud.prepareTurnDisplay(a); },
    /* 33 */ [](BattleHud& hud, u8 a, u8) { hud.showFighterValues(a); },
    /* 34 */
    [](BattleHud& hud, u8, u8) {
        // Both flags are raised together, but command 35 lowers only the first, so the detail flag
        // outlasts it. hideTurnPanels clears the two.
        hud.target.targetShown = 1;
        hud.target.targetDetailShown = 1;
    },
    /* 35 */ [](BattleHud& hud, u8, u8) { hud.target.targetShown = 0; },
    /* 36 */ [](BattleHud& hud, u8 a, u8 b) { hud.showComboRow(a, b); },
    /* 37 */
    [](BattleHud& hud, u8 a, u8 b) {
        // The byte `b` switches the box on or off, and `a` counts only when it goes on. Switching
        // off changes the flag alone.
        if (b != 0)
            hud.showHighlightBox(a);
        else
            hud.highlightShown = 0;
    },
    /* 38 */ [](BattleHud& hud, u8 a, u8) { hud.setGearPanel(a); },
    /* 39 */ [](BattleHud& hud, u8, u8) { hud.prepareEventText(); },
    /* 40 */
    [](BattleHud& hud, u8, u8 b) {
        // As with command 37, `b` chooses between showing and hiding; hiding leaves the pointer's
        // remembered cursor and scroll offset as they were.
        if (b != 0)
            hud.showPointerAt();
        else
            hud.menus.menuPointer.pointerShown = 0;
    },
    /* 41 */ [](BattleHud& hud, u8, u8) { hud.hidePanelBars(); },
    /* 42 */ [](BattleHud& hud, u8, u8) { hud.openResultScreen(); },
    /* 43 */ [](BattleHud& hud, u8, u8) { hud.rebuildResultScreen(); },
    /* 44 */ [](BattleHud& hud, u8, u8) { hud.layoutResultFaces(); },
    /* 45 */ [](BattleHud& hud, u8, u8) { hud.layoutResultLabels(); },
    /* 46 */ [](BattleHud& hud, u8, u8) { hud.layoutResultFigures(); },
    /* 47 */ [](BattleHud& hud, u8, u8 b) { hud.layoutResultLevels(b != 0); },
    /* 48 */ [](BattleHud& hud, u8, u8) { hud.layoutResultLongValues(); },
    /* 49 */ [](BattleHud& hud, u8, u8) { hud.layoutResultRewards(); },
    /* 50 */ openFixedWindow,
    /* 51 */ [](BattleHud& hud, u8 a, u8 b) { hud.setWindowShown(a, b != 0); },
    /* 52 */ [](BattleHud& hud, u8 a, u8) { hud.layoutCharacterPage(a); },
    /* 53 */ [](BattleHud& hud, u8 a, u8) { hud.prepareLearnedName(a); },
    /* 54 */ [](BattleHud& hud, u8 a, u8 b) { hud.showLearnedName(a, b & 0x7F, (b >> 7) != 0); },
    /* 55 */ [](BattleHud& hud, u8, u8) { hud.layoutSpoilsPage(); },
};

} // namespace

// The one way into the table. A number of 56 or more is ignored without setting a fault, whereas a
// handler such as openFixedWindow reports a bad argument.
void BattleHud::runCommand(u8 command, u8 a, u8 b)
{
    if (command < kCommands.size())
        kCommands[command](*this, a, b);
}

// Lowers flags only, so the quads already built stay in their pairs. Commands 12 and 35 each hide
// one of these displays; this hides both.
void BattleHud::hideTurnPanels()
{
    target.targetShown = 0;
    target.targetDetailShown = 0;
    comboRow.comboRowShown = 0;
    // Cleared here but not by command 12, which hides the combo row and leaves the panels marked
    // as ready.
    comboRow.turnPanelsReady = 0;
}

} // namespace corvath
