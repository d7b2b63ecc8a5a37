// The two modes of the main Menu that only offer saving: the prompt at the change to the second disc, whose saves
// resume on that disc and which then asks for it, and the prompt that offers the saves page until a save is written
// or the player declines. Both reach the saves page through the command dispatcher, whose list cursor is 1 here.
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

constexpr u8 kAnswerMode = 1;
constexpr u8 kNoFollowUp = 255;
constexpr u8 kLeftAnswer = 1;
constexpr u8 kSecondDiscIndex = 1;

} // namespace

MenuScreen MainMenu::spinInForPrompt()
{
    startSpinIn();
    co_await suspendUntilNextFrame();
    while (transitionState != TransitionState::Idle)
        co_await suspendUntilNextFrame();
}

MenuScreen MainMenu::runPromptsSavesPage()
{
    bool stays = false;
    co_await runMenuCommand(0, stays);
    // The dispatcher readies the cursor for a command list, which these modes do not have: left shown, it would
    // point at the bottom of the screen under the questions that follow.
    hideCommandLists();
}

MenuScreen MainMenu::openSavePrompt(u8& skipped)
{
    commandRunning = 0;
    co_await spinInForPrompt();
    placeCornerMarkers(0);
    u8 first = 0;
    co_await askQuestion(saves_text::kSavePromptAsk, kNoFollowUp, kAnswerMode, first);
    skipped = 0;
    if (first == kLeftAnswer || questionCancelled) {
        u8 second = 0;
        co_await askQuestion(saves_text::kSavePromptSkip, kNoFollowUp, kAnswerMode, second);
        skipped = second == kLeftAnswer;
    }
}

MenuScreen MainMenu::runDiscChangeSavePrompt()
{
    u8 skipped = 0;
    co_await openSavePrompt(skipped);
    shown[main_shown::kCursorLists] = 0;
    if (!skipped) {
        saveStaysOpen = 1;
        saveForNextDisc = 1;
        co_await runPromptsSavesPage();
        saveStaysOpen = 0;
        saveForNextDisc = 0;
    }
    shown[main_shown::kCommandLabels] = shown[main_shown::kPageLabels] = 0;
    co_await runDiscCheck(kSecondDiscIndex, true);
}

MenuScreen MainMenu::runSavePrompt()
{
    u8 skipped = 0;
    co_await openSavePrompt(skipped);
    while (!skipped) {
        shown[main_shown::kCursorLists] = 0;
        saveStaysOpen = 1;
        co_await runPromptsSavesPage();
        if (saveWritten == 1 || failed)
            break;
        // The saves page spun out as it ended; the question is asked on the screen spun in again, as the first was,
        // where it would otherwise stand shrunk to a speck in the middle.
        co_await spinInForPrompt();
        placeCornerMarkers(0);
        u8 again = 0;
        co_await askQuestion(saves_text::kSavePromptSkip, kNoFollowUp, kAnswerMode, again);
        shown[main_shown::kCursorLists] = 0;
        skipped = again == kLeftAnswer;
    }
    saveStaysOpen = 0;
    shown[main_shown::kCommandLabels] = shown[main_shown::kPageLabels] = 0;
}

void MainMenu::drawSavePromptFrame()
{
    growOpeningWindows();
    queueCornerMarkers();
    queueMenuTexts();
    queueCursorSprites();
    queueSaveDetails();
    drawSavesGrid();
    drawWindows();
    if (shown[main_shown::kPageLabels])
        queueSpriteListPair(pageLabels, false);
}

} // namespace corvath
