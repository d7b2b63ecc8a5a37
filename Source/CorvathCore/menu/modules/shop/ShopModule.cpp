// The Shop's construction, its frame step, its main screen and its top menu of three entries: leave, sell and buy,
// the last at the top.
#include "menu/modules/shop/ShopModule.h"

#include "kernel/state/GameState.h"
#include "menu/modules/ModulePadTable.h"
#include "menu/modules/TextPalettes.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace shop_command;

constexpr auto kPadTable = modulePadTable(menu_cue::kMove, menu_cue::kCancel);
// Stops the build if rows 4 and 5 of the pad table no longer carry the commands the Shop's screens
// take for confirm and cancel.
static_assert(kPadTable[4].command == kConfirm && kPadTable[5].command == kCancel);

constexpr u16 kWindow4Width = 188;
// Records are 92 bytes apart, but only the first 90 are read as ids: three runs of 30, one for
// each kind.
constexpr size_t kStockRecordSize = 92;
constexpr size_t kIdsPerKind = 30;
constexpr size_t kStockIds = 90;
constexpr s32 kPointerBesideWordsLift = 4;
constexpr u8 kEmptyPartySlot = 255;

constexpr s32 kCaptionImageRow = 2;
constexpr s32 kCaptionSlots = 4;

} // namespace

std::span<const PadCommandRow> shopPadTable()
{
    return kPadTable;
}

// Packs the non-zero ids of one shop's record together, taking the kind from the position. For
// shop 2 the record begins at 184, so an id at byte 215 has j = 31 and is of kind 1. Bytes past
// the table's end are skipped, so an unknown shop has an empty stock.
std::vector<StockEntry> readShopStock(ByteSpan table, u8 shop)
{
    std::vector<StockEntry> entries;
    const size_t first = kStockRecordSize * shop;
    for (size_t j = 0; j < kStockIds && entries.size() < ShopModule::kStockEntries; ++j) {
        const size_t at = first + j;
        if (at < table.size() && table[at] != 0)
            entries.push_back({table[at], static_cast<ItemKind>(j / kIdsPerKind)});
    }
    return entries;
}

ShopModule::ShopModule(const MenuServices& services, const MenuRequest& request)
    : ShopBase(services, request, kWindow4Width)
{
    if (menuFiles)
        layout = readShopLayout(menuFiles->shopTables);
    topEntries = layout.topEntries;
    commandPages = layout.commandPages;
    commandTable = commandPages;
    cursorBase = ShopLayout::kFirstCategoryPlace;
    cursorX = layout.pointerX;
    pointerY = layout.pointerY;
    // With this setting on, only the top menu's three places move up by 4, so a height of 60
    // becomes 56. The lift is applied before cursorY is set, and layout keeps the heights it read.
    if (services.menuFixes.shopPointerBesideWords) {
        for (s32 place = 0; place < kTopEntries; ++place)
            pointerY[static_cast<size_t>(place)] -= kPointerBesideWordsLift;
    }
    cursorY = pointerY;
    smallCursorX = layout.smallCursorX;
    smallCursorY = layout.smallCursorY;
    faceX = layout.faceX;
    moneyX = layout.moneyX;
    moneyY = layout.moneyY;
}

void ShopModule::loadPartyPortraits()
{
    // Must come first, because the loop below trusts present to tell which party members have a
    // portrait to load.
    findPresentCharacters();
    loadMenuImages();
    if (!services.gameState)
        return;
    const PartySlots party = services.gameState->party();
    for (size_t slot = 0; slot < party.size(); ++slot) {
        const u8 c = party[slot];
        if (c != kEmptyPartySlot && c < kCharacterSlots && present[c])
            loadPortrait(static_cast<s32>(slot), c);
    }
}

void ShopModule::setUpLayout()
{
    const std::vector<StockEntry> entries =
        menuFiles ? readShopStock(menuFiles->shopStock, request.parameter) : std::vector<StockEntry>{};
    // Clearing first leaves id 0 behind the last entry, which the buy screen takes as no entry.
    // The copy fits because readShopStock stops at kStockEntries.
    stock = {};
    std::copy(entries.begin(), entries.end(), stock.begin());
    stockCount = static_cast<s32>(entries.size());
    buildFaceBoxes(layout.faceX, kBoxedFaces);
    buildMoneyLine();
}

