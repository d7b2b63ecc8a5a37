// The shops' short screens: a message in window 4, a yes-or-no question under it, the faces' reveal and the close.
#include "menu/modules/shopbase/ShopBase.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

using namespace shop_command;

// The window's place and size. The text starts at 80, 80, which is 14 right of and 10 below the
// window's corner at 66, 70.
constexpr s32 kMessageWindow = 4;
constexpr s32 kMessageX = 66;
constexpr s32 kMessageY = 70;
constexpr s32 kMessageHeight = 64;
constexpr s32 kMessageTextX = 80;
constexpr s32 kMessageTextY = 80;
constexpr s32 kMessageLines = 3;
/// A timed answer waits this many frames at most.
constexpr s32 kTimedSteps = 60;
constexpr size_t kLeftCursor = 2;
constexpr size_t kRightCursor = 3;
constexpr s32 kLastFace = 10;
constexpr s32 kTotalX = 104;
constexpr s32 kTotalY = 84;

} // namespace

// Ends with the message still up: the window and its text stay until closeMessage.
MenuScreen ShopBase::showMessage(u8 textNumber)
{
    openWindow(kMessageWindow, kMessageX, kMessageY, window4Width, kMessageHeight, true, true, LayerLists::kSpriteLayer,
               false);
    // The text is drawn only once the window has grown to full size, however many frames that
    // takes.
    while (!windowTargets[kMessageWindow].grown)
        co_await suspendUntilNextFrame();
    drawTextColumn(messageLines, kMessageLines, textNumber, kMessageTextX, kMessageTextY, {});
    messageShown = 1;
    // Only state 2 drops to 1 here; the other states stay as they are until closeMessage sets 0.
    if (totalCostState == 2)
        totalCostState = 1;
    co_await suspendUntilNextFrame();
    co_await suspendUntilNextFrame();
}

MenuScreen ShopBase::closeMessage()
{
    // The check lets a caller close when no message window is open; the states below are reset
    // either way.
    if (windowShown[kMessageWindow])
        closeWindow(kMessageWindow);
    messageShown = 0;
    totalCostState = 0;
    co_await suspendUntilNextFrame();
}

// Leaves 1 in the answer for the left choice and 0 for everything else: right, cancel, a timeout,
// or a message without a choice. With waitsForButton at 1 it waits without limit for confirm or
// cancel; with another value the first command ends it.
MenuScreen ShopBase::awaitAnswer(u8 waitsForButton, bool offersChoice, u8& answer)
{
    answer = 0;
    if (waitsForButton == 1) {
        for (bool answered = false; !answered;) {
            // Suspending before the first look at the pad keeps a command still standing from the
            // last screen from answering this one.
            co_await suspendUntilNextFrame();
            switch (padCommand) {
            case kRight:
                if (offersChoice) {
                    answer = 0;
                    smallCursorShown[kLeftCursor] = 0;
                    smallCursorShown[kRightCursor] = 1;
                }
                break;
            case kLeft:
                if (offersChoice) {
                    answer = 1;
                    smallCursorShown[kLeftCursor] = 1;
                    smallCursorShown[kRightCursor] = 0;
                }
                break;
            case kConfirm:
                playSoundCue(menu_cue::kConfirm);
                answer = offersChoice ? answer : 0;
                answered = true;
                break;
            case kCancel:
                answer = 0;
                answered = true;
                break;
            default: break;
            }
        }
    } else {
        // A left at step 5 gives 1 at once, with no confirm needed. A command already standing at
        // step 0 ends the wait too, but silently and with answer 0.
        for (s32 step = 0; step < kTimedSteps; ++step) {
            smallCursorShown[kLeftCursor] = smallCursorShown[kRightCursor] = 0;
            if (padCommand != kNoPadCommand) {
                if (step > 0 && offersChoice && padCommand == kLeft)
                    answer = 1;
                if (step > 0 && padCommand == kConfirm)
                    playSoundCue(menu_cue::kConfirm);
                break;
            }
            co_await suspendUntilNextFrame();
        }
    }
    smallCursorShown[kLeftCursor] = smallCursorShown[kRightCursor] = 0;
}

MenuScreen ShopBase::askYesNo(u8 textNumber, u8& answer)
{
    co_await showMessage(textNumber);
    // The right cursor is lit to match the 0 that awaitAnswer starts from, so confirming without
    // moving answers no.
    smallCursorShown[kRightCursor] = 1;
    co_await awaitAnswer(1, true, answer);
    co_await closeMessage();
}

MenuScreen ShopBase::askAboutTotal(bool confirming, u32 total, u8 confirmQuestion, u8 cancelQuestion, u8& answer)
{
    showChoiceCursors();
    if (confirming)
        drawNumber9(total, kTotalX, kTotalY - (menuFiles ? menuFiles->layoutShift : 0));
    co_await askYesNo(confirming ? confirmQuestion : cancelQuestion, answer);
}

// The entry pointed at is top + row: the row moves first, and the list scrolls only when the row
// is at an edge. With kListRows + 2 entries, top stops at 2; with kListRows or fewer it stays at
// 0.
void ShopBase::moveInList(u8 command, s32& row, s32& top, s32 count)
{
    if (command == kDown) {
        if (row < kListRows - 1)
            ++row;
        else if (top < count - kListRows)
            ++top;
    } else if (command == kUp) {
        if (row > 0)
            --row;
        else if (top > 0)
            --top;
    }
}

bool ShopBase::confirmChosen(u32 total)
{
    if (total == 0) {
        playSoundCue(menu_cue::kRefused);
        return false;
    }
    playSoundCue(menu_cue::kConfirm);
    listPointer.shown = 0;
    scrollThumbShown = 0;
    return true;
}

MenuScreen ShopBase::hideChoiceCursors()
{
    smallCursorsShown = 0;
    co_await suspendUntilNextFrame();
}

// Steps 0 to 10 are drawn one a frame, and the last gets a frame of its own before the screen
// ends.
MenuScreen ShopBase::revealFaces(std::span<const s32> xs)
{
    faceX = xs;
    drawFaceRow(0);
    for (s32 k = 1; k <= kLastFace; ++k) {
        co_await suspendUntilNextFrame();
        drawFaceRow(k);
    }
    co_await suspendUntilNextFrame();
}

MenuScreen ShopBase::closeScreens()
{
    return closeModuleScreens(*this);
}

MenuScreen closeModuleScreens(MenuModule& module)
{
    co_await module.suspendUntilNextFrame();
    co_await module.suspendUntilNextFrame();
    module.windowsOn = 0;
    co_await module.suspendUntilNextFrame();
    // Returns only on a frame whose parity bit is 0, waiting on if the count is odd.
    while (module.frameParity & 1)
        co_await module.suspendUntilNextFrame();
}

} // namespace corvath
