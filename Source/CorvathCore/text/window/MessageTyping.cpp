// One typing step of a message window: glyphs, line breaks and control codes, as far as its budget goes.
#include "base/Arithmetic.h"
#include "text/TextContext.h"
#include "text/codec/TextCodes.h"
#include "text/font/MessageFont.h"
#include "text/window/InsertedText.h"
#include "text/window/MessageWindow.h"

#include <utility>

namespace corvath {
namespace {

/// A line break puts the pen beyond any line, and the next step starts the new one.
constexpr s16 kPenAfterLineBreak = 100;
constexpr s16 kPixelPenAfterLineBreak = 1024;

constexpr s32 kFixedAdvance = 8;
constexpr s32 kFixedTwoByteAdvance = 7;

/// Far more than any sensible text has. It ends the text of a name that inserts itself.
constexpr s32 kMostNestedInsertions = 32;

bool inPixelMode(const TextContext& context)
{
    return context.font && context.font->pixelMode();
}

s32 speedFactor(TextSpeed speed)
{
    return speed == TextSpeed::Double ? 2 : speed == TextSpeed::Quadruple ? 4 : 1;
}

} // namespace

// Line starts and the closing are left over from an earlier step: a full line or a line break only
// moves the pen, and an end only sets endPending_. They are dealt with here, before anything new
// is typed.
void MessageWindow::typeStep(const TextContext& context)
{
    if (penIsPastLine(context))
        startLine();
    if (std::exchange(endPending_, false)) {
        flags.clear(Flag::Active);
        return;
    }
    // At speed 3, Double gives a budget of 6. Instant keeps the factor 1, because typeInstantly
    // repeats the step instead. In delay mode the factor is left out, so that a delay code still
    // types glyph by glyph.
    budget_ = currentSpeed_ * (delayMode_ ? 1 : speedFactor(context.textSpeed));
    while (budget_ > 0 && typeCode(context)) {
    }
}

// Both sides are in pixels. A pen that stands exactly at the width is not yet past the line.
bool MessageWindow::penIsPastLine(const TextContext& context) const
{
    return penX_ * pixelsPerFontUnit(context.font) > width_ * kPixelsPerTextUnit;
}

void MessageWindow::startLine()
{
    penX_ = 0;
    ++lineSerial_;
    if (++currentLine_ >= lineCount_) {
        currentLine_ = 0;
        flags.set(Flag::Wrapped);
    }
    if (flags.has(Flag::Wrapped)) {
        ++pace_.scrollCount;
        ring_[topLine_].width = 0;
        if (++topLine_ >= lineCount_)
            topLine_ = 0;
    }
    // One number more than there are lines: the line that scrolls out is still shown in this frame.
    ring_[currentLine_].clear();
    ring_[currentLine_].number = static_cast<u8>(lineSerial_ % (lineCount_ + 1));
}

void MessageWindow::waitForPlayer(PauseCode why)
{
    pauseCode_ = why;
    flags.set(Flag::Waiting);
}

// True lets the step go on while budget is left; false ends it and gives up the rest of the
// budget.
bool MessageWindow::typeCode(const TextContext& context)
{
    switch (cursor_.peek()) {
    case kTextEnd: return typeTextEnd();
    case kTextNewLine:
        penX_ = inPixelMode(context) ? kPixelPenAfterLineBreak : kPenAfterLineBreak;
        ++cursor_.position;
        return false;
    case kTextNewPage:
        waitForPlayer(PauseCode::PageBreak);
        flags.set(Flag::PageBreakPending);
        // A line break right behind the page break is skipped with it; otherwise the new page
        // would begin with an empty line.
        cursor_.position += cursor_.peek(1) == kTextNewLine ? 2 : 1;
        return false;
    case kTextMore:
        waitForPlayer(PauseCode::More);
        ++cursor_.position;
        return false;
    case kTextControl: return typeControlCode(context);
    default: return typeGlyph(context);
    }
}

bool MessageWindow::typeTextEnd()
{
    if (!flags.has(Flag::Inserting)) {
        waitForPlayer(PauseCode::TextEnd);
        endPending_ = true;
        return false;
    }
    flags.clear(Flag::Inserting);
    // Brings back the message at the place behind the code that inserted the text.
    std::swap(cursor_, saved_);
    --budget_;
    return true;
}

bool MessageWindow::typeGlyph(const TextContext& context)
{
    const bool twoBytes = context.font && cursor_.peek() >= context.font->leadCode();
    const GlyphCode code = twoBytes ? makeGlyphCode(cursor_.peek(), cursor_.peek(1)) : cursor_.peek();
    s32 advance = glyphAdvance(context.font, code);
    if (inPixelMode(context) && context.fixedAdvance)
        advance = twoBytes ? kFixedTwoByteAdvance : kFixedAdvance;

    // The pen moves even if the glyph does not fit, but the cursor stays. With width 31, pen 29
    // and advance 4 it stands at 33, so the next step starts a line and types the same glyph
    // there. In pixel mode the glyph is placed regardless, and the width is checked only when the
    // next step begins.
    const s16 x = std::exchange(penX_, wrap16(penX_ + advance));
    if (!inPixelMode(context) && penX_ > width_)
        return false;

    // With a budget of 3, the step's glyphs get a rest of 2, 1 and 0.
    const GlyphPlacement glyph{code, x, saturate<u8>(--budget_)};
    MessageLine& current = ring_[currentLine_];
    current.glyphs.push_back(glyph);
    current.width = penX_;
    // Steps within one tick share a run as long as they stay on the line. A new line opens a run
    // that begins at the present size of tickGlyphs_.
    if (tickRuns_.empty() || tickRuns_.back().lineSerial != lineSerial_)
        tickRuns_.push_back({tickGlyphs_.size(), 0, current.number, lineSerial_});
    ++tickRuns_.back().count;
    tickGlyphs_.push_back(glyph);
    cursor_.position += twoBytes ? 2 : 1;
    return true;
}

bool MessageWindow::typeControlCode(const TextContext& context)
{
    const u8 subCode = cursor_.peek(1);
    const u8 argument = cursor_.peek(2);
    const u8 secondArgument = cursor_.peek(3);
    // The cursor passes the code and its arguments first, since insertText saves it as it stands;
    // otherwise the message would come back to the same code.
    cursor_.position += controlCodeSize(subCode);

    const auto code = static_cast<ControlCode>(subCode);
    if (subCode < kControlCodes.size() && kControlCodes[subCode].insertsText) {
        insertText(context, code, argument, secondArgument);
        return true;
    }
    switch (code) {
    case ControlCode::Wait: wait_ = argument; return false;
    case ControlCode::Close:
        // The window closes in the next typing step, which comes only when wait_ has run down.
        endPending_ = true;
        pace_.closeExtra = measureCloseExtra();
        wait_ = static_cast<u16>(argument + pace_.closeExtra);
        return false;
    case ControlCode::Auto:
        endPending_ = true;
        // With this flag, confirm cuts the wait short and takes back the pending end, so the text
        // goes on.
        flags.set(Flag::AutoWait);
        wait_ = argument;
        return false;
    case ControlCode::Delay:
        changeSpeed(1);
        // An argument of 5 lets five ticks pass before each typing step.
        delayCount_ = delayReload_ = argument;
        delayMode_ = true;
        return false;
    case ControlCode::Speed:
        changeSpeed(argument);
        // The new speed counts within this step: with 2 left and an argument of 4, 6 - 1 = 5
        // remain.
        budget_ += argument;
        break;
    case ControlCode::Mark: mark_ = argument; break;
    default: break;
    }
    --budget_;
    return true;
}

/// 0 goes back to the saved speed, if there is one.
void MessageWindow::changeSpeed(u8 glyphsPerStep)
{
    // From speed 1, a change to 4 saves 1, and a 0 then brings back 1 and empties the saved speed,
    // so another 0 changes nothing. A change from 4 to 8 saves 4 and forgets the 1.
    if (glyphsPerStep != 0)
        savedSpeed_ = std::exchange(speed, glyphsPerStep);
    else if (savedSpeed_ != 0)
        speed = std::exchange(savedSpeed_, 0);
    currentSpeed_ = speed;
}

/// Only one place is saved, as in the game: after an insertion inside an insertion, the message ends where the
/// outer insertion does.
void MessageWindow::insertText(const TextContext& context, ControlCode code, u8 first, u8 second)
{
    if (code == ControlCode::Item) {
        --budget_;
        // Such a number inserts nothing and the message goes on, though the code has cost one of
        // the budget.
        if (itemNumber >= kNamedItemCount)
            return;
    }
    // The count does not fall when an insertion ends; it covers the whole message and starts again
    // at 0 with the next text. Past the limit the code is skipped, and the inserted text runs on
    // to its terminator.
    if (flags.has(Flag::Inserting) && ++nestedInsertions_ > kMostNestedInsertions)
        return;
    saved_ = std::exchange(cursor_, {findInsertedText(context, *this, code, first, second)});
    flags.set(Flag::Inserting);
}

} // namespace corvath