// Steps the transition before anything is queued, so the frame is drawn in its new state. When
// beginFrameStep declines, the whole step is skipped.
void ShopModule::finishFrame()
{
    if (!beginFrameStep(kPadTable))
        return;
    stepTransition();
    rebuildTransitionContext();
    endFrameStep([this] {
        queueChoiceCursors();
        queueShopTexts();
        queueCursorSprites();
        queueListPointer();
        queueShopSprites();
        queueScrollBar();
        if (shown[shop_shown::kCommandLabels])
            queueSpriteListPair(commandLabels, true);
        if (shown[shop_shown::kPageLabels])
            queueSpriteListPair(pageLabels, false);
    });
}

// The set-up is finished before runTopMenu is awaited, since its screens use the stock and the
// face boxes. closeScreens follows whichever way the menu was left.
MenuScreen ShopModule::runMain()
{
    loadPartyPortraits();
    frameParity = 0;
    loadTextPalettes(*this);
    hideCommandLists();
    initFadeOverlay();
    buildTextPagesDrawMode();
    setUpLayout();
    windowsOn = 1;
    soundCuesOn = 1;
    co_await runTopMenu();
    co_await closeScreens();
}

MenuScreen ShopModule::runTopMenu()
{
    topCursor = 2;
    lastDrawnTopCursor = -1;
    co_await startCommandListReveal(topEntries);
    drawTableTexts(std::span(entryCaptions).first(kCaptionSlots), layout.topCaptions, kCaptionImageRow);
    co_await suspendUntilNextFrame();
    for (;;) {
        switch (padCommand) {
        // Down lowers the index, so from buy at 2 it goes to sell at 1, leave at 0 and back to 2.
        case kDown: topCursor = topCursor == 0 ? kTopEntries - 1 : topCursor - 1; break;
        case kUp: topCursor = topCursor == kTopEntries - 1 ? 0 : topCursor + 1; break;
        case kConfirm: {
            playSoundCue(menu_cue::kConfirm);
            hideCommandLists();
            shown[shop_shown::kCommandLabels] = 0;
            hideTextSlots(static_cast<s32>(shop_shown::kFirstEntryCaption), kCaptionSlots);
            bool goesOn = true;
            co_await runTopMenuEntry(topCursor, goesOn);
            if (!goesOn)
                co_return;
            break;
        }
        // Cancel ends the menu just as choosing entry 0 does.
        case kCancel: co_return;
        default: break;
        }
        // Comes after the command, so a move is drawn in the same pass, as is the return from a
        // screen, which resets lastDrawnTopCursor to -1.
        if (topCursor != lastDrawnTopCursor) {
            drawCommandList(topEntries, topCursor, topCursor);
            shown[shop_shown::kCommandLabels] = 1;
            placeEntryLabel(entryCaptions, layout.topCaptionX, static_cast<s32>(shop_shown::kFirstEntryCaption),
                            kCaptionSlots, topCursor, 0);
            lastDrawnTopCursor = topCursor;
        }
        co_await suspendUntilNextFrame();
    }
}

// Runs the chosen screen and then restores the top menu. goesOn turns false only for leaving,
// which returns early and restores nothing.
MenuScreen ShopModule::runTopMenuEntry(s32 entry, bool& goesOn)
{
    switch (entry) {
    case 2:
        co_await runBuyScreen();
        // The buy screen is cleared here, whereas runSellCategory clears after itself.
        clearScreen(true, true);
        break;
    case 1: co_await runSellMenu(); break;
    default: goesOn = false; co_return;
    }
    transitionState = TransitionState::SpinOutAsked;
    // The sell menu uses the same caption slots for its categories, so the top menu's texts are
    // drawn into them again.
    drawTableTexts(std::span(entryCaptions).first(kCaptionSlots), layout.topCaptions, kCaptionImageRow);
    shown[shop_shown::kCommandLabels] = 1;
    shown[3] = shown[4] = 1;
    shown[shop_shown::kPageLabels] = 0;
    lastDrawnTopCursor = -1;
    goesOn = true;
}

} // namespace corvath
