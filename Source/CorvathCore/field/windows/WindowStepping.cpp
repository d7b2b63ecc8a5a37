// A frame of the open message windows: growing, typing, and the player's answer.
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/state/GameStateNames.h"
#include "text/font/MessageFont.h"
#include "text/window/AutoAdvanceTimer.h"
#include "text/window/MessageLog.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kSmallestSide = 16;
constexpr s32 kFaceSize = 64;

struct WindowInput {
    bool confirm = false;
    GameButtons choiceButtons;
};

bool isProportional(const TextContext& context)
{
    return context.font && context.font->pixelMode();
}

// Steps the timer even in frames that do not count. Counting needs each open window that is newest
// or takes input to be fully open, waiting and without a choice. The first that is not ends the
// search, and with no such window nothing counts.
bool autoAdvanceFires(FieldMessageWindows& all, s32 vblanks)
{
    bool counts = false;
    s32 glyphs = 0;
    for (const FieldMessageWindow& window : all.windows) {
        if (!window.open || !(window.input || window.isNewest()))
            continue;
        counts = window.isFullyOpen() && window.runtime->isWaiting() && !window.choice.busy;
        if (!counts)
            break;
        glyphs += window.runtime->glyphCount();
    }
    return stepAutoAdvance(all.autoAdvanceTimer, all.textContext.autoAdvance, counts, glyphs, vblanks);
}

void typeText(FieldState& state, size_t slot, bool confirm)
{
    const TextContext& context = state.messageWindows->textContext;
    FieldMessageWindow& window = state.messageWindows->windows[slot];
    MessageWindow& runtime = *window.runtime;
    const u16 logKey = MessageLog::fieldWindow(static_cast<s32>(slot));
    // The order matters: the log takes the choice while it is still marked busy, the owner gets
    // the chosen line, and runtime.confirm comes before tick so that the press counts in this
    // frame.
    if (confirm) {
        if (window.choice.busy && context.messageLog)
            context.messageLog->recordChoice(logKey, runtime, window.choice.line());
        window.choice.busy = false;
        if (FieldActor* owner = state.findActor(window.owner))
            owner->message.choiceResult = window.choice.line();
        runtime.confirm();
    }
    if (!runtime.hasQueuedMessage())
        runtime.queueMessage(window.text);
    runtime.tick(context);
    if (context.messageLog)
        context.messageLog->record(logKey, runtime);
}

/// One axis of a window that is `shown` of `frames` open: its start and its length.
std::pair<s32, s32> growSide(s32 start, s32 fullLength, s32 shown, s32 frames)
{
    // The side grows about its middle and is never shorter than 16 pixels. A start of 20 and a
    // length of 180, with 2 of 6 frames shown, give 80 and 60; with none shown they give 102 and
    // 16.
    const s32 length = fullLength * shown / frames;
    const s32 missing = std::max(kSmallestSide - length, 0);
    return {start + (fullLength - length) / 2 - missing / 2, length + missing};
}

void grow(FieldMessageWindow& window, s32 messageInterval)
{
    window.current = window.target;
    // An open window lies exactly on its target, which also drops any fraction that dividing the
    // motion into steps left over.
    if (window.isFullyOpen())
        return;
    const s32 frames = std::max<s32>(messageInterval, 1);
    const auto [x, width] = growSide(window.target.x, window.target.width, frames - window.timer, frames);
    const auto [y, height] = growSide(window.target.y, window.target.height, frames - window.timer, frames);
    window.motionOffset.x += window.motionStep.x;
    window.motionOffset.y += window.motionStep.y;
    window.current = VramRect::of(x + (window.motionOffset.x >> 16), y + (window.motionOffset.y >> 16), width, height);
}

void placeArrow(FieldMessageWindow& window, bool proportional)
{
    window.arrow.shown = false;
    // A frame in which the arrow is not wanted sets the delay back, so it appears in the third
    // wanted frame in a row: the delay goes from 2 to 1, then to 0, and then the arrow shows.
    if (!window.ready || !window.isNewest() || window.frameless) {
        window.arrowDelay = 2;
    } else if (window.arrowDelay > 0) {
        --window.arrowDelay;
    } else {
        const s32 pen = window.runtime->penX();
        // The pen counts pixels in a proportional font and 4-pixel units otherwise: at 10 the
        // arrow stands 14 or 40 pixels from the text's left.
        window.arrow = {true,
                        {window.textAt.x + (proportional ? pen + 4 : 4 * pen),
                         window.textAt.y + kWindowLinePitch * window.runtime->cursorRow() + 4}};
    }
}

