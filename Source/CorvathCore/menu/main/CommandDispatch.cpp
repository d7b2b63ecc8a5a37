// The main and start command lists, the dispatcher that turns a list's entry into a command's screen, the clean-up
// after every command, and the game's own sound setting.
#include "base/Strings.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace main_command;
using main_shown::kCommandTextCount;
using main_shown::kFirstCommandText;

// Builds the main and start lists, then runs each as a coroutine that reads `padCommand` once a
// frame and redraws when `listCursor` differs from `lastDrawnCursor`. A confirmed entry goes to
// `runMenuCommand`, which adds the list's base to the cursor to get a command number, waits for
// that command's screen and has `finishMenuCommand` tidy up. It then resets `lastDrawnCursor` so
// that the list is drawn anew, and reports through `stays` whether the list goes on.
constexpr s32 kGearCommandEntry = 2;
/// The eighth entry of the main list, the Options, has its cursor at the twelfth place.
constexpr s32 kOptionsEntry = 7;
constexpr s32 kOptionsCursorPlace = 11;
/// The start list's stored cursor that always means the entry that quits.
constexpr s32 kQuitCursor = 3;
constexpr u32 kStartListIdleFrames = 601;
// The quitting cursor 3 plus the start list's base 7.
constexpr s32 kLastCommand = 10;

// The system's own frames that the loader derives.
constexpr CommandEntry kOptionsEntryFrames{513, 514};
constexpr u32 kOptionsLabelFrame = 512;
constexpr CommandEntry kQuitEntryWithOptions{515, 521};
constexpr CommandEntry kQuitEntryWithoutOptions{515, 518};
constexpr CommandEntry kLoadEntry{516, 519};
constexpr CommandEntry kNewGameEntry{517, 520};
constexpr s32 kOptionsPlacementFrame = 522;
constexpr s32 kOptionsPlacementMark = 523;

// Where the table texts' images lie, by their first row of text sprites.
constexpr s32 kCommandTextRow = 4;
// Four sprites share a 13-pixel line, so row 4 starts at y 13 and row 12 at y 39. Eight command
// texts fit between them before they would overwrite the setting texts.
constexpr s32 kSettingTextRow = 12;

CommandEntry entryOf(const ModuleCommandEntry& entry)
{
    return {static_cast<u32>(entry.labelFrame), static_cast<u32>(entry.markFrame)};
}

// The caller answers for the block holding at least `Count` words.
template <size_t Count, typename Block>
std::array<s32, Count> wordsOf(const Block& block)
{
    std::array<s32, Count> words{};
    for (size_t k = 0; k < Count; ++k)
        words[k] = block.template at<s32>(k);
    return words;
}

/// The sound setting lists the driver's modes in the order 0, 2, 1.
constexpr std::array<u8, 3> kSoundModeOrder{0, 2, 1};

} // namespace

// Fills both lists from the module's tables and adds the entries that depend on the services: the
// Options with `portHost`, the quitting entry with `quitGame`.
void MainMenu::buildCommandLists()
{
    const bool options = services.portHost != nullptr;
    if (menuFiles) {
        const MainModuleTables& tables = menuFiles->mainTables;
        for (size_t k = 0; k < tables.mainEntries.span().size(); ++k)
            mainList[k] = entryOf(tables.mainEntries[k]);
        mainCount = tables.mainEntries.span().size();
        // With a way to quit, the start list has four entries. Entry 0 quits and borrows the
        // frames of main entry 0; entries 1 to 3 lead to commands 7, 8 and 9.
        if (services.quitGame) {
            startList = {entryOf(tables.mainEntries[0]), options ? kQuitEntryWithOptions : kQuitEntryWithoutOptions,
                         kLoadEntry, kNewGameEntry};
            startCount = 4;
        } else {
            for (size_t k = 0; k < tables.startEntries.span().size(); ++k)
                startList[k] = entryOf(tables.startEntries[k]);
            startCount = tables.startEntries.span().size();
            if (options)
                startList[0].shadowFrame = kOptionsLabelFrame;
        }
        const auto x = tables.commandCursorX.span();
        const auto y = tables.commandCursorY.span();
        std::copy(x.begin(), x.end(), listCursorX.begin());
        std::copy(y.begin(), y.end(), listCursorY.begin());
        // The Options' place is derived from place 6: if that lies at (100, 80), place 11 becomes
        // (90, 64). This must follow the copies, which fill in the tables' own places.
        listCursorX[kOptionsCursorPlace] = x[6] - 10;
        listCursorY[kOptionsCursorPlace] = y[6] - 16;
        const auto placements = tables.labelPlacements.span();
        std::copy(placements.begin(), placements.end(), labelPlacements.begin());
        // Starts as a whole copy of placement 1, of which only words 6 and 7 are then replaced.
        labelPlacements[kOptionsCursorPlace] = placements[1];
        labelPlacements[kOptionsCursorPlace].words[6] = kOptionsPlacementFrame;
        labelPlacements[kOptionsCursorPlace].words[7] = kOptionsPlacementMark;
    }
    // Appended behind the table's entries. `kOptionsEntry` expects it at index 7, so the table has
    // to supply exactly seven.
    if (options)
        mainList[mainCount++] = kOptionsEntryFrames;
    cursorX = listCursorX;
    cursorY = listCursorY;
    optionsTextImage.rect = {384, 128, 64, 13};
    optionsTextImage.pixels.assign(optionsTextImage.rect.area(), 0);
}

