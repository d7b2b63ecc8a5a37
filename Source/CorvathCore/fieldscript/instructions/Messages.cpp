// Opening message windows, waiting for them, asking questions in them and laying them out.
#include "field/windows/FieldMessageWindows.h"
#include "fieldscript/run/Instruction.h"

#include <algorithm>

namespace corvath {

namespace {

// Runs the script instructions that open message windows, wait on them, offer a choice in them and
// set their layout. A handler that returns without next() leaves the script on the same
// instruction, so it runs again on a later turn; the waits are built on that. Layout, options and
// the answer live in the actor's message data, while the open window is looked up by actor number.
// An answer therefore travels from the window to the actor, and waitMessageClosed copies it to the
// script variable.
constexpr s32 kWindowBudget = 8;
/// A script's width counts in characters, a window's in text units.
constexpr s32 kUnitsPerCharacter = 3;

// A negative slot means the actor has no window. Callers take the null as "already closed", not as
// an error.
FieldMessageWindow* ownWindow(const Instruction& in)
{
    FieldMessageWindows& windows = *in.state.messageWindows;
    const s32 slot = windows.slotOf(in.actorIndex());
    return slot < 0 ? nullptr : &windows.windows[slot];
}

template <WindowMode Mode>
void message(Instruction& in)
{
    // There is no next() here because openMessageWindow moves the script past the message itself.
    openMessageWindow(in.state, in.actorIndex(), Mode);
}

void messageAtActor(Instruction& in)
{
    const u32 speaker = in.actorNumber(0);
    if (speaker == kNoActor)
        return in.next();
    // A byte further on, the message and its flags stand where a plain message has them.
    ++in.actor.pc;
    // The retry has to read the speaker operand again, so a failed opening undoes the step made
    // above.
    if (!openMessageWindow(in.state, speaker, kWindowAtSpeaker))
        in.actor.pc = in.pc;
}

void messageAtActorPortrait(Instruction& in)
{
    // The face is copied to the running actor's message, not the speaker's, and before the window
    // is asked for.
    if (const FieldActor* const speaker = in.actorOrSkip(0)) {
        in.actor.message.messageFace = speaker->message.messageFace;
        messageAtActor(in);
    }
}

bool staysOffScreen(const ActorMessage& message)
{
    // The upper half wins whenever it is not zero: 0x00400001 gives 0x0040, while 0x00000001 gives
    // 0x0001.
    const u32 upperHalf = message.messageOptions >> 16;
    const u16 options = static_cast<u16>(upperHalf != 0 ? upperHalf : message.messageOptions);
    return WindowOptions::fromBits(options).has(WindowOption::StaysOffScreen);
}

/// A talk ends when its actor has left the screen.
void waitMessageClosed(Instruction& in)
{
    FieldMessageWindow* const window = ownWindow(in);
    if (!window) {
        in.extendBudget(kWindowBudget);
        // The answer is published only once the window is gone, so a script reads ChoiceResult
        // after this wait.
        in.state.variables[FieldVariable::ChoiceResult] = in.actor.message.choiceResult;
        return in.next();
    }
    if (in.actor.flags.has(ActorFlag::OffScreen) && !staysOffScreen(in.actor.message)) {
        // A thread at loop priority is not ended: it asks for the close like the others, but keeps
        // waiting here until the window has gone.
        if (in.thread().priority != kLoopPriority) {
            in.thread().end();
            in.state.run.runToEnd = false;
        }
        window->closeRequested = true;
    }
    in.yield();
}

bool isTypedOut(const MessageWindow& text)
{
    // Text that is still in a timed wait counts as finished when its end is already pending.
    return text.pauseCode() == PauseCode::TextEnd || (text.wait() != 0 && text.endPending());
}

/// The operand's nibbles are the first and the last line that can be chosen.
void messageChoice(Instruction& in)
{
    constexpr u8 kNoAnswerYet = 255;
    constexpr Rgb kAnswerColour{0xEF, 0x1E, 0xF0};
    // Yielding first makes every path below give up the turn, including the return that waits for
    // the text to finish.
    in.yield();
    FieldMessageWindow* const window = ownWindow(in);
    if (!window)
        return in.next();
    in.extendBudget(kWindowBudget);
    if (!window->runtime || !isTypedOut(*window->runtime))
        return;

    const u8 first = in.byte(0) >> 4;
    const u8 last = in.byte(0) & 0xF;
    window->runtime->cancelCloseExtra();
    window->runtime->highlightColour = kAnswerColour;
    window->choice = {.busy = true, .firstLine = first, .count = static_cast<u8>(last - first + 1)};
    // This wipes the answer to an earlier question. The script goes on at once, without waiting
    // for the new answer.
    in.actor.message.choiceResult = kNoAnswerYet;
    in.next();
}

// Width and lines are kept in bytes: 20 characters become 60 units, and 85 characters, or 255
// units, are the widest that fit.
void layOutWindows(ActorMessage& message, s32 x, s32 y, s32 width, s32 lines)
{
    message.windowX = wrap16(x);
    message.windowY = wrap16(y);
    message.windowWidth = static_cast<u8>(width * kUnitsPerCharacter);
    message.windowLines = static_cast<u8>(lines);
}

void closeWindow(Instruction& in)
{
    // Zero closes the window and keeps the layout; any other value resets layout and options and
    // asks for no close.
    if (in.byte(0) == 0) {
        in.state.messageWindows->requestCloseOf(in.actorIndex());
    } else {
        layOutWindows(in.actor.message, 0, 0, 0, 0);
        in.actor.message.messageOptions = 0;
    }
    in.yield();
    in.next();
}

void setWindowLayout(Instruction& in)
{
    // A byte holds half the x position, so 160 stands for 320. The message options stay as they
    // were, unlike in the variable form below.
    layOutWindows(in.actor.message, 2 * in.byte(0), in.byte(1), in.byte(2), in.byte(3));
    in.next();
}

void setWindowLayoutVar(Instruction& in)
{
    const auto [x, y, width, lines, options] = in.values<5>(0);
    layOutWindows(in.actor.message, x, y, width, lines);
    in.actor.message.messageOptions = static_cast<u32>(options);
    in.next();
}

/// Windows open in fewer frames when the frames are longer.
void setFrameRate(Instruction& in)
{
    const s32 mode = in.value(0);
    in.state.clock.extraFrameLength = std::max(mode, FieldClock::kFewestExtraBlanks);
    // Each step takes 2 off the interval, so mode 2 gives the usual one less 4. Modes outside 0 to
    // 2 still set the frame length but leave the interval alone.
    if (mode >= 0 && mode <= 2)
        in.state.messageWindows->messageInterval = wrap16(FieldMessageWindows::kUsualMessageInterval - 2 * mode);
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::Message, message<kWindowAtSpeaker>},
    {Opcode::MessageFixed, message<kWindowWide>},
    {Opcode::MessageBox, message<kWindowWideInPlace>},
    {Opcode::MessageCentered, message<kWindowCentred>},
    {Opcode::MessageAtActor, messageAtActor},
    {Opcode::MessageAtActorPortrait, messageAtActorPortrait},
    {Opcode::WaitMessageClosed, waitMessageClosed},
    {Opcode::MessageChoice, messageChoice},
    {Opcode::CloseWindow, closeWindow},
    {Opcode::SetWindowLayout, setWindowLayout},
    {Opcode::SetWindowLayoutVar, setWindowLayoutVar},
    {Opcode::SetFrameRate, setFrameRate},
};

} // namespace

HandlerRows messageInstructions()
{
    return kRows;
}

} // namespace corvath
