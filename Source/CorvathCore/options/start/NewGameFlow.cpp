/*
 * Runs the new-game question, the load screen and the New Game+ page as coroutines that hand
 * control back to the Menu between frames and answer through reference parameters. The loaded
 * clear save sits in the Menu's game state while the page is open; "Start" builds a fresh state
 * from the disc, carries the chosen parts over and only then replaces the loaded one. A copy taken
 * before the question restores the state when the player leaves the page without starting.
 */
#include "options/start/NewGameFlow.h"

#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"
#include "menufiles/MenuFiles.h"
#include "options/OptionsState.h"
#include "options/hub/OptionsScreen.h"
#include "options/hub/OptionsView.h"
#include "options/newgameplus/NewGamePlusPage.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"

#include <algorithm>

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kVisibleRows = 7;
/// Seven choices, then "Start".
constexpr s32 kStartRow = 7;

// The panel answers with a plain `u8`, so No and Yes must keep the order of the answers in
// `questionTexts`: 0 and 1.
enum class Answer : u8 { No, Yes, Cancelled };

// The question comes first, then the two answers, then three help lines for each answer; the empty
// text keeps the first answer's help at three lines.
const std::array<std::string, 9>& questionTexts()
{
    static const std::array<std::string, 9> kTexts{
        "Start a New Game+?",
        "No",
        "Yes",
        "A new game, as in the",
        "original.",
        "",
        "Pick a clear save, then choose",
        "what carries over from it.",
        "Every look can be switched.",
    };
    return kTexts;
}

bool isClearSave(const SaveFolder& saves, u32 slot)
{
    // An unreadable file and an empty slot both count as no clear save, so one bad slot does not
    // end the search.
    const Result<std::optional<Bytes>> file = saves.readSlotFile(slot);
    if (file.failed() || !file.value())
        return false;
    const Result<SaveData> save = checkSaveData(*file.value());
    return save.ok() && readSaveStartKind(save.value()) == StartKind::Cleared;
}

void scrollToCursor(OptionsState& state)
{
    // Moves the window only as far as the cursor needs. With eight rows and the cursor on row 7,
    // the top becomes 7 - 6 = 1; it stays 1 until the cursor reaches row 0. The last clamp keeps a
    // list shorter than the window at 0.
    const s32 rows = static_cast<s32>(state.rows.size());
    s32 top = std::min(state.scrollTop, state.cursorRow);
    top = std::max(top, state.cursorRow - (kVisibleRows - 1));
    state.scrollTop = std::clamp(top, 0, std::max(rows - kVisibleRows, 0));
}

/// The Options state is given back, and the page's elements and windows go with it.
void resetOptionsState(MainMenu& menu, OptionsState& state)
{
    state = OptionsState{};
    hideOptions(menu);
}

/// Confirm on "Start": the disc's new game, with what the chosen clear save carries into it.
bool startNewGamePlus(MainMenu& menu, OptionsState& state, const NewGamePlusChoices& choices)
{
    // The page is closed whether or not the disc could be read; `choices` lives outside `state`,
    // so it survives the reset.
    Result<GameState> fresh = menu.newGameStateFromDisc();
    resetOptionsState(menu, state);
    if (fresh.failed()) {
        menu.stopWithError(fresh.error());
        return false;
    }
    GameState& game = *menu.services.gameState;
    // Without the Menu's files the item table is an empty span.
    const ByteSpan itemTable = menu.menuFiles ? ByteSpan(menu.menuFiles->dataSection1) : ByteSpan();
    // `game` still holds the clear save here, so it must not be replaced before this call. The
    // entry mode is set afterwards, so nothing carried over can change it.
    carryOverNewGamePlus(game, *fresh, choices, itemTable);
    fresh->entryMode = EntryMode::Ordinary;
    game = std::move(fresh).value();
    return true;
}

} // namespace