// Ends on cancel, on a failure, or when a command reports that the list should not stay.
MenuScreen MainMenu::runMainCommandList()
{
    const std::span<const CommandEntry> entries = mainEntries();
    const s32 count = static_cast<s32>(entries.size());
    // A damaged save can leave any number in the remembered cursor.
    if (listCursor < 0 || listCursor >= count)
        listCursor = 0;
    const std::array<s32, 7> labelOffsets =
        menuFiles ? wordsOf<7>(menuFiles->mainTables.mainEntryHelpLabels) : std::array<s32, 7>{};
    co_await suspendUntilNextFrame();
    for (;;) {
        switch (padCommand) {
        case kRight:
            if (services.switchB && partyOrderAllowed()) {
                co_await runPartyOrder();
                // No cursor matches this value, so the list is drawn again after the party order
                // screen.
                lastDrawnCursor = kEmptySlot;
            }
            break;
        // Down lowers the index and wraps: with eight entries 3 goes to 2, and 0 to 7.
        case kDown: listCursor = (listCursor == 0 ? count : listCursor) - 1; break;
        case kUp: listCursor = listCursor + 1 == count ? 0 : listCursor + 1; break;
        case kConfirm: {
            // Refused before anything is hidden, so the list stays on screen as it was.
            if (listCursor == kGearCommandEntry && gearMemberCount == 0) {
                playSoundCue(menu_cue::kRefused);
                break;
            }
            commandListHidden = 1;
            hideCommandLists();
            hideTextSlots(kFirstCommandText, kCommandTextCount);
            bool stays = false;
            co_await runMenuCommand(0, stays);
            if (!stays || failed)
                co_return;
            break;
        }
        case kCancel: co_return;
        default: break;
        }
        if (listCursor != lastDrawnCursor) {
            // The Options entry has no help text and no offset among the seven, so its branch
            // hides the texts and names its cursor place outright. The other entries pass -1 and
            // name none.
            if (listCursor == kOptionsEntry) {
                drawCommandList(entries, listCursor, kOptionsCursorPlace);
                hideTextSlots(kFirstCommandText, kCommandTextCount);
            } else {
                drawCommandList(entries, listCursor, -1);
                placeEntryLabel(commandTexts, labelOffsets, kFirstCommandText, kCommandTextCount, listCursor, 0);
            }
            lastDrawnCursor = listCursor;
        }
        co_await suspendUntilNextFrame();
    }
}

