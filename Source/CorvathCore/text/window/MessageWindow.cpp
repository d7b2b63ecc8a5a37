// A window's life from tick to tick. MessageTyping.cpp has the typing step, MessagePace.cpp the base pace.
#include "text/window/MessageWindow.h"

#include "base/Arithmetic.h"
#include "text/TextContext.h"
#include "text/codec/GameText.h"
#include "text/codec/TextCodes.h"
#include "text/font/MessageFont.h"

#include <algorithm>

namespace corvath {
namespace {

// Keeps one tick finite for a text that reaches no stop.
constexpr s32 kMostInstantSteps = 256;

// Stops at 0, where a plain subtraction would wrap around: 1 less 2 gives 0.
void countDown(u16& timer, u16 by)
{
    timer -= std::min(timer, by);
}

} // namespace

MessageWindow::MessageWindow(s32 width, s32 lineCount)
{
    reset(width, lineCount);
}

void MessageWindow::reset(s32 width, s32 lineCount)
{
    // Makes the width odd: 30 becomes 31, and 31 stays.
    width_ = wrap16(width | 1);
    lineCount_ = saturate<s16>(std::max(lineCount, 1));
    ring_.assign(lineCount_, {});
    visibleLines_.assign(lineCount_, {});
    for (s32 index = 0; index < lineCount_; ++index)
        ring_[index].number = static_cast<u8>(index);
    currentLine_ = topLine_ = 0;

    // close() keeps the Frameless flag, so the flags are emptied after it.
    close();
    flags = {};
    speed = currentSpeed_ = 1;
    savedSpeed_ = mark_ = 0;
    delayMode_ = false;
    pauseCode_ = PauseCode::None;
    highlightLine = kNoHighlight;
    events_ = {};
    clearTickGlyphs();
}

u32 MessageWindow::queueMessage(ByteSpan text)
{
    queue_.emplace_back(text.begin(), text.end());
    return static_cast<u32>(queue_.size());
}

// The events and glyphs of a tick last until the next one, so whoever wants them must read them in
// between. An idle window takes the next text from the queue and begins it in the same tick; with
// an empty queue it only clears the lines shown.
void MessageWindow::tick(const TextContext& context)
{
    events_ = {};
    clearTickGlyphs();
    if (!isActive()) {
        if (queue_.empty()) {
            std::ranges::for_each(visibleLines_, &MessageLine::clear);
            return;
        }
        startText(context);
    }
    // The counter stands still while the window waits, so the time a player takes to read does not
    // count towards the pace.
    if (!isWaiting())
        ++pace_.frameCounter;
    // The flag is cleared at the end of the tick and has to be set again for each tick that should
    // type faster.
    currentSpeed_ = flags.has(Flag::TripleSpeed) ? static_cast<u8>(3 * speed) : speed;
    // The page break stays pending until confirm has ended the wait; only then may startPage clear
    // the lines.
    if (flags.has(Flag::PageBreakPending) && !isWaiting())
        flags = flags.without(Flag::PageBreakPending) | Flag::StartPage;
    if (flags.has(Flag::StartPage))
        startPage();
    // The lines are copied before typing, so they lack this tick's glyphs, which are found in
    // tickGlyphs_ until the next refresh. A line that scrolls out in this tick is still among
    // them.
    refreshVisibleLines();
    runTimersAndType(context);
    flags.clear(Flag::TripleSpeed);
}

void MessageWindow::startText(const TextContext& context)
{
    cursor_ = {std::move(queue_.front())};
    queue_.pop_front();
    nestedInsertions_ = 0;
    events_.textStarted = true;
    flags = (flags & Flag::Frameless) | Flag::Active | Flag::StartPage;
    changeSpeed(0);
    delayCount_ = delayReload_ = 0;
    delayMode_ = false;
    // Has to come last: the rehearsal takes over the cursor's text and the speed that
    // changeSpeed(0) has restored.
    measureBasePace(context);
}

void MessageWindow::startPage()
{
    penX_ = currentLine_ = topLine_ = 0;
    lineSerial_ = 0;
    std::ranges::for_each(ring_, &MessageLine::clear);
    ring_[0].number = 0;
    flags.clear({Flag::Wrapped, Flag::StartPage});
    events_.pageStarted = true;
}

void MessageWindow::refreshVisibleLines()
{
    for (s32 row = 0; row < lineCount_; ++row)
        visibleLines_[row] = ring_[(topLine_ + row) % lineCount_];
    visibleCount_ = lineCount_;
    events_.linesRefreshed = true;
}

// A wait goes before a delay, and a step is typed only when both are at 0. Waiting for the player,
// a hold or the base pace can still keep it back.
void MessageWindow::runTimersAndType(const TextContext& context)
{
    if (wait_ != 0)
        return countDown(wait_, 2);
    if (delayCount_ != 0)
        return countDown(delayCount_, 1);
    delayCount_ = delayReload_;
    if (!flags.hasAny({Flag::Waiting, Flag::Hold, Flag::PageBreakPending}) && !holdForBasePace(context)) {
        typeStep(context);
        events_.typed = true;
        if (context.textSpeed == TextSpeed::Instant)
            typeInstantly(context);
    }
    // A wait set by this tick's step loses 1 at once: 10 becomes 9, and five more ticks bring it
    // to 0.
    countDown(wait_, 1);
}

void MessageWindow::typeInstantly(const TextContext& context)
{
    for (s32 step = 0; step < kMostInstantSteps; ++step) {
        // The conditions that keep a normal tick from typing are checked before each further step.
        // A pending end stops the loop too, so closing is left to a later tick.
        const bool stopped = !isActive() || flags.hasAny({Flag::Waiting, Flag::Hold, Flag::PageBreakPending});
        if (stopped || delayMode_ || wait_ != 0 || endPending_ || holdForBasePace(context))
            return;
        typeStep(context);
    }
}

void MessageWindow::clearTickGlyphs()
{
    tickGlyphs_.clear();
    tickRuns_.clear();
}

void MessageWindow::confirm()
{
    // Moves on to the next page's times. This has to be asked before the flags below are cleared.
    if (isWaiting()) {
        ++pace_.pageIndex;
        pace_.frameCounter = 0;
        pace_.scrollCount = 0;
    }
    if (flags.has(Flag::AutoWait)) {
        wait_ = 0;
        // Only an automatic wait loses its pending end. One set at the text's end stays, and the
        // next step closes the window.
        endPending_ = false;
    }
    flags.clear({Flag::Waiting, Flag::AutoWait});
}

// Does nothing while a wait runs. close() sets the wait to 0 first, so there it always takes
// effect, as does dropping the queue.
void MessageWindow::clearState()
{
    if (wait_ != 0)
        return;
    endPending_ = false;
    flags = flags & Flag::Frameless;
}

void MessageWindow::close()
{
    wait_ = 0;
    clearState();
    dropQueueIfIdle();
}

void MessageWindow::dropQueueIfIdle()
{
    if (wait_ == 0)
        queue_.clear();
}

void MessageWindow::setVisibleLines(s32 count)
{
    // The ring keeps the size from reset: asking for 5 lines in a window made with 3 gives 3.
    lineCount_ = wrap16(std::clamp<s64>(count, 1, std::ssize(ring_)));
}

// Types in a single step, without queue, pages or timers, and overwrites the state of a message in
// progress. The line returned is the window's own and changes when the window types again.
const MessageLine& MessageWindow::typeLineAtOnce(const TextContext& context, ByteSpan text, u8 mostGlyphs)
{
    // With the pen at 0 and no end pending, typeStep neither starts another line nor returns
    // early.
    penX_ = currentLine_ = 0;
    flags = {};
    speed = 1;
    currentSpeed_ = mostGlyphs;
    savedSpeed_ = 0;
    endPending_ = delayMode_ = false;
    wait_ = 0;
    text = cutGameText(text, context.font ? context.font->leadCode() : kFirstLeadByte);
    cursor_.text.assign(text.begin(), text.end());
    cursor_.position = 0;
    nestedInsertions_ = 0;
    ring_[0].clear();
    clearTickGlyphs();
    typeStep(context);
    return ring_[0];
}

const MessageLine& MessageWindow::line(s32 row) const
{
    static const MessageLine kEmptyLine;
    return row >= 0 && row < std::ssize(visibleLines_) ? visibleLines_[row] : kEmptyLine;
}

s32 MessageWindow::glyphCount() const
{
    size_t count = 0;
    for (s32 row = 0; row < lineCount_; ++row)
        count += line(row).glyphs.size();
    return static_cast<s32>(count);
}

s32 MessageWindow::cursorRow() const
{
    return currentLine_ >= topLine_ ? currentLine_ - topLine_ : lineCount_ - 1;
}

std::span<const GlyphPlacement> MessageWindow::glyphsOf(const GlyphRun& run) const
{
    // The run must come from the latest tick, as it is only a place in that tick's glyphs.
    return std::span(tickGlyphs_).subspan(run.first, run.count);
}

// Lists the glyphs of this tick and then those ahead of the cursor, without moving it. Anything
// but a glyph ends the list, except for one line break if allowed. `most` limits only what is read
// ahead.
void MessageWindow::pendingGlyphs(u8 firstLeadByte, size_t most, std::vector<GlyphCode>& out, bool allowNewLine) const
{
    out.clear();
    if (!isActive() || isWaiting())
        return;
    for (const GlyphPlacement& glyph : tickGlyphs_)
        out.push_back(glyph.code);
    // A control code cut off by the end of the text can leave the position beyond it, where
    // subspan has no defined result.
    ByteSpan rest = ByteSpan(cursor_.text).subspan(std::min(cursor_.position, cursor_.text.size()));
    while (out.size() < most) {
        const TextCode code = takeTextCode(rest, firstLeadByte);
        if (code.kind == TextCode::Kind::Glyph)
            out.push_back(code.glyph);
        else if (code.kind == TextCode::Kind::NewLine && std::exchange(allowNewLine, false))
            out.push_back(kLineBreakGlyph);
        else
            return;
    }
}

} // namespace corvath
