// The saves page: a short command page of four actions over the two cards, and the block choice that the actions
// share. In the field Menu every finished action ends the page; on the start screen it stays open until a save is
// loaded or the player cancels.
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"
#include "saves/folder/SaveFolder.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kFirstSavesText = 26;
constexpr s32 kSavesTextCount = 6;
constexpr s32 kSavesTextRow = 4;
/// The entries' labels stand at cursor places 7 on.
constexpr s32 kSavesLabelRow = 7;
constexpr s32 kSavesEntryCount = 4;
/// Command pages of the field Menu's saves page (with and without a request parameter) and of the other modes.
constexpr s32 kFieldSavesPage = 10;
constexpr s32 kPlainSavesPage = 7;
constexpr s32 kOtherSavesPage = 0;
constexpr s32 kPlayTimeWindow = 1;

enum SavesEntry : s32 { Delete, Copy, Write, Load };

} // namespace

MenuScreen MainMenu::startSavesPage(u8 kind, u8 stay, u8& result)
{
    return runSavesPage(kind, stay, result);
}

void MainMenu::drawSavesCommandTexts()
{
    if (!menuFiles)
        return;
    const auto texts = menuFiles->mainTables.savesCommandTexts.span();
    const auto half = request.mode == main_mode::kStartScreen ? texts.subspan(kSavesTextCount) : texts.first(6);
    drawTableTexts(savesCommandTexts, half, kSavesTextRow);
}

MenuScreen MainMenu::runSavesPage(u8 kind, u8 stay, u8& result)
{
    resetAllowed = 0;
    selection = Write;
    lastDrawnCursor = kEmptySlot;
    drawSavesCommandTexts();
    co_await suspendUntilNextFrame();

    details.detailsShown = false;
    savesPanelState = 1;
    buildBlockPrimitives();
    initDetailsBand();
    startSpinIn();

    s32 page = kOtherSavesPage;
    if (request.mode == main_mode::kInPlay) {
        co_await slidePartyPanels(false, false);
        page = request.parameter != 0 ? kFieldSavesPage : kPlainSavesPage;
    } else if (request.mode == main_mode::kStartScreen) {
        page = kPlainSavesPage;
    }
    cursorBase = commandPageBase;
    entryCount = kSavesEntryCount;
    co_await startCommandPageReveal(page);
    // The page's labels show from their reveal on, as a list's do; the dispatcher hides them when the command ends.
    shown[main_shown::kPageLabels] = 1;

    shown[main_shown::kPlayTime] = 0;
    windowShown[kPlayTimeWindow] = 0;
    co_await prepareCardLists();

    std::array<s32, 3> labelOffsets{};
    if (menuFiles) {
        for (size_t k = 0; k < labelOffsets.size(); ++k)
            labelOffsets[k] = menuFiles->mainTables.savesLabelOffsets.at<s32>(k);
    }
    cardListsShown = 1;
    u8 value = 1;
    for (bool ending = false; !ending;) {
        co_await refreshCardLists(!skipRefreshWait);
        skipRefreshWait = 0;
        if (selection != lastDrawnCursor) {
            if (selection <= Write)
                placeEntryLabel(savesCommandTexts, labelOffsets, kFirstSavesText, kSavesTextCount, selection,
                                kSavesLabelRow);
            else
                hideTextSlots(kFirstSavesText, kSavesTextCount);
            drawCommandPage(page);
            lastDrawnCursor = selection;
        }
        switch (padCommand) {
        case kDown: selection = (selection == 0 ? entryCount : selection) - 1; break;
        case kUp: selection = selection + 1 >= entryCount ? 0 : selection + 1; break;
        case kR1: turnCardPage(1); break;
        case kL1: turnCardPage(-1); break;
        case kConfirm: {
            // Both label lists go, so that no word of the row lies under the action's question.
            hideCommandLists();
            shown[main_shown::kPageLabels] = 0;
            hideTextSlots(kFirstSavesText, kSavesTextCount);
            u8 actionValue = 1;
            co_await runSavesAction(stay, actionValue);
            lastDrawnCursor = kEmptySlot;
            drawSavesCommandTexts();
            if (request.mode != main_mode::kStartScreen && kind == 1) {
                value = 0;
                ending = true;
            } else if (request.mode != main_mode::kStartScreen || actionValue != 1) {
                value = 1;
                ending = true;
            }
            shown[main_shown::kPageLabels] = ending ? 0 : 1;
            continue;
        }
        case kCancel:
            value = kind == 0 ? 1 : 0;
            ending = true;
            continue;
        default: break;
        }
        details.detailsShown = false;
        savesPanelState = 1;
    }
    cardListsShown = 0;
    details.detailsShown = false;
    // The block cursor is corner marker 0, which the next screen to place the markers would show at its home.
    cornerMarkerShown[0] = 0;
    hideCommandLists();
    hideTextSlots(kFirstSavesText, kSavesTextCount);
    readCardsIfDue(cardLists, services.saveStore, cardPage, cardListState);
    result = value;
}

MenuScreen MainMenu::runSavesAction(u8 stay, u8& result)
{
    placeCornerMarkers(0);
    shown[main_shown::kCursorLists] = 0;
    u8 value = 0;
    switch (selection) {
    case Delete: co_await runDeleteSave(value); break;
    case Copy: co_await runCopySave(value); break;
    case Load: co_await runLoadSave(value); break;
    case Write:
        if (request.mode == main_mode::kStartScreen || (request.mode == main_mode::kInPlay && request.parameter == 0))
            co_await runLoadSave(value);
        else
            co_await runWriteSave(stay, value);
        break;
    default: result = 1; co_return;
    }
    shown[main_shown::kCursorLists] = 0;
    result = static_cast<u8>(1 - value);
}

MenuScreen MainMenu::chooseBlock(GridMode mode, bool starting, BlockChoice& choice)
{
    if (starting)
        preselectLastSaved();
    for (bool first = starting;; first = false) {
        co_await refreshCardLists(true);
        if (first)
            cornerMarkerShown[0] = 1;
        if (!isCursorUsable(mode)) {
            const s32 position = firstUsableSavePosition(mode);
            if (position == kNoPosition) {
                if (mode == GridMode::Load) {
                    shown[main_shown::kCursorLists] = 0;
                    savesPanelState = 1;
                } else if (mode == GridMode::DeleteOrCopy) {
                    cornerMarkerShown[0] = 0;
                }
                details.detailsShown = false;
                co_await showNotice(mode == GridMode::Write ? saves_text::kNoRoomToWrite
                                                            : saves_text::kNothingToChoose);
                choice = BlockChoice::NoneUsable;
                co_return;
            }
            savesCursor = position;
        }
        shown[main_shown::kCursorLists] = 1;
        switch (handleGridCommand(mode)) {
        case 1: choice = BlockChoice::Confirmed; co_return;
        case 2: choice = BlockChoice::Cancelled; co_return;
        default: break;
        }
    }
}

MenuScreen MainMenu::showNotice(u8 text)
{
    u8 answer = 0;
    co_await askQuestion(text, kEmptySlot, 0, answer);
}

MenuScreen MainMenu::runStartScreenLoad(u8& result)
{
    const s32 keptCursor = listCursor;
    listCursor = 1;
    loadStartKindOneOnly = 1;
    u8 value = 0;
    co_await startSavesPage(1, 0, value);
    loadStartKindOneOnly = 0;
    clearSavesScreen();
    shown[main_shown::kPageLabels] = 0;
    listCursor = keptCursor;
    result = saveLoaded;
}

} // namespace corvath