// The stored cursor keeps its meaning whether or not the list has a quitting entry, so cursor and
// entry index are converted back and forth. The list ends when a command does not stay, on a
// failure, or after standing idle on disc 1.
MenuScreen MainMenu::runStartCommandList()
{
    const std::span<const CommandEntry> entries = startEntries();
    const s32 count = static_cast<s32>(entries.size());
    const s32 shift = count - 3;
    // With four entries the shift is 1: cursors 0, 1 and 2 stand for entries 1, 2 and 3, and
    // cursor 3 for entry 0. With three entries the shift is 0 and both numbers agree.
    const auto entryOfCursor = [&](s32 cursor) { return cursor == kQuitCursor ? 0 : cursor + shift; };
    const auto cursorOfEntry = [&](s32 entry) { return shift > 0 && entry == 0 ? kQuitCursor : entry - shift; };
    // Cursor 3 is valid only while the quitting entry exists.
    if (listCursor < 0 || listCursor > kQuitCursor || (shift == 0 && listCursor == kQuitCursor))
        listCursor = 0;
    const std::array<s32, 3> labelOffsets =
        menuFiles ? wordsOf<3>(menuFiles->mainTables.startEntryHelpLabels) : std::array<s32, 3>{};
    co_await startCommandListReveal(entries);
    if (menuFiles)
        drawTableTexts(commandTexts, menuFiles->mainTables.startScreenTexts.span(), kCommandTextRow);
    idleFrameCounter = 0;
    for (;;) {
        const s32 entry = entryOfCursor(listCursor);
        switch (padCommand) {
        case kDown:
            // The step is made on entries, then converted: with four entries, down from cursor 0
            // (entry 1) gives entry 0, stored as cursor 3, and down again gives entry 3, stored as
            // cursor 2.
            listCursor = cursorOfEntry(entry == 0 ? count - 1 : entry - 1);
            idleFrameCounter = 0;
            break;
        case kUp:
            listCursor = cursorOfEntry(entry + 1 == count ? 0 : entry + 1);
            idleFrameCounter = 0;
            break;
        case kConfirm: {
            commandListHidden = 1;
            hideCommandLists();
            hideTextSlots(kFirstCommandText, kCommandTextCount);
            bool stays = false;
            co_await runMenuCommand(7, stays);
            // `runMenuCommand` sets this to 1 as it finishes, so it has to be cleared again here.
            resetAllowed = 0;
            // Time spent inside the command must not count as idling in the list.
            idleFrameCounter = 0;
            if (!stays || failed) {
                hideTextSlots(kFirstCommandText, kCommandTextCount);
                co_return;
            }
            break;
        }
        default: break;
        }
        if (listCursor != lastDrawnCursor) {
            // Converted afresh, since `entry` was taken before the switch could move the cursor.
            drawCommandList(entries, entryOfCursor(listCursor), -1);
            // The quitting entry has no help text. For the rest the cursor picks the text and
            // cursor plus shift the place: with four entries, cursor 1 shows text 1 at place 2.
            if (listCursor == kQuitCursor)
                hideTextSlots(kFirstCommandText, kCommandTextCount);
            else
                placeEntryLabel(commandTexts, labelOffsets, kFirstCommandText, kCommandTextCount, listCursor, shift);
            lastDrawnCursor = listCursor;
        }
        if (services.discNumber == 1 && idleFrameCounter >= kStartListIdleFrames) {
            if (services.gameState)
                services.gameState->entryMode = EntryMode::AtStart;
            hideTextSlots(kFirstCommandText, kCommandTextCount);
            co_return;
        }
        co_await suspendUntilNextFrame();
    }
}

// The main list passes base 0 for commands 0 to 7, the start list base 7 for commands 7 to 10, so
// both reach command 7. `stay` decides whether the list goes on, `returnPath` whether the way back
// is animated. `stays` is written last, or as false on the early exits.
MenuScreen MainMenu::runMenuCommand(s32 base, bool& stays)
{
    commandRunning = 1;
    const s32 command = listCursor + base;
    bool stay = true;
    bool returnPath = false;
    switch (command) {
    case 0: stay = false; break;
    case 1: {
        u8 result = 0;
        co_await startSavesPage(0, saveStaysOpen, result);
        if (saveLoaded) {
            if (services.gameState)
                services.gameState->entryMode = EntryMode::SaveLoaded;
            stay = false;
        }
        returnPath = result != 0;
        break;
    }
    // Any result but 0 counts as a loaded save and ends the list, whereas command 1 goes by
    // `saveLoaded`.
    case 8: {
        u8 result = 0;
        co_await startSavesPage(1, 0, result);
        if (result != 0) {
            if (services.gameState)
                services.gameState->entryMode = EntryMode::SaveLoaded;
            stay = false;
        }
        returnPath = true;
        break;
    }
    // Command 7 opens the system's Options pages when there are any; like the saves, they may leave the game
    // standing somewhere else, as a load does.
    case 7:
        if (!services.portHost)
            co_await runSoundSetting();
        else if (services.openOptions)
            co_await services.openOptions(*this, false);
        if (saveLoaded) {
            if (services.gameState)
                services.gameState->entryMode = EntryMode::SaveLoaded;
            stay = false;
        }
        returnPath = true;
        break;
    // `stay` keeps its true here, so the list carries on if `quitGame` returns or is not set.
    case kLastCommand:
        if (services.quitGame)
            services.quitGame();
        break;
    case 3:
        co_await startEtherList(selectedSlot, true, EtherListKind::Ethers);
        returnPath = true;
        break;
    case 4: {
        u8 result = 0;
        co_await runItemsScreen(result);
        returnPath = result != 0;
        break;
    }
    case 2: {
        u8 result = 0;
        co_await runGearScreen(result);
        returnPath = result != 0;
        break;
    }
    case 5: {
        u8 result = 0;
        co_await runEquipmentCommand(selectedSlot, result);
        returnPath = result != 0;
        break;
    }
    case 6: {
        u8 result = 0;
        co_await runStatusScreen(result);
        returnPath = result != 0;
        break;
    }
    case 9:
        // A failure leaves at once, without the clean-up below; the calling loop ends as well.
        co_await runNewGameCommand(stay);
        if (failed) {
            stays = false;
            co_return;
        }
        returnPath = stay;
        break;
    default:
        stopWithError(concat("the Menu's command ", command, " is not built yet"));
        stays = false;
        co_return;
    }
    cardListState = 0;
    // The start screen has its texts drawn again. In play the party panels slide only if the list
    // stays.
    if (returnPath) {
        startSpinOut();
        if (request.mode == main_mode::kStartScreen && menuFiles)
            drawTableTexts(commandTexts, menuFiles->mainTables.startScreenTexts.span(), kCommandTextRow);
        else if (request.mode == main_mode::kInPlay && stay)
            co_await slidePartyPanels(true, false);
    }
    // Waits for the command's own tidying before the list's flags are restored.
    co_await finishMenuCommand(command);
    commandListHidden = 0;
    commandListReady = 1;
    shown[3] = shown[4] = 1;
    // Forces the calling loop to redraw the list in the same pass.
    lastDrawnCursor = kEmptySlot;
    shown[main_shown::kPageLabels] = 0;
    resetAllowed = 1;
    hideMemberArrows();
    commandRunning = 0;
    stays = stay;
}