bool findClearSave(const SaveFolder* saves)
{
    if (!saves)
        return false;
    for (u32 slot = 0; slot < kSaveSlotCount; ++slot) {
        if (isClearSave(*saves, slot))
            return true;
    }
    return false;
}

MenuScreen runNewGamePlusPage(MainMenu& menu, bool& started)
{
    started = false;
    OptionsState state;
    state.hideArrows = true;
    NewGamePlusChoices choices{};
    state.pageTitle = std::string(newGamePlusTitle());
    menu.resetListCursor(0);
    menu.optionsLayer = OptionsQuadLayer{};
    // Starts true so that the first pass builds and draws the rows before the windows open.
    bool changed = true;
    bool firstFrame = true;
    co_await menu.suspendUntilNextFrame();
    for (;;) {
        if (changed) {
            state.rows = buildNewGamePlusRows(choices);
            drawOptionRows(menu, state);
            drawOptionHelp(menu, state);
        }
        drawOptionCursor(menu, state);
        if (std::exchange(firstFrame, false))
            openOptionsWindows(menu);
        const s32 cursorBefore = state.cursorRow;
        bool choiceChanged = false;
        switch (menu.padCommand) {
        case kDown: state.cursorRow = std::min(state.cursorRow + 1, kStartRow); break;
        case kUp: state.cursorRow = std::max(state.cursorRow - 1, 0); break;
        case kRight:
        case kLeft: choiceChanged = toggleNewGamePlusChoice(choices, state.cursorRow); break;
        case kConfirm:
            if (state.cursorRow == kStartRow) {
                // `startNewGamePlus` also resets `state`, so the loop must not go on after it,
                // even when it fails.
                started = startNewGamePlus(menu, state, choices);
                co_await menu.suspendUntilNextFrame();
                co_return;
            }
            choiceChanged = toggleNewGamePlusChoice(choices, state.cursorRow);
            break;
        case kCancel:
            resetOptionsState(menu, state);
            co_await menu.suspendUntilNextFrame();
            co_return;
        default: break;
        }
        scrollToCursor(state);
        // A press against either end of the list changes nothing and costs no redraw; the cursor
        // itself is drawn each frame.
        changed = choiceChanged || state.cursorRow != cursorBefore;
        co_await menu.suspendUntilNextFrame();
    }
}

// `result` is written after suspensions too, so it must outlive the coroutine. Without a game
// state or a clear save the question is skipped and the plain new game stands.
MenuScreen startNewGameFlow(MainMenu& menu, u8& result)
{
    result = static_cast<u8>(NewGameFlowResult::PlainNewGame);
    if (!menu.services.gameState || !findClearSave(menu.services.saveStore))
        co_return;
    const GameState backup = *menu.services.gameState;
    for (;;) {
        u8 answer = static_cast<u8>(Answer::Cancelled);
        co_await menu.runTwoChoicePanel(questionTexts(), 1, 0, answer);
        if (answer != static_cast<u8>(Answer::Yes)) {
            result = static_cast<u8>(answer == static_cast<u8>(Answer::No) ? NewGameFlowResult::PlainNewGame
                                                                           : NewGameFlowResult::Cancelled);
            co_return;
        }
        for (;;) {
            // The inner loop returns to the load screen after a cancelled page; leaving the load
            // screen breaks out to the question.
            u8 loaded = 0;
            co_await menu.runStartScreenLoad(loaded);
            if (loaded == 0 || menu.failed)
                break;
            bool started = false;
            co_await runNewGamePlusPage(menu, started);
            menu.saveLoaded = 0;
            // A New Game+ that could not be read has stopped the Menu with its sentence.
            if (menu.failed)
                co_return;
            if (started) {
                result = static_cast<u8>(NewGameFlowResult::NewGamePlus);
                co_return;
            }
            *menu.services.gameState = backup;
        }
        if (menu.failed)
            co_return;
    }
}

} // namespace corvath
