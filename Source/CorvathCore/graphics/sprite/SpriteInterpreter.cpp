// Runs a sprite script from one wait to the next: its steps, and the instructions that steer it.
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

namespace {

constexpr u8 kSixBits = 63;
// In the animation with this number, `Stop` is carried out as `End`.
constexpr s8 kAnimationThatNeverStops = 63;
constexpr u8 kSkipFramesBit = 0x80;

/// The operand of `ShowFrame`, above its frame number and mirror bit.
constexpr u16 kShowUpsideDown = 0x400, kShowThroughTable = 0x8000;

// `Continue` fetches again from wherever `pc` now stands, and `EndRun` leaves `pc` for a later run
// to pick up.
enum class Next { Continue, EndRun };

// One interpreter serves one run or one replay. `code_` and `operands_` belong to the latest
// fetch, and the budget is shared by all fetches of that run.
class Interpreter {
public:
    Interpreter(SpriteEngine& engine, SpriteObject& object) : engine_(engine), object_(object) {}

    void run()
    {
        // The delay is tested before each fetch, so an instruction that sets a delay ends the run
        // even when it returns `Continue`. `waitForParent` relies on this.
        while (object_.variables.delay() == 0 && !engine_.faulted() && fetch()) {
            if (isSpriteStep(code_))
                return step();
            if (execute() == Next::EndRun)
                return;
        }
    }

    /// Goes over the script without waiting, up to where it stood, so that it shows the frame it would have shown.
    /// Only calls are followed; other jumps are passed like any instruction.
    void replay(u32 keptPc, u8 keptSteps)
    {
        // Both values must match, because a script can come past the same `pc` more than once. The
        // step count tells those visits apart until it reaches its ceiling of 63.
        while ((object_.pc != keptPc || object_.state.stepCount != keptSteps) && fetch()) {
            if (isSpriteStep(code_)) {
                changeFrame();
                countStep();
                pass();
            } else if (replayInstruction(object_.pc == keptPc) == Next::EndRun) {
                return;
            }
        }
    }

private:
    bool fetch()
    {
        const SpriteBytes script(object_.animFile);
        const u32 pc = object_.pc;
        // The position is tested first, so a `pc` outside the file costs no budget and is reported
        // as `ReadOutsideFile`. Only the opcode has to lie inside the file; operand bytes past the
        // end read as 0.
        if (!script.holds(pc) || budget_-- == 0) {
            engine_.setFault(script.holds(pc) ? SpriteFault::Runaway : SpriteFault::ReadOutsideFile, pc);
            return false;
        }
        code_ = script.byte(pc);
        operands_ = {{script.byte(pc + 1), script.byte(pc + 2), script.byte(pc + 3)}, true, pc + 1};
        return true;
    }

    // The length is that of the fetched opcode. After `Indirect` it is therefore the length of
    // `Indirect`, not of the instruction it carried out.
    Next pass() { return jump(spriteInstructionLength(code_)); }

    // `fetch` does not move `pc`, so distances count from the opcode itself: -8 at 40 leads to 32.
    // The target is not checked here; the next `fetch` reports one outside the file.
    Next jump(s32 distance)
    {
        object_.pc += distance;
        return Next::Continue;
    }

    void notify(u8 event)
    {
        if (object_.scriptCallback)
            object_.scriptCallback->scriptEvent(object_, event);
    }

    // The comparison adds 1 or 0, so the count stays at 63 once it gets there.
    void countStep() { object_.state.stepCount += object_.state.stepCount < kSixBits; }

    void changeFrame()
    {
        // The high four bits of a step choose the change of frame, and the low four bits are the
        // wait. Any other step keeps the current frame.
        switch (SpriteStep(code_ & 0xF0)) {
        case SpriteStep::NextFrame: return engine_.setFrame(object_, object_.frame + 1);
        case SpriteStep::PreviousFrame: return engine_.setFrame(object_, object_.frame - 1);
        case SpriteStep::NextInList:
            object_.state.listEntry = (object_.state.listEntry + 1) & kSixBits;
            return engine_.setDirectionalFrame(object_);
        default: return;
        }
    }

    void step()
    {
        // `pc` moves on first, so the run after the delay begins with the next instruction.
        // `code_` still holds this step for the lines below.
        pass();
        const bool isLong = code_ >= u8(SpriteStep::LongWait);
        if (isLong && !engine_.allowLongWaits)
            return engine_.setFault(SpriteFault::Unsupported, code_);
        changeFrame();
        // The low four bits hold the wait less one, so 0 waits `paced(1)` and 15 waits
        // `paced(16)`. A long wait ignores them and takes the engine's `waitQuantum`.
        object_.variables.setDelay(object_.paced(isLong ? engine_.waitQuantum : (code_ & 15) + 1));
        countStep();
    }

