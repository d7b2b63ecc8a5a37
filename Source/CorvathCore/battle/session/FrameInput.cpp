/*
 * Runs one frame's input step as a small resumable machine. A first pass, or a further pass
 * outside the turns, latches the mode and enters PadCheck, then PadReading, then Done. A missing
 * pad or a pause leaves the phase where it stands and answers false, so continuePass can take up
 * the same step later without repeating the work already done.
 */
#include "battle/session/FrameInput.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/CommandLists.h"
#include "kernel/pad/Pad.h"

#include <utility>

namespace corvath {

namespace {

/// The input mode byte: 0 the results and messages, 1 the turns, 2 the event scripts.
constexpr u8 kModeMessages = 0, kModeTurns = 1, kModeScripts = 2;

/// The presses the turns read, in the order they are looked for, and the codes they give.
constexpr std::pair<GameButton, u8> kMenuPresses[] = {
    {GameButton::Right, MenuInput::Right},   {GameButton::Down, MenuInput::Down},
    {GameButton::Left, MenuInput::Left},     {GameButton::Up, MenuInput::Up},
    {GameButton::Circle, MenuInput::Circle}, {GameButton::Cross, MenuInput::Cross},
    {GameButton::Square, MenuInput::Square}, {GameButton::Triangle, MenuInput::Triangle},
};
// Looked at only when no menu press matched, and not sent through filterMenuInput. R2 comes first,
// so R2 and L2 in one sample give None.
constexpr std::pair<GameButton, u8> kUnfilteredPresses[] = {
    {GameButton::R2, MenuInput::None},
    {GameButton::L2, MenuInput::L2},
    {GameButton::Select, MenuInput::Select},
};

bool battleOver(const BattleKernel& kernel)
{
    return kernel.endCode != 0;
}

/// The code of the first press of the sample that the turns read, or 255.
u8 turnCode(BattleKernel& kernel, GameButtons pressed)
{
    for (const auto& [button, code] : kMenuPresses)
        if (pressed.has(button))
            return filterMenuInput(kernel, code);
    for (const auto& [button, code] : kUnfilteredPresses)
        if (pressed.has(button))
            return code;
    return kNoInput;
}

} // namespace

bool FrameInput::firstPass(BattleKernel& kernel, Pad& pad, BattleStage& stage)
{
    return start(kernel, pad, stage, true);
}

bool FrameInput::furtherPass(BattleKernel& kernel, Pad& pad, BattleStage& stage)
{
    // In the turns a further pass reads no pad, so the input code of the earlier pass stands; the
    // other modes run the whole step again.
    if (kernel.input.inputMode != kModeTurns)
        return start(kernel, pad, stage, false);
    if (stage.isReady())
        kernel.tickTurnCounters();
    stage.hudLayout(1);
    stepListScroll(kernel);
    return true;
}

bool FrameInput::continuePass(BattleKernel& kernel, Pad& pad, BattleStage& stage)
{
    return phase_ == Phase::Done || advance(kernel, pad, stage);
}

bool FrameInput::start(BattleKernel& kernel, Pad& pad, BattleStage& stage, bool tick)
{
    // The mode is latched here, so a script frame that changes inputMode cannot switch branches
    // halfway through the step.
    mode_ = kernel.input.inputMode;
    if (mode_ > kModeScripts)
        return true;
    if (tick && mode_ == kModeTurns && stage.isReady())
        kernel.tickTurnCounters();
    code_ = MenuInput::None;
    phase_ = Phase::PadCheck;
    return advance(kernel, pad, stage);
}

bool FrameInput::advance(BattleKernel& kernel, Pad& pad, BattleStage& stage)
{
    if (phase_ == Phase::PadCheck) {
        // The phase stays PadCheck while the pad is missing, and held_ makes sure the stage is
        // told once, not every frame.
        if (!pad.ports[0].connected) {
            if (!held_) {
                held_ = true;
                stage.setPaused(true);
            }
            return false;
        }
        if (held_) {
            held_ = false;
            stage.setPaused(false);
        }
        if (mode_ == kModeMessages && !kernel.script.confirmWait)
            kernel.input.inputCode = kNoInput;
        // The script frame belongs to PadCheck, so a pause that repeats PadReading for many frames
        // does not tick it again.
        if (mode_ == kModeScripts) {
            stage.hudLayout(2);
            kernel.tickScriptFrame(false);
        }
        phase_ = Phase::PadReading;
    }
    if (phase_ == Phase::PadReading) {
        if (!readPad(kernel, pad, stage))
            return false;
        phase_ = Phase::Done;
        if (mode_ == kModeMessages && kernel.tallyStep()) {
            stage.hudCommand(48, 0, 0);
            stage.hudCommand(49, 0, 0);
        } else if (mode_ == kModeTurns) {
            stage.hudLayout(1);
            stepListScroll(kernel);
        }
    }
    return true;
}

void FrameInput::togglePause(BattleStage& stage)
{
    paused_ = !paused_;
    stage.setPaused(paused_);
}

bool FrameInput::readPad(BattleKernel& kernel, Pad& pad, BattleStage& stage)
{
    u8 found = kNoInput;
    const bool blocked = battleOver(kernel) || kernel.input.inputBlocked == 1;
    // After an overflow the whole queue is dropped, Start presses included, and the turns get no
    // press from it.
    if (pad.overflow()) {
        pad.clearQueue();
    } else {
        while (const std::optional<PadReading> sample = pad.popSample()) {
            if (sample->pressed.has(GameButton::Start) && (mode_ == kModeMessages || stage.isReady())) {
                togglePause(stage);
                continue;
            }
            // A pause holds the scripts' confirm back, but not the results' and messages'.
            if (mode_ != kModeTurns) {
                if (sample->pressed.has(GameButton::Circle) && !(paused_ && mode_ == kModeScripts))
                    kernel.input.inputCode = MenuInput::Circle;
                continue;
            }
            // Samples are still popped while paused, so a later Start can end the pause. Start,
            // Circle, Start in the turns with the stage ready pauses, drops the Circle and
            // resumes.
            if (paused_ || blocked)
                continue;
            found = turnCode(kernel, sample->pressed);
            // The first code found ends the loop; with Right then Circle queued, Right is used and
            // Circle stays for a later reading.
            if (found != kNoInput)
                break;
        }
    }
    if (paused_)
        return false;
    if (mode_ == kModeTurns)
        kernel.input.inputCode = blocked ? MenuInput::Blocked : found == kNoInput ? MenuInput::None : found;
    code_ = found;
    return true;
}

} // namespace corvath