void placeFace(FieldMessageWindow& window)
{
    const VramRect& rect = window.current;
    // While the window grows, the face is cut to fit inside it: 32 pixels in a window 40 wide, and
    // the full 64 from 72 on. For a face on the right, left is the greater edge and right lies a
    // width below it.
    const s32 width = std::min(rect.width - 8, kFaceSize);
    WindowFace& face = window.face;
    face.left = wrap16(window.faceOnTheRight ? rect.right() - 4 : rect.x + 3);
    face.right = wrap16(window.faceOnTheRight ? face.left - width : face.left + width);
    face.top = wrap16(rect.y + 4);
    face.bottom = wrap16(face.top + std::min(rect.height - 8, kFaceSize));
}

void stepChoice(FieldMessageWindow& window, GameButtons buttons, bool proportional)
{
    WindowChoice& choice = window.choice;
    window.cursor.shown = choice.busy && window.isNewest() && window.isFullyOpen();
    if (!choice.busy || !window.isFullyOpen())
        return;
    if (!window.isNewest()) {
        window.runtime->highlightLine = MessageWindow::kNoHighlight;
        return;
    }
    // Beside a face on the left the cursor stands 68 pixels further in, the same distance by which
    // setUp moves the text.
    const s32 indent = (window.face.shown && !window.faceOnTheRight ? 90 : 22) - (proportional ? 12 : 0);
    window.cursor.at = {window.current.x + indent, window.current.y + kWindowLinePitch * choice.line() + 8};
    // Moves wrap at both ends: of 3 choices, Down from 2 gives 0 and Up from 0 gives 2. With both
    // buttons the two moves cancel out.
    if (buttons.has(GameButton::Down))
        choice.current = static_cast<u8>(choice.current + 1 < choice.count ? choice.current + 1 : 0);
    if (buttons.has(GameButton::Up))
        choice.current = static_cast<u8>((choice.current > 0 ? choice.current : choice.count) - 1);
    window.runtime->highlightLine = choice.line();
}

void stepMessageWindow(FieldState& state, size_t slot, const WindowInput& pad, bool withInput)
{
    FieldMessageWindows& all = *state.messageWindows;
    FieldMessageWindow& window = all.windows[slot];
    window.ready = false;
    if (window.isFullyOpen()) {
        typeText(state, slot, pad.confirm && (withInput || window.isNewest()));
        window.ready = !withInput && window.runtime->pauseCode() != PauseCode::None && !window.choice.busy;
    }
    grow(window, all.messageInterval);
    placeArrow(window, isProportional(all.textContext));
    placeFace(window);
    stepChoice(window, pad.choiceButtons, isProportional(all.textContext));
}

void stepOpenWindows(FieldState& state, const WindowInput& pad)
{
    auto& windows = state.messageWindows->windows;
    std::optional<size_t> inputWindow;
    for (size_t slot = 0; slot < windows.size(); ++slot) {
        if (windows[slot].open && windows[slot].input) {
            stepMessageWindow(state, slot, pad, true);
            inputWindow = slot;
        }
    }

    std::array<size_t, kFieldWindowCount> newestFirst{0, 1, 2, 3};
    // Equal orders fall back on the slot, which keeps the result fixed. The loop below numbers the
    // windows again from 0 and so closes gaps: orders 1 and 3 become 0 and 1.
    std::ranges::sort(newestFirst, {}, [&](size_t slot) { return std::pair{windows[slot].order, slot}; });
    u16 order = 0;
    for (const size_t slot : newestFirst) {
        if (!windows[slot].open || slot == inputWindow)
            continue;
        stepMessageWindow(state, slot, pad, false);
        windows[slot].order = order++;
    }
}

} // namespace

void stepMessageWindows(FieldState& state, GameButtons buttons, GameButtons choiceButtons, s32 vblanks)
{
    FieldMessageWindows& all = *state.messageWindows;
    // autoAdvanceFires stands first because it also steps the timer; after the button test it
    // would be skipped on a press.
    const bool confirm = autoAdvanceFires(all, vblanks) || buttons.has(kConfirmButton);
    if (++all.animationTicks % 4 == 0)
        all.animationPhase = (all.animationPhase + 1) % FieldMessageWindows::kAnimationPhases;

    // Declared outside the if because the text context points to it while the windows are stepped.
    // The pointer is cleared below, before names goes out of scope.
    std::optional<GameStateNames> names;
    if (state.links.gameState)
        all.textContext.nameProvider = &names.emplace(*state.links.gameState);
    stepOpenWindows(state, {confirm, choiceButtons});
    all.textContext.nameProvider = nullptr;
}

} // namespace corvath