    Next execute()
    {
        switch (SpriteOp(code_)) {
        case SpriteOp::End: return end();
        case SpriteOp::Stop: return object_.animation == kAnimationThatNeverStops ? end() : stop();
        case SpriteOp::Restart: return restart();
        // The stack holds the address after the `Call`, so there is no `pass` here. If the pop
        // fails, `pc` stays on the `Return`.
        case SpriteOp::Return: object_.pc = engine_.popStack24(object_).value_or(object_.pc); return Next::Continue;
        case SpriteOp::WaitWhileRising: return waitWhile(object_.fallSpeed < 0);
        // The upper 16 bits of `y` are whole units, and `y` grows downwards, so a smaller value is
        // above the ground.
        case SpriteOp::WaitUntilLanded: return waitWhile(object_.y >> 16 < object_.ground);
        // A `pc` of 0 marks a script that is over; `restart` tests for it too.
        case SpriteOp::Finish: object_.pc = 0; return Next::EndRun;
        case SpriteOp::WaitForParent: return waitForParent();
        case SpriteOp::Wait: return wait();
        case SpriteOp::ShowFrame: return showFrameAndWait();
        case SpriteOp::Indirect: return indirect();
        case SpriteOp::JumpAndNotify:
            // The jump comes first, so the callback sees the new `pc`, and a `pc` that it sets
            // itself is kept.
            jump(operands_.signedWord());
            notify(operands_.bytes[0]);
            return Next::Continue;
        case SpriteOp::Jump: return jump(operands_.signedWord());
        case SpriteOp::Call: return call();
        case SpriteOp::Loop: return loop();
        case SpriteOp::JumpIfSet: return jumpIfSet();
        // The handler must run before `pass`, since handlers such as `declareData` count from the
        // `pc` of their own instruction.
        default: engine_.execInstruction(object_, code_, operands_); return pass();
        }
    }

    Next replayInstruction(bool atKeptPc)
    {
        switch (SpriteOp(code_)) {
        case SpriteOp::End:
        case SpriteOp::Stop:
        case SpriteOp::Restart: return Next::EndRun;
        case SpriteOp::WaitWhileRising:
        case SpriteOp::WaitUntilLanded:
        // A wait elsewhere was already over when the object got further, so it is passed. At the
        // kept `pc` the replay ends even though the step counts differ, and `pc` stays on the
        // wait.
        case SpriteOp::WaitForParent: return atKeptPc ? Next::EndRun : pass();
        // This has to be carried out because later `NextInList` steps count on from the entry it
        // sets.
        case SpriteOp::SetListEntry: engine_.execInstruction(object_, code_, operands_); return pass();
        case SpriteOp::ShowFrame: return showFrame() ? pass() : Next::EndRun;
        case SpriteOp::Call: return call();
        default: return pass();
        }
    }

    Next end()
    {
        // The state is set before the callback, which can therefore read or change it. A callback
        // takes precedence over a chained animation, and a negative `chainedAnimation` means there
        // is none.
        object_.state.endState = SpriteEndState::Ended;
        if (object_.scriptCallback) {
            notify(SpriteScriptCallback::kEnded);
        } else if (object_.chainedAnimation >= 0) {
            engine_.playAnimation(object_, object_.chainedAnimation);
            // Set once more after the chained animation has started, so that the object still
            // reads as ended.
            object_.state.endState = SpriteEndState::Ended;
        }
        return Next::EndRun;
    }

    Next stop()
    {
        notify(SpriteScriptCallback::kStopped);
        // Unlike in `end`, this follows the callback and overrides any state the callback has set.
        object_.state.endState = SpriteEndState::Stopped;
        return Next::EndRun;
    }

    /// The same run goes on from the top, so a script that does nothing but restart uses up its budget.
    Next restart()
    {
        notify(SpriteScriptCallback::kRestarted);
        // The fall speed is carried across `playAnimation`, so a looping animation does not
        // disturb a fall. The delay is cleared for a similar reason: any left over would end the
        // run.
        const s32 fallSpeed = object_.fallSpeed;
        engine_.playAnimation(object_, object_.animation);
        object_.fallSpeed = fallSpeed;
        object_.variables.setDelay(0);
        return object_.pc != 0 ? Next::Continue : Next::EndRun;
    }

    Next waitWhile(bool condition)
    {
        if (!condition)
            return pass();
        // `pc` stays on the instruction, so the condition is tested again when the delay of 1 has
        // run out.
        object_.variables.setDelay(1);
        return Next::EndRun;
    }

    Next waitForParent()
    {
        const SpriteObject* parent = object_.parent;
        if (!parent)
            return pass();
        // The delay is set before the test, so even a wait that is already over ends this run; the
        // script goes on after one unit. Without a parent it goes on at once.
        object_.variables.setDelay(1);
        // The wait ends when the parent plays an animation other than the one whose low byte is in
        // `spare()`, or when its script is no longer running.
        return waitWhile(object_.variables.spare() == u8(parent->animation) &&
                         parent->state.endState == SpriteEndState::Running);
    }

