// The saves page's four actions: each picks a block on the two cards, asks its question, acts on the save folder or
// the running game, and reports the outcome in the message window. While an outcome's notice shows, the pad's sound
// cues are off; the cue of a done action is played with them on just around it.
#include "menu/main/MainMenu.h"
#include "menu/saves/LoadSave.h"
#include "menu/saves/SaveActions.h"
#include "menu/saves/SaveWriting.h"
#include "saves/folder/SaveFolder.h"

namespace corvath {

namespace {

constexpr u8 kAnswerMode = 1;
// Passed as the second question where one yes is enough; only deleting asks again.
constexpr u8 kNoFollowUp = 255;
constexpr u8 kYes = 1;
constexpr u8 kClearedGame = 1;

// Positions run through the left card first: kSlotsPerCard - 1 is its last, kSlotsPerCard the
// first of the right card.
u32 sideOfPosition(s32 position)
{
    return position >= static_cast<s32>(kSlotsPerCard) ? 1 : 0;
}

} // namespace

// Run after the save folder has changed: every row's images and both cards' contents are marked to
// be built and read again, so that no block still shows a save that is gone. It also gives back
// the cursor and the sound cues that the action had turned off.
void MainMenu::forgetCardRows()
{
    cardListState = 2;
    skipRefreshWait = 1;
    gridCursorLive = 1;
    soundCuesOn = 1;
    cardLists.blockMap.fill(kEmptyBlock);
    cardLists.ownSave.fill(0);
    for (SaveRow& row : cardLists.rows)
        row.imagesBuilt = false;
    cardLists.cardRowsBuilt.fill(kRebuildRows);
    cardLists.cardRead.fill(0);
}

MenuScreen MainMenu::runDeleteSave(u8& result)
{
    result = 0;
    BlockChoice choice = BlockChoice::Cancelled;
    co_await chooseBlock(GridMode::DeleteOrCopy, true, choice);
    if (choice == BlockChoice::Cancelled)
        soundCuesOn = 1;
    if (choice == BlockChoice::Confirmed) {
        gridCursorLive = 0;
        cardListState = 0;
        // Side and block are noted before the question suspends, so the answer applies to the
        // block that was chosen.
        const u32 side = sideOfPosition(savesCursor);
        const u8 row = blockOfCursor();
        u8 answer = 0;
        co_await askQuestion(saves_text::kDeleteThis, saves_text::kDeleteReally, kAnswerMode, answer);
        // An empty block has no row, so this test also keeps kEmptyBlock from being used as an
        // index into the rows below.
        if (answer != kYes || row == kEmptyBlock) {
            gridCursorLive = 1;
            soundCuesOn = 1;
        } else {
            shown[main_shown::kCursorLists] = 0;
            details.detailsShown = false;
            // Without this, the details would still count as drawn for a position whose save is
            // about to go.
            detailedPosition = kNoPosition;
            const u32 slot = slotNumber(cardPage, side, static_cast<u32>(cardLists.rows[row].slot));
            // The deletion happens in this call; showOutcome only reports the notice it returns.
            // The rows are forgotten after that, on failure too.
            const u16 notice = deleteSaveNotice(services.saveStore, slot);
            co_await showOutcome(notice);
            forgetCardRows();
        }
    }
    cardListState = 1;
}

MenuScreen MainMenu::runCopySave(u8& result)
{
    result = 0;
    BlockChoice choice = BlockChoice::Cancelled;
    co_await chooseBlock(GridMode::DeleteOrCopy, true, choice);
    if (choice == BlockChoice::Confirmed) {
        gridCursorLive = 0;
        cardListState = 0;
        const u32 side = sideOfPosition(savesCursor);
        const u8 row = blockOfCursor();
        u8 answer = 0;
        co_await askQuestion(side == 0 ? saves_text::kCopyFromLeft : saves_text::kCopyFromRight, kNoFollowUp,
                             kAnswerMode, answer);
        if (answer != kYes || row == kEmptyBlock) {
            detailedPosition = kNoPosition;
            gridCursorLive = 1;
            soundCuesOn = 1;
        } else if (const CopyPlan plan = planCopy(cardLists, cardPage, side, row); !plan.slot) {
            if (plan.notice == kOtherCardFullNotice)
                shown[main_shown::kCursorLists] = 0;
            co_await showNotice(static_cast<u8>(plan.notice));
        } else {
            soundCuesOn = 0;
            shown[main_shown::kCursorLists] = 0;
            details.detailsShown = false;
            detailedPosition = kNoPosition;
            cardLists.cardRowsBuilt.fill(kRebuildRows);
            // The copy is complete before the notice opens, since the argument is worked out
            // first.
            co_await showOutcome(copySaveNotice(services.saveStore, cardLists.rows[row], *plan.slot));
            forgetCardRows();
        }
    }
    cardListState = 1;
}

// Goes back to choosing after a refusal, a no or a failed load, and ends on a cancel or a
// successful load. `result` becomes 1 only for the latter.
MenuScreen MainMenu::runLoadSave(u8& result)
{
    result = 0;
    BlockChoice choice = BlockChoice::Cancelled;
    co_await chooseBlock(GridMode::Load, true, choice);
    while (choice == BlockChoice::Confirmed) {
        const u8 row = blockOfCursor();
        // The empty test has to stand first, as the second one indexes the rows. With
        // loadStartKindOneOnly set, a save of any other start kind is refused before a question is
        // asked.
        if (row == kEmptyBlock || (loadStartKindOneOnly && cardLists.rows[row].startKind != kClearedGame)) {
            playSoundCue(menu_cue::kRefused);
            co_await chooseBlock(GridMode::Load, false, choice);
            continue;
        }
        gridCursorLive = 0;
        cardListState = 0;
        u8 answer = 0;
        co_await askQuestion(saves_text::kLoadThis, kNoFollowUp, kAnswerMode, answer);
        if (answer != kYes) {
            detailedPosition = kNoPosition;
            gridCursorLive = 1;
            co_await chooseBlock(GridMode::Load, false, choice);
            continue;
        }
        soundCuesOn = 0;
        shown[main_shown::kCursorLists] = 0;
        details.detailsShown = false;
        // The game's state is loaded before the notice appears, and saveLoaded is set only if that
        // worked.
        const bool loaded = loadSaveIntoGame(*this, cardLists.rows[row].fileBytes);
        if (loaded)
            saveLoaded = 1;
        co_await showOutcome(loaded ? kSaveActionDoneNotice : kLoadFailedNotice);
        cardLists.cardRowsBuilt.fill(kRebuildRows);
        cardLists.cardRead.fill(0);
        gridCursorLive = 1;
        // showOutcome leaves the sound cues off, and a successful load returns with them still
        // off; only the failed one turns them on for the next choice.
        if (loaded) {
            result = 1;
            break;
        }
        cardListState = 2;
        soundCuesOn = 1;
        co_await chooseBlock(GridMode::Load, false, choice);
    }
    if (choice == BlockChoice::Cancelled)
        soundCuesOn = 1;
    cardListState = 1;
}

// With `stay` 0 a single confirmed choice ends the screen, whether it was answered yes or no;
// otherwise it goes on until the choice is no longer a confirmed one. `result` stays 0 throughout,
// and a finished write is told by saveWritten.
MenuScreen MainMenu::runWriteSave(u8 stay, u8& result)
{
    result = 0;
    BlockChoice choice = BlockChoice::Cancelled;
    co_await chooseBlock(GridMode::Write, true, choice);
    while (choice == BlockChoice::Confirmed) {
        gridCursorLive = 0;
        cardListState = 0;
        const u32 side = sideOfPosition(savesCursor);
        const u8 row = blockOfCursor();
        u8 answer = 0;
        co_await askQuestion(row == kEmptyBlock ? saves_text::kWriteOnEmpty : saves_text::kWriteOver, kNoFollowUp,
                             kAnswerMode, answer);
        if (answer == kYes) {
            // Writing over a save hands on that save's own slot, writing on an empty block hands
            // on kEmptyBlock; slotForNewSave settles the slot from it.
            const u8 status = row == kEmptyBlock ? kEmptyBlock : static_cast<u8>(cardLists.rows[row].slot);
            const u8 slot = slotForNewSave(cardLists, side, status);
            shown[main_shown::kCursorLists] = 0;
            details.detailsShown = false;
            detailedPosition = kNoPosition;
            cardLists.cardRowsBuilt.fill(kRebuildRows);
            soundCuesOn = 0;
            const Outcome saved = writeSaveIntoSlot(*this, slotNumber(cardPage, side, slot), saveForNextDisc != 0);
            const bool written = !saved.failed();
            // The player sees only the general failure notice; the actual error goes to the log,
            // if there is one.
            if (!written && services.logWarning)
                services.logWarning(concat("The Menu's save could not be written: ", saved.error()));
            if (written)
                saveWritten = 1;
            co_await showOutcome(written ? kSaveActionDoneNotice : kWriteFailedNotice);
            // The cards are read again after a failed write too, so the list shows what the folder
            // really holds.
            cardListState = 2;
            cardLists.cardRead.fill(0);
        } else {
            detailedPosition = kNoPosition;
        }
        gridCursorLive = 1;
        soundCuesOn = 1;
        if (stay == 0)
            break;
        co_await chooseBlock(GridMode::Write, false, choice);
    }
    cardListState = 1;
}

// Returns with the sound cues off whatever the notice, so turning them on again is left to the
// caller, directly or through forgetCardRows.
MenuScreen MainMenu::showOutcome(u16 notice)
{
    soundCuesOn = 0;
    if (notice == kSaveActionDoneNotice) {
        // The cue needs the switch on to be heard, and it goes off again before the notice waits
        // for the pad.
        soundCuesOn = 1;
        playSoundCue(kSavesDoneCue);
        soundCuesOn = 0;
    }
    co_await showNotice(static_cast<u8>(notice));
}

} // namespace corvath
