// The message window: three lines of the Menu's texts in window 2, then a left-or-right answer or a timed wait.
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kMessageWindow = 2;
constexpr s32 kTextX = 132;
constexpr s32 kTextY = 160;
/// A timed message stands for this many frames at most.
constexpr s32 kTimedFrames = 180;
// Slots of cornerMarkerShown. While a question waits for its answer, the lit marker of this pair
// shows the choice that confirm would take.
constexpr size_t kLeftAnswer = 2;
constexpr size_t kRightAnswer = 3;
constexpr u8 kTimed = 0;
constexpr u8 kNoFollowUp = 255;

} // namespace

MenuScreen MainMenu::showMessage(u8 text)
{
    openWindow(kMessageWindow, 122, 150, 188, 64, true, true, LayerLists::kSpriteLayer, false);
    // The text waits until the window has grown to its full size, so its lines never stand over a
    // half-open frame.
    while (!windowTargets[kMessageWindow].grown)
        co_await suspendUntilNextFrame();
    drawTextColumn(messageTexts, 3, text, kTextX, kTextY, {});
    messageShown = 1;
    co_await suspendUntilNextFrame();
}

MenuScreen MainMenu::hideMessage()
{
    // With no message window up there is nothing to close, but the one-frame wait below happens
    // either way.
    if (windowShown[kMessageWindow]) {
        closeWindow(kMessageWindow);
        messageShown = 0;
    }
    co_await suspendUntilNextFrame();
}

// Right gives 0 and left gives 1. Cancel gives 0 as well, so a caller that must tell it from a
// plain right answer reads questionCancelled. The answer is written only at the end, after the
// last wait.
MenuScreen MainMenu::awaitAnswer(u8 mode, u8& answer)
{
    if (commandRunning)
        cardListState = 2;
    questionCancelled = 0;
    u8 choice = 0;
    if (mode != kTimed) {
        for (bool finished = false; !finished;) {
            co_await suspendUntilNextFrame();
            switch (padCommand) {
            case kRight:
                choice = 0;
                cornerMarkerShown[kLeftAnswer] = 0;
                cornerMarkerShown[kRightAnswer] = 1;
                break;
            case kLeft:
                choice = 1;
                cornerMarkerShown[kLeftAnswer] = 1;
                cornerMarkerShown[kRightAnswer] = 0;
                break;
            case kConfirm: finished = true; break;
            case kCancel:
                questionCancelled = 1;
                choice = 0;
                finished = true;
                break;
            default: break;
            }
        }
    } else {
        cornerMarkerShown[kLeftAnswer] = cornerMarkerShown[kRightAnswer] = 0;
        // A command already in the starting frame ends the wait with the remembered choice, whatever it is.
        if (padCommand == kNoPadCommand) {
            // The count runs from 180 down to 2, so at most 179 frames pass before the message
            // ends by itself.
            for (s32 countdown = kTimedFrames; countdown > 1; --countdown) {
                co_await suspendUntilNextFrame();
                if (padCommand != kNoPadCommand)
                    break;
            }
            // Running out of time, or ending the wait with a command other than left or cancel,
            // leaves the choice at 0.
            if (padCommand == kLeft)
                choice = 1;
            else if (padCommand == kCancel)
                questionCancelled = 1;
        }
    }
    cornerMarkerShown[kLeftAnswer] = cornerMarkerShown[kRightAnswer] = 0;
    cardListState = 0;
    answer = choice;
}

// The follow-up is asked only after a left answer (1), and its own answer then replaces the first.
// A follow-up of 255 means there is none.
MenuScreen MainMenu::askQuestion(u8 text, u8 followUp, u8 mode, u8& answer)
{
    co_await showMessage(text);
    // The choice starts at 0, the right-hand answer, so its marker is lit beforehand to agree with
    // it.
    cornerMarkerShown[kRightAnswer] = 1;
    co_await awaitAnswer(mode, answer);
    co_await hideMessage();
    if (followUp == kNoFollowUp || answer == 0)
        co_return;
    co_await showMessage(followUp);
    cornerMarkerShown[kRightAnswer] = 1;
    co_await awaitAnswer(mode, answer);
    co_await hideMessage();
}

} // namespace corvath
