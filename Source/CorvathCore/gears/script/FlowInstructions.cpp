// Waits, jumps, loops and continuations.
#include "base/Random.h"
#include "gears/script/GearScriptStep.h"

namespace corvath {

namespace {

/// The run that starts a script counts no frame, and a wait that ends uses up the frames of its run.
void wait(GearScriptStep& step, GearSlotModel& model)
{
    // A wait of 5 at 2 frames a run counts 2, 4, 6 and ends on the third counted run; the frame
    // left over is dropped. On a fresh start the `&&` stops before the addition, so the count
    // stays as it was. Zeroing `step.frames` keeps a second wait in the same run from counting
    // these frames again.
    const s16 frames = step.takeWord();
    const bool done = step.value != kFreshStart && wrap16(model.run.waitCount += step.frames) >= frames;
    if (done) {
        model.run.waitCount = 0;
        step.frames = 0;
    }
    step.waitUntil(done);
}

void waitForChannels(GearScriptStep& step, GearSlotModel&)
{
    step.waitUntil(!step.value.has(ChannelNews::AnyRuns));
}

void waitForOwner(GearScriptStep& step, GearSlotModel& model)
{
    // The tag is stored for later runs. The news tested below came in with this run, so the new
    // tag cannot change it.
    model.ownerTag = step.operand;
    step.waitUntil(!step.value.has(ChannelNews::OwnedRuns));
}

void waitForWraps(GearScriptStep& step, GearSlotModel& model)
{
    constexpr u8 kAnyOwner = 255;
    const s16 wraps = step.takeWord();
    // Leaves before the owner's tag is stored, so that happens only on a run that is not fresh.
    if (step.value == kFreshStart)
        return step.waitUntil(false);
    if (step.operand != kAnyOwner)
        model.ownerTag = step.operand;
    const bool wrapped =
        step.value.has(step.operand == kAnyOwner ? ChannelNews::AnyWrapped : ChannelNews::OwnedWrapped);
    // The count grows only on a run that brings a wrap, however many frames it spans. A `wraps` of
    // 0 or 1 therefore needs one such run, and 2 needs two.
    const bool done = wrapped && wrap16(++model.run.wrapCount) >= wraps;
    if (done)
        model.run.wrapCount = 0;
    step.waitUntil(done);
}

/// For a frame of a bone's animation, with the target nearer (or not) than so many times `range`. A bone that is
/// not animated is at no frame.
template <bool Near>
void waitForFrame(GearScriptStep& step, GearSlotModel& model)
{
    const auto [index, frame] = step.takeBytes();
    const s32 distance = step.module.rootDistance(model);
    // The range divides below, so it may not be 0. The 1 stays in the model, where later
    // instructions such as `onNear` read it.
    if (model.run.range == 0)
        model.run.range = 1;
    const ModelBone* const bone = step.module.boneOf(model, index);
    // A missing bone does not hold the script up: without a call to `waitUntil` it goes on with
    // the next instruction.
    if (!bone)
        return;
    // The rotation's channel gives the frame, and the translation's only stands in when there is
    // none.
    const s32 channel = bone->rotationChannel != kNoChannel ? bone->rotationChannel : bone->translationChannel;
    const bool atFrame = channel != kNoChannel && step.module.channels[channel].frame == frame;
    // Whole ranges are counted. With a range of 100 and an operand of 3, a distance of 299 gives 2
    // and is near, while 300 gives 3 and is far.
    step.waitUntil(atFrame && (distance / model.run.range < step.operand) == Near);
}

void waitUntilWithinRange(GearScriptStep& step, GearSlotModel& model)
{
    step.waitUntil(step.module.rootDistance(model) < model.run.range);
}

// Strict, like its counterpart above, so at exactly the range both of them go on waiting.
void waitUntilBeyondRange(GearScriptStep& step, GearSlotModel& model)
{
    step.waitUntil(step.module.rootDistance(model) > model.run.range);
}

/// An operand of 0 takes the continuation away.
MotionCursor takeContinuation(GearScriptStep& step)
{
    // The target is taken even when it is not wanted, or it would run as the next instruction. An
    // empty cursor is what the run tests for as not set.
    const u32 target = step.takeTarget();
    return step.operand != 0 ? MotionCursor{step.cursor.pack, target} : MotionCursor{};
}

void onNear(GearScriptStep& step, GearSlotModel& model)
{
    // Copied, so that a later change of the range, by `play` for instance, does not move the
    // distance at which the continuation fires.
    model.run.reachDistance = model.run.range;
    model.run.nearContinuation = takeContinuation(step);
}

void onTimer(GearScriptStep& step, GearSlotModel& model)
{
    // Setting a timer again starts its count over.
    model.run.timerCount = 0;
    model.run.timerLimit = step.takeWord();
    model.run.timerContinuation = takeContinuation(step);
}

void onLanding(GearScriptStep& step, GearSlotModel& model)
{
    model.run.landContinuation = takeContinuation(step);
}

/// A loop's head holds its count as the operand, and its counter as its word.
constexpr u32 kLoopCounter = 2;
// The head is its opcode, its operand and the two bytes of its counter, so the body begins four
// bytes in.
constexpr u32 kLoopBody = 4;

void loopHead(GearScriptStep& step, GearSlotModel&)
{
    // The counter lives in the pack's own bytes, so nested loops each have theirs, and entering
    // through the head starts it from 0.
    step.module.writePackHalf(step.cursor, kLoopCounter, 0);
    step.next = step.cursor.offset + kLoopBody;
}

void loopEnd(GearScriptStep& step, GearSlotModel&)
{
    const MotionCursor head{step.cursor.pack, step.takeTarget()};
    // The opcode is the low byte and the count the high one: a head of 0x0330 is `LoopHead` (48)
    // with a count of 3. The body then runs three times, as `done` reaches 1 and 2 and jumps back,
    // and 3 falls through. Counts of 0 and 1 both run it once.
    const s32 count = step.module.readPackHalf(head) >> 8;
    const s16 done = wrap16(step.module.readPackHalf(head, kLoopCounter) + 1);
    step.module.writePackHalf(head, kLoopCounter, done);
    // Jumps behind the head, which would set the counter to 0 again.
    if (done < count)
        step.next = head.offset + kLoopBody;
}

void jumpIf(GearScriptStep& step, bool taken)
{
    // Taken either way, so that a jump not made goes on behind its target word.
    const u32 target = step.takeTarget();
    if (taken)
        step.next = target;
}

void jump(GearScriptStep& step, GearSlotModel&)
{
    jumpIf(step, true);
}

void jumpAtRandom(GearScriptStep& step, GearSlotModel&)
{
    constexpr s32 kUpperHalf = 0x4000;
    if (!step.module.randomSeed)
        return step.module.raiseFault("the gears' module has no random numbers to draw");
    jumpIf(step, nextRandom(*step.module.randomSeed) >= kUpperHalf);
}

void jumpIfAtTarget(GearScriptStep& step, GearSlotModel& model)
{
    jumpIf(step, model.root().translation == toLongVector(model.target));
}

void skipWord(GearScriptStep& step, GearSlotModel&)
{
    step.next += sizeof(u16);
}

void setMarker(GearScriptStep& step, GearSlotModel& model)
{
    model.run.marker = step.operand != 0 ? wrap16(step.module.playFlags) : s16{-1};
}

void resumeIfMarked(GearScriptStep& step, GearSlotModel& model)
{
    const u32 target = step.takeTarget();
    // Unlike a jump, this ends the run: the target is stored as the script's position, and the
    // next run begins there.
    if (model.run.marker == step.module.playFlags)
        step.resume = target;
}

constexpr GearScriptRow kRows[] = {
    {GearOpcode::Wait, wait},
    {GearOpcode::WaitForChannels, waitForChannels},
    {GearOpcode::WaitForOwner, waitForOwner},
    {GearOpcode::WaitForWraps, waitForWraps},
    {GearOpcode::WaitForFrameWhenNear, waitForFrame<true>},
    {GearOpcode::WaitForFrameWhenFar, waitForFrame<false>},
    {GearOpcode::WaitUntilWithinRange, waitUntilWithinRange},
    {GearOpcode::WaitUntilBeyondRange, waitUntilBeyondRange},
    {GearOpcode::OnNear, onNear},
    {GearOpcode::OnTimer, onTimer},
    {GearOpcode::OnLanding, onLanding},
    {GearOpcode::LoopHead, loopHead},
    {GearOpcode::LoopEnd, loopEnd},
    {GearOpcode::Jump, jump},
    {GearOpcode::JumpAtRandom, jumpAtRandom},
    {GearOpcode::JumpIfAtTarget, jumpIfAtTarget},
    {GearOpcode::SkipWord51, skipWord},
    {GearOpcode::SkipWord52, skipWord},
    {GearOpcode::SkipWord59, skipWord},
    {GearOpcode::SetMarker, setMarker},
    {GearOpcode::ResumeIfMarked, resumeIfMarked},
};

} // namespace

std::span<const GearScriptRow> gearFlowInstructions()
{
    return kRows;
}

} // namespace corvath
