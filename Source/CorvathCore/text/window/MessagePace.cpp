// Faster text speeds type faster, but scroll and close no earlier than the original speed would: cutscenes are timed
// to that. A window finds those moments by typing each text once into a rehearsal window.
#include "base/Arithmetic.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

#include <algorithm>
#include <utility>

namespace corvath {
namespace {

// Ends the rehearsal of a text that never closes or ends. The scroll times found so far are kept,
// but no page times.
constexpr s32 kMostRehearsalTicks = 8192;

} // namespace

void MessageWindow::measureBasePace(const TextContext& context)
{
    pace_ = {};
    if (context.textSpeed == TextSpeed::Original)
        return;
    TextContext original = context;
    // At the original speed the rehearsal's own call of this method returns at once, so rehearsals
    // do not nest.
    original.textSpeed = TextSpeed::Original;
    MessageWindow rehearsal(width_, lineCount_);
    rehearsal.speed = speed;
    rehearsal.numbers = numbers;
    rehearsal.itemNumber = itemNumber;
    rehearsal.queueMessage(cursor_.text);

    std::vector<s32> pageFrames{0};
    pace_.scrollFrames.emplace_back();
    for (s32 ticks = 0; ticks < kMostRehearsalTicks; ++ticks) {
        const u16 lineSerial = rehearsal.lineSerial_;
        rehearsal.tick(original);
        ++pageFrames.back();
        // A new page sets the serial back to 0, so only a line started within the page raises it.
        if (rehearsal.lineSerial_ > lineSerial && rehearsal.flags.has(Flag::Wrapped))
            pace_.scrollFrames.back().push_back(rehearsal.pace_.frameCounter);

        if (rehearsal.endPending_ || !rehearsal.isActive()) {
            // The text's end also sets endPending_, but together with Waiting. Page times are kept
            // only for a text that closes itself, as only ControlCode::Close asks for them.
            const bool reachedClose = rehearsal.endPending_ && !rehearsal.flags.hasAny({Flag::Waiting, Flag::AutoWait});
            if (reachedClose)
                pace_.pageFrames = std::move(pageFrames);
            return;
        }
        if (rehearsal.isWaiting()) {
            rehearsal.confirm();
            pageFrames.push_back(0);
            pace_.scrollFrames.emplace_back();
        }
    }
}

bool MessageWindow::holdForBasePace(const TextContext& context) const
{
    const bool aboutToScroll = penIsPastLine(context) && (flags.has(Flag::Wrapped) || currentLine_ + 1 >= lineCount_);
    if (!aboutToScroll || pace_.pageIndex >= pace_.scrollFrames.size())
        return false;
    const std::vector<s32>& frames = pace_.scrollFrames[pace_.pageIndex];
    return pace_.scrollCount < frames.size() && pace_.frameCounter < frames[pace_.scrollCount];
}

// If the page took 60 frames at the original speed and the close comes at frame 20, the extra is 2
// * (60 - 20) = 80, which lasts 40 ticks.
s16 MessageWindow::measureCloseExtra() const
{
    if (pace_.pageIndex >= pace_.pageFrames.size())
        return 0;
    // A wait falls by 2 each tick.
    return wrap16(2 * std::max(pace_.pageFrames[pace_.pageIndex] - pace_.frameCounter, 0));
}

// Takes only the extra out of the wait. If less than the extra is left, the wait becomes 0, and a
// second call takes nothing more.
void MessageWindow::cancelCloseExtra()
{
    wait_ = saturate<u16>(wait_ - std::exchange(pace_.closeExtra, 0));
}

} // namespace corvath
