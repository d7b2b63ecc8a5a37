// Instructions 24 to 29: an event's messages, their window and their speaker, and the frame input's mode.
#include "base/NoticeSet.h"
#include "battle/events/ScriptInstructions.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "text/codec/GameText.h"
#include "text/overrides/OverriddenTable.h"
#include "text/window/MessageWindow.h"

#include <algorithm>
#include <array>

namespace corvath {

namespace {

constexpr std::string_view kMissingMessage = "a battle event's missing message, skipped";

/// Bits of a message's flags.
namespace MessageFlag {
constexpr u16 TextUnshifted = 0x01, NoPortrait = 0x02, Low = 0x04, TextOnly = 0x08, HudOpensFrame = 0x10;
} // namespace MessageFlag

/// The stages of a message, each a call of its instruction.
namespace Stage {
constexpr u8 SetUp = 0, Opening = 1, FrameOpen = 2, Typing = 3, Closing = 4, Closed = 5;
} // namespace Stage

namespace Op {
constexpr u8 Frame = 29, Portrait = 30, CloseFrame = 31;
} // namespace Op

namespace Hud {
constexpr u8 TextStarts = 39, ConfirmCursor = 40;
} // namespace Hud

constexpr s16 kLowY = 140, kHighY = 16;
// The padding is 12 pixels on each side, which matches the inset startTyping gives the text.
constexpr s32 kFramePadding = 24, kPortraitWidth = 64, kPortraitLines = 4;
constexpr u8 kFirstSlotSpeaker = 243, kLastSlotSpeaker = 245;
constexpr u8 kConfirmCode = 4;
/// What `showEventMessage` answers once the message has been read.
constexpr s32 kMessageShown = 1;

// Only a finished message becomes done(). Any other answer passes through unchanged, so the same
// instruction is called again for the next stage.
s32 sayWith(ScriptCall& call, u16 index, u8 speaker, u8 flags)
{
    if (call.kernel.failed())
        return kStay;
    const s32 result = call.kernel.showEventMessage(index, speaker, flags);
    return result == kMessageShown ? call.done() : result;
}

void send(BattleKernel& kernel, u8 op, std::initializer_list<u16> arguments)
{
    // The span points into the argument list, which lives only until this call returns.
    kernel.sendEventOp(op, std::span(arguments.begin(), arguments.size()));
}

void hud(BattleKernel& kernel, u8 command, u8 a, u8 b)
{
    // Without a stage the command is dropped and the message still runs.
    if (kernel.links.stage)
        kernel.links.stage->hudCommand(command, a, b);
}

bool wideText(u8 textMode)
{
    return textMode == 1 || textMode == 2;
}

/// The message's text with its end, or none; a missing one is tolerated or stops the rules.
bool messageExists(BattleKernel& kernel, u16 message)
{
    const MessageTable& table = kernel.script.messages;
    return message < table.count() && !table.startsPastEnd(message);
}

bool toleratesMissing(BattleKernel& kernel)
{
    // A report that answers true lets the script skip the message; without a warnings link, or
    // with a false answer, the rules stop with a fault.
    if (kernel.links.warnings && kernel.links.warnings->report(kMissingMessage))
        return true;
    kernel.fail(RulesFault::MissingMessage);
    return false;
}

/// Opens the frame, and the portrait beside it for a speaker.
void setUpWindow(BattleKernel& kernel, u8 speaker, u16 flags)
{
    ScriptMachineState& script = kernel.script;
    MessagePlacement& place = script.placement;
    ScriptRunRegisters& run = script.run;
    // Width counts 4-pixel units in the wide modes and 12-pixel ones otherwise. Width 16 in mode 0
    // is 192 pixels of text, a frame of 216 with its padding, and an automatic x of 160 - 108 =
    // 52.
    const s32 pixels = place.width * (wideText(script.textMode) ? 4 : 12);
    s32 w = pixels + kFramePadding;
    // A position from the layout wins over the Low flag, which only chooses between the two
    // automatic heights.
    run.messageY = place.y != MessagePlacement::kAutomatic ? place.y : flags & MessageFlag::Low ? kLowY : kHighY;
    script.text.cursorPhase = 4;
    const bool speaks = speaker != kNoSpeaker;
    // The line count is changed in the placement itself because startTyping later sizes the window
    // from it.
    if ((script.textMode == 1 && speaks && !(flags & MessageFlag::NoPortrait)) ||
        (script.textMode == 2 && (speaks || place.lines > kPortraitLines)))
        place.lines = kPortraitLines;
    // Four lines come to 4 * 13 + 20 = 72, and outside mode 1 larger counts stay at that height.
    const s32 h = place.lines < 5 || script.textMode == 1 ? place.lines * 13 + 20 : 72;
    const bool automaticX = place.x == MessagePlacement::kAutomatic;
    run.messageX = static_cast<s16>(automaticX ? 160 - w / 2 : place.x);
    // Text without a frame still needs the position worked out above, since startTyping reads it.
    if (flags & MessageFlag::TextOnly)
        return;
    if (speaks && !(flags & MessageFlag::NoPortrait)) {
        w += kPortraitWidth;
        run.portrait = 1;
        // The portrait widens the frame, so an automatic position is centred again: 216 becomes
        // 280 and x moves from 52 to 20. A position set by the layout stays.
        if (automaticX)
            run.messageX = static_cast<s16>(160 - w / 2);
        send(kernel, Op::Portrait,
             {speaker, flags, static_cast<u16>(run.messageX), static_cast<u16>(run.messageY), static_cast<u16>(w)});
    }
    const bool hudOpens = flags & MessageFlag::HudOpensFrame;
    send(kernel, Op::Frame,
         {static_cast<u16>(run.messageX), static_cast<u16>(run.messageY), static_cast<u16>(w), static_cast<u16>(h),
          static_cast<u16>(hudOpens ? 0 : 1)});
    // When the HUD opens the frame, the countdown and frameReady are left untouched here.
    if (hudOpens)
        return;
    // The frame grows in steps of 32 pixels, rounded up on its longer side. For 216 by 72 that is
    // 7 steps against 3, so the countdown starts at 6.
    const s32 passes = std::max((w + 31) / 32, (h + 31) / 32) - 1;
    script.text.openingCountdown = static_cast<u8>(std::max(passes, 0));
    kernel.presentation.frameReady = script.text.openingCountdown == 0;
}

/// The window takes the message and starts typing it.
void startTyping(BattleKernel& kernel, u16 message)
{
    ScriptMachineState& script = kernel.script;
    const MessagePlacement& place = script.placement;
    script.text.textX = static_cast<s16>(script.run.messageX + 12);
    script.text.textY = static_cast<s16>(script.run.messageY + 8);
    // The window is made for the first message and reused after that; the reset below fits it to
    // each one.
    if (!script.window)
        script.window = std::make_unique<MessageWindow>(0, 0);
    // The window counts in 4-pixel units, so a width in 12-pixel units is tripled: 16 becomes 48,
    // still 192 pixels.
    const s32 units = script.textMode != 0 ? place.width : place.width * 3;
    script.window->reset(units, place.lines);
    const ByteSpan text = cutGameText(script.messages.message(message));
    if (script.overrides)
        script.overrides->checkWindow(message, text, units, place.lines);
    hud(kernel, Hud::TextStarts, 0, 0);
    // The HUD draws the battle's frame, not the window.
    script.window->flags.set(MessageWindowFlag::Frameless);
    script.window->clearState();
    script.window->queueMessage(text);
    script.text.typing = 1;
    // From now on a call that finds the stage at SetUp goes back to typing and does not open a
    // second window.
    script.messageWindowOpen = 1;
}

bool textToShow(const MessageWindow& window)
{
    return window.isActive() || window.hasQueuedMessage();
}

/// A page waits for the player: the cursor shows until the confirm comes.
void takeConfirm(BattleKernel& kernel)
{
    ScriptMachineState& script = kernel.script;
    if (!(script.run.messageFlags & MessageFlag::TextOnly))
        kernel.placeConfirmCursor();
    // The wait is marked on each call that finds the page waiting and cleared only once the
    // confirm arrives. Text without a frame waits in the same way but shows no cursor.
    script.confirmWait = 1;
    if (kernel.input.inputCode != kConfirmCode)
        return;
    script.window->confirm();
    script.confirmWait = 0;
    script.text.cursorShown = 0;
    hud(kernel, Hud::ConfirmCursor, 0, 0);
}

} // namespace

// Runs one message over many calls, with its place kept in instructionStage. kMessageShown comes
// only at the end, or at once for a missing message that is tolerated.
s32 BattleKernel::showEventMessage(u16 index, u8 speaker, u8 flagByte)
{
    BattleKernel& kernel = *this;
    ScriptRunRegisters& run = script.run;
    u8& stage = run.instructionStage;
    if (stage == Stage::SetUp && !script.messageWindowOpen) {
        // Checked before any state changes, so a skipped message leaves no window or stage behind.
        if (!messageExists(kernel, index))
            return toleratesMissing(kernel) ? kMessageShown : kStay;
        // The instruction's own flags replace the layout's as a whole; 0 means the layout's are
        // used.
        run.messageFlags = flagByte != 0 ? flagByte : script.placement.flags;
        // setUpWindow only ever sets this, so an earlier message's portrait must be cleared first.
        run.portrait = 0;
        setUpWindow(kernel, speaker, run.messageFlags);
        if (run.messageFlags & MessageFlag::TextOnly) {
            startTyping(kernel, index);
            stage = Stage::Typing;
        } else {
            stage = run.messageFlags & MessageFlag::HudOpensFrame ? Stage::FrameOpen : Stage::Opening;
        }
        return kAgain;
    }
    // The window is already open, so this call resumes a message that the Typing stage left with
    // its stage back at SetUp.
    if (stage == Stage::SetUp)
        stage = Stage::Typing;
    switch (stage) {
    case Stage::Opening:
        // One step is counted per call. A countdown of 6 answers kAgain six times, and the seventh
        // call starts the text; a countdown of 0 goes straight on.
        if (script.text.openingCountdown != 0) {
            if (--script.text.openingCountdown == 0)
                kernel.presentation.frameReady = 1;
            return kAgain;
        }
        [[fallthrough]];
    case Stage::FrameOpen:
        // A frame opened by the countdown is ready by now. One the HUD opens must have been marked
        // ready from outside this function, or the message faults.
        if (!kernel.presentation.frameReady) {
            kernel.fail(RulesFault::NoActiveLevel);
            return kStay;
        }
        if (run.portrait) {
            script.text.textShifted = 1;
            // The text moves right to clear the portrait; with the earlier numbers, x goes from 20
            // to 84. startTyping adds its inset to this, so the shift has to come first.
            if (!(run.messageFlags & MessageFlag::TextUnshifted))
                run.messageX = static_cast<s16>(run.messageX + kPortraitWidth);
        }
        startTyping(kernel, index);
        stage = Stage::Typing;
        return kAgain;
    case Stage::Typing:
        // The confirm is handled before the check for remaining text, so confirming the last page
        // can close the window in the same call.
        if (script.window && script.window->isWaiting())
            takeConfirm(kernel);
        if (script.window && textToShow(*script.window)) {
            // The stage returns to SetUp while text remains; messageWindowOpen is what keeps the
            // next call from setting up again.
            stage = Stage::SetUp;
            return kStay;
        }
        script.text.typing = 0;
        if (script.window)
            script.window->close();
        stage = Stage::Closing;
        return kAgain;
    case Stage::Closing:
        script.text.textShifted = 0;
        // Only a message that had a frame closes one, and it takes one more call to finish. Text
        // alone ends here.
        if (!(run.messageFlags & MessageFlag::TextOnly)) {
            send(kernel, Op::CloseFrame, {});
            stage = Stage::Closed;
            return kAgain;
        }
        [[fallthrough]];
    default:
        script.messageWindowOpen = 0;
        // A layout lasts for one message; the next starts from the defaults unless the script sets
        // another.
        script.placement = {};
        stage = Stage::SetUp;
        return kMessageShown;
    }
}

void BattleKernel::placeConfirmCursor()
{
    EventTextState& text = script.text;
    // The phase counts 4, 3, 2, 1, 0 and round again, one step per call.
    text.cursorPhase = text.cursorPhase == 0 ? 4 : static_cast<u8>(text.cursorPhase - 1);
    const s32 column = script.window ? script.window->penX() : 0;
    const s32 line = script.window ? script.window->cursorRow() : 0;
    // In mode 2 the pen position is already in pixels; the other modes count 4-pixel columns. Pen
    // position 10 gives an offset of 14 in mode 2, 40 in mode 1 and 42 in mode 0.
    const s32 x = script.textMode == 2 ? column + 4 : column * 4 + (script.textMode == 1 ? 0 : 2);
    text.cursorX = static_cast<s16>(text.textX + x);
    text.cursorY = static_cast<s16>(text.textY + line * 14 + 5 - (wideText(script.textMode) ? 1 : 0));
    text.cursorShown = 1;
    hud(*this, Hud::ConfirmCursor, 0, 1);
}

namespace script_ops {

s32 say(ScriptCall& call)
{
    const u16 index = call.word(1);
    const u8 flags = call.byte(3);
    // The speaker is the one setSpeaker last left in this context's record; sayAs names its own
    // and leaves the record alone.
    return sayWith(call, index, call.record.speaker, flags);
}

s32 sayAs(ScriptCall& call)
{
    const u8 speaker = call.byte(1);
    const u16 index = call.word(2);
    const u8 flags = call.byte(4);
    return sayWith(call, index, speaker, flags);
}

s32 setMessageLayout(ScriptCall& call)
{
    if (!call.read(5))
        return kStay;
    MessagePlacement& place = call.kernel.script.placement;
    // An operand of 0 asks for the default, so a script cannot place a message at x or y 0 this
    // way.
    const auto orDefault = [&](u32 i, u16 fallback) { return call.operand(i) != 0 ? call.operand(i) : fallback; };
    place.x = static_cast<s16>(orDefault(0, MessagePlacement::kAutomatic));
    place.y = static_cast<s16>(orDefault(1, MessagePlacement::kAutomatic));
    place.width = static_cast<u8>(orDefault(2, MessagePlacement::kDefaultWidth));
    place.lines = static_cast<u8>(orDefault(3, MessagePlacement::kDefaultLines));
    place.flags = call.operand(4);
    return call.done();
}

s32 setSpeaker(ScriptCall& call)
{
    const u8 actor = call.byte(1);
    if (call.kernel.failed())
        return kStay;
    // Values 243 to 245 name party places and smaller ones are stored as they are; anything above
    // faults before it can index the party.
    if (actor > kLastSlotSpeaker) {
        call.kernel.fail(RulesFault::StackFullOrBadField);
        return kStay;
    }
    // The party place is turned into a character now, 244 giving characters[1], so a later change
    // of party does not alter the speaker.
    call.record.speaker = actor >= kFirstSlotSpeaker ? call.kernel.party.characters[actor - kFirstSlotSpeaker] : actor;
    return call.done();
}

s32 setInputModeTwo(ScriptCall& call)
{
    call.kernel.input.inputMode = 2;
    return call.done();
}

s32 setInputModeOne(ScriptCall& call)
{
    call.kernel.input.inputMode = 1;
    return call.done();
}

} // namespace script_ops

} // namespace corvath