// Must handle the same numbers as `runMenuCommand`; commands with nothing to tidy fall to the
// default.
MenuScreen MainMenu::finishMenuCommand(s32 command)
{
    // Each command's screen tidies up here after itself.
    switch (command) {
    case 1:
    case 8: clearSavesScreen(); break;
    case 2: pageStatsShown = attributeBarsShown = equipmentNamesShown = 0; break;
    case 3: co_await startEtherListClose(); break;
    case 4: closeItemsScreen(); break;
    case 5:
        co_await closeEquipmentScreen();
        attributeBarsShown = equipmentNamesShown = 0;
        co_await suspendUntilNextFrame();
        break;
    case 6:
        pageStatsShown = attributeBarsShown = equipmentNamesShown = 0;
        hideTextSlots(main_shown::kFirstStatusText, 6);
        break;
    default: break;
    }
}

// Offers three modes and leaves on confirm or cancel; only confirm changes the driver's mode.
MenuScreen MainMenu::runSoundSetting()
{
    co_await suspendUntilNextFrame();
    if (menuFiles)
        drawTableTexts(settingTexts, menuFiles->mainTables.settingChoiceTexts.span(), kSettingTextRow);
    const std::array<s32, 3> labelOffsets =
        menuFiles ? wordsOf<3>(menuFiles->mainTables.settingChoiceHelpLabels) : std::array<s32, 3>{};
    cursorBase = commandPageBase;
    entryCount = static_cast<s32>(kSoundModeOrder.size());
    // The two low bits can also give 3, which is not in the list, so it is treated as 0; the
    // search below would otherwise return a selection past the end. Mode 2 is found at selection
    // 1. Without a sound service mode 1 is assumed, which is selection 2.
    const u8 mode = services.sound ? static_cast<u8>(services.sound->outputMode() & 3) : 1;
    const u8 current = mode == 3 ? 0 : mode;
    selection =
        static_cast<s32>(std::find(kSoundModeOrder.begin(), kSoundModeOrder.end(), current) - kSoundModeOrder.begin());
    co_await startCommandPageReveal(0);
    // The page's labels show once revealed, as the saves page's do; the dispatcher hides them after the command.
    shown[main_shown::kPageLabels] = 1;
    lastDrawnCursor = kEmptySlot;
    for (;;) {
        switch (padCommand) {
        case kDown: selection = (selection == 0 ? entryCount : selection) - 1; break;
        case kUp: selection = selection + 1 == entryCount ? 0 : selection + 1; break;
        case kConfirm:
            // The selection is turned back into the driver's number: selection 2 sets mode 1.
            if (services.sound)
                services.sound->setOutputMode(kSoundModeOrder[static_cast<size_t>(selection)]);
            [[fallthrough]];
        case kCancel:
            hideTextSlots(main_shown::kFirstSettingText, 4);
            hideCommandLists();
            co_return;
        default: break;
        }
        if (selection != lastDrawnCursor) {
            hideTextSlots(main_shown::kFirstSettingText, 6);
            drawCommandPage(0);
            // `commandPageBase` moves the cursor place to this page's entries, while the selection
            // alone picks the text.
            placeEntryLabel(settingTexts, labelOffsets, main_shown::kFirstSettingText, 4, selection, commandPageBase);
            lastDrawnCursor = selection;
        }
        co_await suspendUntilNextFrame();
    }
}

} // namespace corvath