    Next wait()
    {
        const u8 units = operands_.bytes[0];
        if (units & kSkipFramesBit)
            engine_.execInstruction(object_, code_, operands_);
        // A plain wait of 5 gives `paced(7)`, one unit more than the handler in the table would
        // add. The form that skips frames waits 1 here and leaves the rest to `skipFrames`.
        object_.variables.setDelay(units & kSkipFramesBit ? 1 : object_.paced(units + 2));
        pass();
        return Next::EndRun;
    }

    bool showFrame()
    {
        const u16 operand = static_cast<u16>(operands_.signedWord());
        u16 number = operand & kSpriteFrameNumberMask;
        if (object_.type != SpriteType::Parts) {
            object_.frame = number;
            return true;
        }
        // Table entries count from 1, so number 1 reads the byte at `frameTable` itself. Number 0
        // is not looked up, and a looked-up frame cannot be above 255.
        if ((operand & kShowThroughTable) && number != 0) {
            if (!object_.frameTableFile) {
                engine_.setFault(SpriteFault::ChangesOwnData, object_.pc);
                return false;
            }
            number = SpriteBytes(object_.frameTableFile).byte(object_.frameTable + number - 1);
        }
        object_.flags.set(SpriteFlag::UpsideDown, operand & kShowUpsideDown);
        object_.setFrameMirrored(operand & kSpriteFrameMirrored);
        engine_.setFrame(object_, number);
        return true;
    }

    Next showFrameAndWait()
    {
        if (showFrame()) {
            // Bits 11 to 14 hold the wait less one: 0x1800 has 3 there and waits `paced(4)`. If
            // `showFrame` fails, neither the delay nor `pc` changes.
            object_.variables.setDelay(object_.paced(bitField(operands_.signedWord(), 11, 4) + 1));
            pass();
        }
        return Next::EndRun;
    }

    Next indirect()
    {
        const std::optional<u32> value = engine_.readOperand24(object_, operands_.bytes[1]);
        if (!value)
            return Next::EndRun;
        // The value supplies the three operand bytes, lowest first: 0x030201 becomes 1, 2, 3. The
        // opcode goes straight to the handler table and not through `execute`.
        engine_.execInstruction(object_, operands_.bytes[0], {{u8(*value), u8(*value >> 8), u8(*value >> 16)}});
        return pass();
    }

    Next call()
    {
        const bool pushed = engine_.pushStack24(object_, object_.pc + spriteInstructionLength(code_));
        // The jump depends on the push; if that fails, `pc` stays on the `Call` and the run ends.
        return pushed ? jump(operands_.signedWord()) : Next::EndRun;
    }

    Next loop()
    {
        const std::optional<u8> count = engine_.popStackByte(object_);
        // A missing count does not equal 0 and so ends the run below. A count of 0 has been popped
        // and is not put back, which leaves the stack clean for what follows. With a count of 3,
        // `Loop` jumps three times and passes the fourth time.
        if (count == 0)
            return pass();
        return count && engine_.pushStackByte(object_, *count - 1) ? jump(operands_.signedWord()) : Next::EndRun;
    }

    Next jumpIfSet()
    {
        const std::optional<u8> value = engine_.readOperand(object_, operands_.bytes[0]);
        if (!value)
            return Next::EndRun;
        // The first operand byte names the value to test, so the distance sits in the other two,
        // low byte first.
        return *value == 0 ? pass() : jump(wrap16(operands_.bytes[1] | operands_.bytes[2] << 8));
    }

    SpriteEngine& engine_;
    SpriteObject& object_;
    u8 code_ = 0;
    SpriteOperands operands_;
    s32 budget_ = kSpriteRunBudget;
};

} // namespace

void SpriteEngine::stepScriptDelay(SpriteObject& object)
{
    // Each round takes one unit off, and `speedUp` adds rounds. With a `speedUp` of 2 and a delay
    // of 1, the first round runs the script; if that sets a delay of 5, the other two bring it to
    // 3. A delay that is already 0 runs nothing.
    for (s32 round = 0; round <= speedUp && object.variables.delay() != 0; ++round) {
        object.variables.addDelay(-1);
        if (object.variables.delay() == 0)
            runScript(object);
    }
}

void SpriteEngine::runScript(SpriteObject& object)
{
    // A host takes over the whole run, so the interpreter's budget and loop do not apply to it.
    if (host)
        host->runScript(object);
    else
        Interpreter(*this, object).run();
}

void SpriteEngine::replayScript(SpriteObject& object)
{
    const u16 delay = object.variables.delay();
    // Replay starts at the top of the script with a step count of 0, and the old values serve as
    // its goal. Only the delay is put back afterwards; `pc` and the count stay where the replay
    // ended.
    const u32 pc = std::exchange(object.pc, SpriteAnimationHeader{object.animFile, object.animHeader}.script());
    const u8 steps = std::exchange(object.state.stepCount, 0);
    Interpreter(*this, object).replay(pc, steps);
    object.variables.setDelay(delay);
}

} // namespace corvath
